// The energy panel: the gem price doubling with each purchase of the day (never past the
// counter), a purchase kept in the save file at once, and the video's energy paid once and only
// into a panel that is still there.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "core/data/iap_data.h"
#include "core/data/save_file.h"
#include "platform/engine/part_registry.h"
#include "shell/ads/ads_service.h"
#include "shell/ads/buy_energy_controller.h"
#include "tests/shell/hud_rig.h"

namespace lumidell::shell {
namespace {

TEST(BuyEnergyPrice, DoublesFromFiveAndStopsAtTheLargestGemCount) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const struct {
    int bought;
    std::int32_t price;
  } cases[] = {{0, 5},     {1, 10},    {2, 20},    {3, 40},         {28, 1342177280},
               {29, kMax}, {31, kMax}, {64, kMax}, {1000000, kMax}, {-3, 5}};
  for (const auto& c : cases) EXPECT_EQ(EnergyGemPrice(c.bought), c.price) << c.bought;
}

// Keeps the reward callbacks of the videos asked for.
class HeldAds final : public IAdsService {
 public:
  void InitAds() override {}
  void ShowInterstitial(int) override {}
  int GetRemainQuota(const std::string&) const override { return 5; }
  bool CanShowAds(const std::string&, bool, bool) override { return true; }
  void ShowVideoReward(const std::string& name, std::function<void()> reward, std::function<void()>) override {
    names.push_back(name);
    rewards.push_back(std::move(reward));
  }
  AdsSetting GetAdsSettingByName(const std::string& name) const override { return AdsSetting{name}; }
  double GetAdsTimeStamp(const std::string&) const override { return 0; }
  std::vector<std::string> names;
  std::vector<std::function<void()>> rewards;
};

TEST(BuyEnergyPanel, AGemPurchaseIsSavedAtOnceAndTheVideoPaysOnlyAPanelStillThere) {
  hudtest::HudRig rig;
  rig.data->LoadData();
  ASSERT_TRUE(rig.data->HasLoadedData());
  HeldAds ads;
  platform::PartPlug plug = rig.world.parts().PlugStandIn<IAdsService>(ads);
  BuyEnergyController& panel = BuildBuyEnergyPanel(*rig.canvas, *rig.hud);
  rig.game().Gem = 12;
  rig.game().Energy = 95;
  rig.game().IAPData->BuyEnergyByGem = 1;

  panel.OnShow();
  EXPECT_EQ(panel.cost, 10);
  EXPECT_TRUE(panel.bCanshowAds);
  panel.OnBtngemClick();
  GameData saved;
  ASSERT_TRUE(SaveFile::Decode(testkit::ReadFile(rig.dir.path() / SaveFile::kFileName), saved).ok());
  EXPECT_EQ(saved.Gem, 2);
  EXPECT_EQ(saved.Energy, 195);
  EXPECT_EQ(saved.IAPData->BuyEnergyByGem, 2);
  rig.loop.RunFor(1.0);
  EXPECT_FALSE(panel.gameObject().activeSelf());

  panel.OnShow();
  EXPECT_EQ(panel.cost, 20);
  panel.OnBtngemClick();  // too few gems: nothing is charged and the panel stays
  EXPECT_EQ(rig.game().Gem, 2);
  EXPECT_TRUE(panel.gameObject().activeSelf());
  panel.OnbtnFreeClick();
  ASSERT_EQ(ads.names, std::vector<std::string>{"Ad_EnergyItem"});
  ads.rewards[0]();
  EXPECT_EQ(rig.game().Energy, 205);
  panel.OnbtnFreeClick();  // greyed after its reward: offered once a panel opening
  EXPECT_EQ(ads.names.size(), 1u);

  rig.loop.RunFor(1.0);
  panel.OnShow();
  panel.OnbtnFreeClick();
  ASSERT_EQ(ads.rewards.size(), 2u);
  rig.world.Destroy(panel.gameObject());
  rig.loop.RunFrame();
  ads.rewards[1]();
  EXPECT_EQ(rig.game().Energy, 205) << "the panel went with its scene: nothing is paid";
}

}  // namespace
}  // namespace lumidell::shell
