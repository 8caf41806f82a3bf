/*
 * Runs the SDL audio back-end against generated WAV files, with SDL's dummy driver or with a
 * driver name that cannot be opened, so no sound hardware is needed. Music state and fades are
 * kept by the back-end itself and must behave alike with or without a device, while decoding clips
 * needs one. Further tests decode the packaged sounds when their folder is given, and check the
 * bytes of the tone generator that makes the test clips.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/audio/sdl_audio_backend.h"
#include "platform/audio/tone_wav.h"
#include "platform/base/asset_store.h"
#include "platform/base/log.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::platform {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // The old value is copied before setenv runs, because the text getenv points to may be changed
  // or freed by it. The name is kept as a bare pointer, so it must outlive this object; the tests
  // pass literals.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    // An empty optional means the variable did not exist, so it is removed again rather than left
    // behind with an empty value.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, perhaps over a value set in between.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The folder is declared before the store because the store is built from its path. The clips are
// written in the constructor body, when both already exist.
class SdlAudioBackendTest : public ::testing::Test {
 protected:
  SdlAudioBackendTest() {
    std::filesystem::create_directories(dir / "Sounds");
    testkit::WriteFile(dir / "Sounds/sfx_button.wav", MakeToneWav({{880.0}, 0.08, 0.5}));
    testkit::WriteFile(dir / "Sounds/music_main.wav", MakeToneWav({{261.63, 329.63, 392.0}, 0.5, 0.3, 0.05}));
    testkit::WriteFile(dir / "Sounds/broken.wav", "RIFF\x10\x00\x00\x00WAVEnonsense");
  }

  testkit::TempDir dir;
  AssetStore assets{dir.path()};
};

TEST_F(SdlAudioBackendTest, PlaysGeneratedClipsOnTheDummyDeviceAndClosesCleanly) {
  // This must come before the first back-end, since SDL reads the variable when it opens audio.
  // Declared first, it is also destroyed last, after the back-ends below.
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  LogCapture log;
  // Whether even the dummy device opens depends on the machine. The result is kept outside the
  // inner block so that the reopened back-end can be compared with it.
  bool opened = false;
  {
    SdlAudioBackend audio(assets);
    opened = audio.hasDevice();
    audio.SetMusicClip("music_main", true);
    audio.SetMusicVolume(0.5);
    audio.PlayMusic();
    for (int i = 0; i < 20; ++i) audio.PlayEffect("sfx_button", 0.5);  // more than there are channels
    EXPECT_TRUE(audio.isMusicPlaying());
    // The fade runs from 0.5 to 0 in 0.1 s, so one update of 0.05 s leaves 0.25 and the second
    // ends the music. No main loop runs here, so the test passes the time itself.
    audio.FadeMusicOut(0.1);
    audio.Update(0.05);
    EXPECT_NEAR(audio.musicVolume(), 0.25, 1e-9);
    audio.Update(0.05);
    EXPECT_FALSE(audio.isMusicPlaying());

    if (opened) {
      EXPECT_TRUE(audio.LoadClip("sfx_button").ok());
      EXPECT_FALSE(audio.LoadClip("broken").ok());
      EXPECT_TRUE(log.ContainsFragment("clip 'broken' not decoded"));
      EXPECT_FALSE(audio.LoadClip("missing").ok());
      // Seen from the sounds folder this path leads to a clip that exists and decodes, so the
      // failure comes from the form of the name and not from a missing file.
      EXPECT_FALSE(audio.LoadClip("../Sounds/sfx_button").ok());
      EXPECT_TRUE(log.ContainsFragment("clip name '../Sounds/sfx_button' refused"));
      // The earlier messages are dropped first, so an empty log afterwards shows that the repeated
      // failure wrote nothing.
      log.Clear();
      audio.PlayEffect("broken", 1.0);  // already known to fail: nothing new in the log
      EXPECT_TRUE(log.Entries().empty());

      SdlAudioBackend second(assets);  // the mixer is taken
      EXPECT_FALSE(second.hasDevice());
      second.PlayEffect("sfx_button", 1.0);
    }
  }
  // Closed cleanly: a new back-end opens the device again.
  SdlAudioBackend again(assets);
  // The expectation is the first result and not plain true, so the test also holds on a machine
  // where no device opens.
  EXPECT_EQ(again.hasDevice(), opened);
  again.SetMusicClip("sfx_button", false);
  again.PlayMusic();
}

TEST_F(SdlAudioBackendTest, WithoutADeviceItIsSilentAndKeepsItsState) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
  LogCapture log;
  SdlAudioBackend audio(assets);
  EXPECT_FALSE(audio.hasDevice());
  EXPECT_TRUE(log.ContainsFragment("the game plays silent"));
  audio.SetMusicClip("music_main", true);
  audio.FadeMusicIn(1.0, 0.5);
  audio.Update(0.5);
  EXPECT_TRUE(audio.isMusicPlaying());
  EXPECT_NEAR(audio.musicVolume(), 0.25, 1e-9);
  audio.PlayEffect("sfx_button", 0.5);
  // The file is a valid clip, but without an open device nothing can be decoded, so loading it is
  // reported as an error.
  EXPECT_FALSE(audio.LoadClip("sfx_button").ok());
}

TEST(PackagedSoundsTest, EveryShippedClipIsSmallAndDecodes) {
  const char* resources = std::getenv("LUMIDELL_RESOURCES");
  if (!resources) GTEST_SKIP() << "LUMIDELL_RESOURCES is not set";
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  AssetStore assets{resources};
  SdlAudioBackend audio(assets);
  int clips = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(resources) / "Sounds")) {
    if (entry.path().extension() != ".wav") continue;
    ++clips;
    SCOPED_TRACE(entry.path().string());
    EXPECT_LT(entry.file_size(), 100u * 1024u);
    if (audio.hasDevice()) {
      // Clips are asked for by name without folder or extension, so the stem of "sfx_button.wav"
      // becomes "sfx_button".
      EXPECT_TRUE(audio.LoadClip(entry.path().stem().string()).ok());
    }
  }
  // Without this check an empty folder would pass, as the loop would have tested nothing.
  EXPECT_GT(clips, 0);
}

TEST(ToneWavTest, WritesAShortMonoPcmFileThatFadesInAndOut) {
  const std::string wav = MakeToneWav({{880.0}, 0.08, 0.5, 0.005, 22050});
  // 0.08 s at 22050 samples a second is 1764 samples of two bytes each. With the 44-byte header
  // that makes 3572 bytes.
  ASSERT_EQ(wav.size(), 44u + 2u * 1764u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(wav.substr(36, 4), "data");
  // WAV samples are 16-bit little-endian. The bytes are made unsigned first, or a low byte of 0x80
  // and above would be sign-extended and spoil the high half.
  auto sample = [&](std::size_t i) {
    const auto lo = static_cast<unsigned char>(wav[44 + 2 * i]);
    const auto hi = static_cast<unsigned char>(wav[45 + 2 * i]);
    return static_cast<std::int16_t>(lo | (hi << 8));
  };
  EXPECT_EQ(sample(0), 0);
  EXPECT_LE(std::abs(sample(1763)), 200);
  int peak = 0;
  for (std::size_t i = 0; i < 1764; ++i) peak = std::max(peak, std::abs(static_cast<int>(sample(i))));
  // A level of 0.5 is half of full scale, 32768 / 2 = 16384. The margin allows for samples that
  // fall beside the crest of the wave.
  EXPECT_NEAR(peak, 16384, 200);

  // A NaN length, a level above 1 and a rate of 1 are all out of range. The result must be the
  // bare 44-byte header.
  const std::string empty = MakeToneWav({{440.0}, std::nan(""), 2.0, 0.0, 1});
  EXPECT_EQ(empty.size(), 44u);  // held to sound values: a valid file without samples
}

}  // namespace
}  // namespace lumidell::platform
