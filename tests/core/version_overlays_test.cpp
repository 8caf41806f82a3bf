/*
 * Tests the frame-time and version overlays by feeding the first fixed frame times and placing the
 * second on an object in a small world. The version overlay needs a text on the same object, and a
 * death test covers what happens without one.
 */
#include "core/app/version_overlays.h"

#include <gtest/gtest.h>

#include "platform/base/check.h"
#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/ui/text.h"
#include "tests/core/core_fakes.h"

namespace lumidell {
namespace {

// Reports a fixed level of 4, which the version text is expected to show after the underscore.
class TierFour final : public IPlayerClassify {
 public:
  void LoadData() override {}
  int GetPlayerClassifyLevel() override { return 4; }
  AdsSettings GetAdsSettings() override { return {}; }
  AdsFullCondition GetAdsFullCondition() override { return {}; }
  const PlayerClassifyData& playerClassifyData() const override { return data; }
  PlayerClassifyData data;
};

TEST(VersionOverlays, TheFrameTimeSmoothsTowardsASteadyFrameAndTheTextsReadAsShown) {
  EXPECT_EQ(FPSDisplay::TextHeight(1920), 38);
  FPSDisplay display("1.2.3", nullptr, nullptr);
  display.Step(0.02);
  EXPECT_NEAR(display.deltaTime, 0.002, 1e-6) << "each frame closes a tenth of the gap";
  // Each step leaves nine tenths of the gap, so after 200 more almost nothing of it remains. 0.02
  // s then reads as 20.0 ms and 1 / 0.02 = 50 fps.
  for (int i = 0; i < 200; ++i) display.Step(0.02);
  EXPECT_NEAR(display.deltaTime, 0.02, 1e-5);
  EXPECT_EQ(display.FrameText(), "20.0 ms (50 fps)");

  platform::ManualClock clock;
  platform::World world{clock};
  TierFour classify;
  platform::GameObject& label = world.CreateGameObject("Ver");
  label.AddComponent<platform::Text>();
  // The object is inactive while the overlay is added, so the flag is already set when it becomes
  // active.
  label.SetActive(false);
  auto& version = label.AddComponent<SHowVersion>("1.2.3", &classify);
  version.ShowPlayerClassifyLevel = true;
  label.SetActive(true);
  EXPECT_EQ(label.GetComponent<platform::Text>()->text(), "Ver 1.2.3_4");
}

// A part put together wrongly (the version overlay on an object without its text) hits a wiring
// check: debug and sanitizer builds stop there, a release build logs it and shows nothing.
TEST(VersionOverlaysDeathTest, AnOverlayWithoutItsTextHitsACheck) {
  const auto unwired = [] {
    platform::ManualClock clock;
    platform::World world{clock};
    world.CreateGameObject("Ver").AddComponent<SHowVersion>("1.2.3", nullptr);
  };
  // EXPECT_DEATH runs the code in a child process and matches its error output. Where checks do
  // not stop the program, the same message must appear in the log instead.
  if (platform::ChecksStop()) {
    EXPECT_DEATH(unwired(), "Check failed: the version overlay sits on a text");
  } else {
    platform::LogCapture log;
    unwired();
    EXPECT_TRUE(log.ContainsFragment("Check failed: the version overlay sits on a text"));
  }
}

}  // namespace
}  // namespace lumidell
