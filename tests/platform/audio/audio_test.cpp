/*
 * Checks the recording audio back-end, which keeps a list of the calls made to it and models music
 * state without playing sound. It is attached to a world, found again through that world, and
 * moved on by the main loop's frames, which is what makes its fades progress. The tests compare
 * both the recorded calls and the resulting volume and playing state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/recording_audio_backend.h"
#include "platform/audio/world_audio.h"
#include "platform/base/clock.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"

namespace lumidell::platform {
namespace {

// The order of the members matters: the world needs the clock, the loop needs both, and the
// attachment needs the world and the back-end. As members are destroyed in reverse, the attachment
// goes before the two objects it connects.
class AudioTest : public ::testing::Test {
 protected:
  void Frames(int n) { loop.RunFrames(n); }

  ManualClock clock;
  World world{clock};
  MainLoop loop{world, clock};
  RecordingAudioBackend audio;
  WorldAudio attached{world, audio};
};

TEST_F(AudioTest, TheRecordingBackEndHearsEveryCallWithItsValues) {
  ASSERT_EQ(WorldAudio::Of(world), &audio);
  IAudioBackend& sound = *WorldAudio::Of(world);
  sound.SetMusicClip("music_main", true);
  sound.SetMusicVolume(0.5);
  sound.PlayMusic();
  sound.PlayEffect("sfx_merge_0", 0.5);
  sound.PlayEffect("sfx_spawn_manual", 1.0);
  sound.StopMusic();
  EXPECT_EQ(audio.Lines(),
            (std::vector<std::string>{"SetMusicClip music_main loop", "SetMusicVolume 0.5", "PlayMusic music_main",
                                      "PlayEffect sfx_merge_0 0.5", "PlayEffect sfx_spawn_manual 1", "StopMusic"}));
  EXPECT_EQ(audio.effects(), (std::vector<std::string>{"sfx_merge_0", "sfx_spawn_manual"}));
  EXPECT_FALSE(audio.isMusicPlaying());
  EXPECT_EQ(audio.musicClip(), "music_main");
  EXPECT_TRUE(audio.musicLoops());
}

TEST_F(AudioTest, FadesFollowTheFramesRealTime) {
  audio.SetMusicClip("music_main", true);
  // The arguments are the seconds and then the target volume. The volume climbs evenly from 0, so
  // 30 of the 60 frames give half of 0.5, which is 0.25.
  audio.FadeMusicIn(1.0, 0.5);
  EXPECT_TRUE(audio.isMusicPlaying());
  EXPECT_EQ(audio.musicVolume(), 0.0);
  world.time().SetTimeScale(0.0);  // a paused game: the music still fades
  Frames(30);
  EXPECT_NEAR(audio.musicVolume(), 0.25, 1e-9);
  Frames(30);
  EXPECT_EQ(audio.musicVolume(), 0.5);
  EXPECT_FALSE(audio.isFading());

  // The fade-out starts from the current 0.5 and takes 30 frames, so 15 frames leave 0.25. Music
  // counts as playing until the fade reaches zero.
  audio.FadeMusicOut(0.5);
  Frames(15);
  EXPECT_NEAR(audio.musicVolume(), 0.25, 1e-9);
  EXPECT_TRUE(audio.isMusicPlaying());
  Frames(15);
  EXPECT_EQ(audio.musicVolume(), 0.0);
  EXPECT_FALSE(audio.isMusicPlaying());
  // Index 1 is the second call, after SetMusicClip. Frame updates are not recorded as calls, so
  // FadeMusicOut is still the last entry after 30 frames.
  EXPECT_EQ(audio.calls()[1], (AudioCall{AudioCall::Kind::FadeMusicIn, "music_main", 0.5, 1.0, false}));
  EXPECT_EQ(Describe(audio.calls().back()), "FadeMusicOut 0.5");
}

TEST_F(AudioTest, SettingTheVolumeOrPlayingEndsAFade) {
  audio.SetMusicClip("music_main", true);
  audio.PlayMusic();
  audio.FadeMusicOut(1.0);
  // Half of the fade-out has run here. The 60 frames after PlayMusic go well past its planned end,
  // so a fade left active would have stopped the music.
  Frames(30);
  audio.PlayMusic();  // asked to play again: the fade-out must not stop it
  Frames(60);
  EXPECT_TRUE(audio.isMusicPlaying());

  audio.FadeMusicIn(1.0, 1.0);
  Frames(10);
  // Ten of the fade's 60 frames have run. The volume must still be exactly 0.2 after the time when
  // the fade would have reached 1.0.
  audio.SetMusicVolume(0.2);
  Frames(60);
  EXPECT_EQ(audio.musicVolume(), 0.2);

  audio.SetMusicVolume(7.0);  // held to 0..1
  EXPECT_EQ(audio.musicVolume(), 1.0);
  // NaN fails every ordered comparison, so a plain range check could let it through; it has to end
  // up as silence.
  audio.SetMusicVolume(std::nan(""));
  EXPECT_EQ(audio.musicVolume(), 0.0);
  audio.FadeMusicOut(0.0);  // no time: at once
  EXPECT_FALSE(audio.isMusicPlaying());

  audio.SetMusicClip("", false);
  audio.PlayMusic();  // holds no clip: nothing to play
  audio.FadeMusicIn(1.0, 1.0);
  EXPECT_FALSE(audio.isMusicPlaying());
}

}  // namespace
}  // namespace lumidell::platform
