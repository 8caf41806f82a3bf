// The audio controller: the two sound switches in the preferences, what the back-end is told
// for effects, music switches and music changes (fades frame by frame), the kept instance, and
// the button press.

#include "core/app/audio_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/recording_audio_backend.h"
#include "platform/audio/world_audio.h"
#include "platform/base/memory_preferences.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

using platform::AudioCall;

// World and loop share the manual clock, and worldAudio ties the recording back-end to the world,
// so fades run on frames the test triggers and their calls can be read back. The members depend on
// those declared above them.
class AudioControllerTest : public ::testing::Test {
 protected:
  // The frame lets the controller wake and read its switches, so stored preferences must be set
  // before this call. Clearing afterwards drops what waking sent to the back-end and leaves a test
  // its own calls.
  AudioController& Make() {
    auto& made = world.CreateGameObject("AudioController").AddComponent<AudioController>(preferences);
    loop.RunFrame();
    audio.Clear();
    return made;
  }
  std::vector<std::string> Effects() const { return audio.effects(); }
  int Count(AudioCall::Kind kind) const {
    return static_cast<int>(std::count_if(audio.calls().begin(), audio.calls().end(),
                                          [kind](const AudioCall& call) { return call.kind == kind; }));
  }

  platform::MemoryPreferences preferences;
  platform::RecordingAudioBackend audio;
  platform::ManualClock clock;
  platform::World world{clock};
  platform::WorldAudio worldAudio{world, audio};
  platform::MainLoop loop{world, clock, 1.0 / 30.0};
};

TEST_F(AudioControllerTest, AFreshInstallHasBothOnAndEffectsPlayByNameAtHalfVolume) {
  AudioController& controller = Make();
  EXPECT_TRUE(controller.Music());
  EXPECT_TRUE(controller.SFX());
  EXPECT_FALSE(controller.isMusicMute);
  EXPECT_FALSE(controller.isSfxMute);

  // One call plays a sound once per matching entry in the list: sfx_merge_0 is listed twice and
  // gives two lines, sfx_unknown matches nothing and gives none. PlaySfx does not look at the
  // list, so sfx_popup plays though it is not in it.
  controller.soundGameplays = {"sfx_merge_0", "sfx_gem_get", "sfx_merge_0"};
  controller.PlaySoundGamePlay("sfx_merge_0");
  controller.PlaySoundGamePlay("sfx_unknown");
  controller.PlaySfx("sfx_popup");
  EXPECT_EQ(audio.Lines(), (std::vector<std::string>{"PlayEffect sfx_merge_0 0.5", "PlayEffect sfx_merge_0 0.5",
                                                     "PlayEffect sfx_popup 0.5"}));
}

TEST_F(AudioControllerTest, EffectsOffSilencesEveryEffectAndIsStored) {
  AudioController& controller = Make();
  auto& button = world.CreateGameObject("Button").AddComponent<ButtonClickAudio>();
  platform::PointerEventData tap;

  controller.SetSFX(false);
  // The fallback of -1 tells a stored 0 from a key that was not written.
  EXPECT_EQ(preferences.GetInt("sfx_audio", -1), 0);
  EXPECT_FALSE(controller.SFX());
  controller.PlaySoundGamePlay("sfx_merge_0");
  controller.PlaySfx("sfx_popup");
  // The button is a component of its own and is handed no controller, yet it obeys the same
  // switch.
  button.OnPointerClick(tap);
  EXPECT_TRUE(Effects().empty());

  controller.SetSFX(true);
  EXPECT_EQ(preferences.GetInt("sfx_audio", -1), 1);
  button.OnPointerClick(tap);
  EXPECT_EQ(Effects(), (std::vector<std::string>{"sfx_button"}));
}

TEST_F(AudioControllerTest, MusicOffStopsAtOnceAndOnRestartsTheHeldClip) {
  AudioController& controller = Make();
  controller.PlayMusic("music_main", true);
  // Three seconds bring the first clip to full volume; the clearing that follows leaves just the
  // calls of the two switches.
  loop.RunFor(3.0);
  audio.Clear();

  controller.SetMusic(false);
  EXPECT_EQ(preferences.GetInt("music_audio", -1), 0);
  // No frame has run since the switch, so the stop does not wait for a fade.
  EXPECT_FALSE(audio.isMusicPlaying());
  controller.SetMusic(true);
  EXPECT_EQ(preferences.GetInt("music_audio", -1), 1);
  // Two lines and no more: the clip is still held, so switching on neither sets it again nor fades
  // it in.
  EXPECT_EQ(audio.Lines(), (std::vector<std::string>{"StopMusic", "PlayMusic music_main"}));
  EXPECT_TRUE(audio.isMusicPlaying());
}

TEST_F(AudioControllerTest, StoredSwitchesAreReadWhenTheControllerWakes) {
  // Both values are stored ahead of Make because the controller reads them on waking.
  preferences.SetInt("music_audio", 0);
  preferences.SetInt("sfx_audio", 7);
  AudioController& controller = Make();
  EXPECT_TRUE(controller.isMusicMute);
  EXPECT_TRUE(controller.isSfxMute) << "anything but 1 is off";

  // With music off a change still switches the clip and brings the volume up, silently.
  controller.PlayMusic("music_main", true);
  loop.RunFor(3.0);
  EXPECT_EQ(audio.musicClip(), "music_main");
  EXPECT_FALSE(audio.isMusicPlaying());
  EXPECT_DOUBLE_EQ(audio.musicVolume(), 0.5);
}

TEST_F(AudioControllerTest, AChangeFadesOutAndInFrameByFrameAndTheSameClipChangesNothing) {
  AudioController& controller = Make();
  controller.PlayMusic("music_main", true);
  loop.RunFor(3.0);
  ASSERT_EQ(audio.musicClip(), "music_main");
  ASSERT_DOUBLE_EQ(audio.musicVolume(), 0.5);
  audio.Clear();

  controller.PlayMusic("music_main", true);
  loop.RunFor(1.0);
  // Not even a volume call is made, so asking again for the current clip starts no fade.
  EXPECT_TRUE(audio.calls().empty()) << "a scene whose music plays already leaves it alone";

  controller.PlayMusic("music_event", true);
  int framesDown = 0;
  // The clip changes when the old one has faded out, so its name marks the end of the way down.
  // The limit of 200 turns a fade that never ends into a failed check instead of an endless loop.
  while (audio.musicClip() == "music_main" && framesDown < 200) {
    loop.RunFrame();
    ++framesDown;
  }
  int framesUp = 0;
  while (audio.musicVolume() < 0.5 && framesUp < 200) {
    loop.RunFrame();
    ++framesUp;
  }
  // 0.5 at 0.3 a second with 1/30-s frames is 50 frames each way.
  EXPECT_NEAR(framesDown, 50, 2);
  EXPECT_NEAR(framesUp, 50, 2);
  EXPECT_EQ(audio.musicClip(), "music_event");
  EXPECT_TRUE(audio.musicLoops());
  EXPECT_TRUE(audio.isMusicPlaying());
  EXPECT_EQ(Count(AudioCall::Kind::SetMusicClip), 1);
  loop.RunFrame();
  EXPECT_DOUBLE_EQ(audio.musicVolume(), 0.5) << "the last step overshoots and is set back to 0.5";
}

TEST_F(AudioControllerTest, ALaterCopyStaysInertAndTheFirstKeepsServing) {
  AudioController& first = Make();
  auto& later = world.CreateGameObject("AudioController (2)").AddComponent<AudioController>(preferences);
  loop.RunFrame();
  // The later copy has had its first frame by now and has not taken the first one's place.
  EXPECT_EQ(AudioController::Instance(world), &first);
  later.PlaySoundGamePlay("sfx_merge_0");
  later.PlayMusic("music_event", true);
  // Running on for a second would also show a fade that the later copy had begun.
  loop.RunFor(1.0);
  EXPECT_TRUE(audio.calls().empty());
  first.PlaySoundGamePlay("sfx_merge_0");
  EXPECT_EQ(Effects(), (std::vector<std::string>{"sfx_merge_0"}));
}

TEST_F(AudioControllerTest, APressedButtonShrinksUnlessItKeepsItsSize) {
  Make();
  platform::PointerEventData press;
  for (bool keepSize : {false, true}) {
    SCOPED_TRACE(keepSize);
    auto& button = world.CreateGameObject("Button").AddComponent<ButtonClickAudio>();
    button.isNotScale = keepSize;
    loop.RunFrame();
    button.OnPointerDown(press);
    // The size is read before the release, which sets it back to 1.
    const double pressed = button.gameObject().localScale().x;
    button.OnPointerUp(press);
    EXPECT_DOUBLE_EQ(pressed, keepSize ? 1.0 : 0.9);
    EXPECT_DOUBLE_EQ(button.gameObject().localScale().x, 1.0);
  }
}

TEST(ShippedSoundsTest, EveryClipTheGamePlaysByNameHasAWaveFile) {
  // An empty variable counts as unset, and the test is then skipped, not failed.
  const char* resources = std::getenv("LUMIDELL_RESOURCES");
  if (!resources || !*resources) GTEST_SKIP() << "LUMIDELL_RESOURCES is not set";
  std::vector<std::string> clips = AudioController::GameplayClipNames();
  clips.insert(clips.end(), {ButtonClickAudio::kDefaultClip, "music_main", "music_event", "music_season_event"});
  for (const std::string& clip : clips) {
    const std::string bytes = testkit::ReadFile(std::filesystem::path(resources) / "Sounds" / (clip + ".wav"));
    // 44 bytes is the usual header length of a plain PCM wave file, so a file must hold something
    // beyond its header.
    EXPECT_TRUE(bytes.starts_with("RIFF") && bytes.size() > 44) << clip;
  }
}

}  // namespace
}  // namespace lumidell
