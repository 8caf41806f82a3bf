/*
 * Adds the HomePanels component to one object in a bare world and asks the six deco_panels lookups
 * for it twice: once while the object stands, once after it is destroyed. The component fills the
 * ports by being added; the test plugs nothing itself.
 */
#include "shell/home/home_panels.h"

#include <gtest/gtest.h>

#include "board/ports/board_hooks.h"
#include "decoration/panel_parts.h"
#include "decoration/ports/home_hooks.h"
#include "platform/base/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"

namespace lumidell::shell {
namespace {

// The panels find each hook port on the home scene's part while it lives, and none once it has
// left, so nothing reaches a destroyed display.
TEST(HomePanelsTest, EveryHookPortIsTheScenesWhileItLivesAndNoneAfterItLeaves) {
  platform::ManualClock clock;
  platform::World world{clock};
  platform::MainLoop loop{world, clock, 1.0 / 60.0};
  NoBoardTutorial tutorial;
  platform::GameObject& hud = world.CreateGameObject("HUD");
  HomePanels& panels = hud.AddComponent<HomePanels>(tutorial);

  // One object carries six interfaces whose addresses inside it can differ, so each lookup is
  // compared with the pointer cast to that same interface.
  EXPECT_EQ(deco_panels::FinishChain(world), static_cast<IFinishChainHooks*>(&panels));
  EXPECT_EQ(deco_panels::Rewards(world), static_cast<IRewardHooks*>(&panels));
  EXPECT_EQ(deco_panels::RoomSwitch(world), static_cast<IRoomSwitchHooks*>(&panels));
  EXPECT_EQ(deco_panels::Tutorials(world), static_cast<ITutorialHooks*>(&panels));
  EXPECT_EQ(deco_panels::Account(world), static_cast<IAccountHooks*>(&panels));
  EXPECT_EQ(deco_panels::Ads(world), static_cast<IAdsHooks*>(&panels));

  world.Destroy(hud);
  // The frame lets the destroy take effect, so nothing is claimed about lookups between Destroy
  // and its end.
  loop.RunFrame();
  EXPECT_EQ(deco_panels::FinishChain(world), nullptr);
  EXPECT_EQ(deco_panels::Rewards(world), nullptr);
  EXPECT_EQ(deco_panels::RoomSwitch(world), nullptr);
  EXPECT_EQ(deco_panels::Tutorials(world), nullptr);
  EXPECT_EQ(deco_panels::Account(world), nullptr);
  EXPECT_EQ(deco_panels::Ads(world), nullptr);
}

}  // namespace
}  // namespace lumidell::shell
