#pragma once
// A home scene's worth of services for the decoration panels: the player's data on the real
// task engine in a temp data folder, the catalogue, the language, the tweens, a canvas, and a
// recording stand-in of the home display's hook ports, on the manual clock.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/app/resource_helper.h"
#include "core/data/data_controller.h"
#include "decoration/ports/home_hooks.h"
#include "platform/base/guid.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/canvas.h"
#include "tests/core/tasks/task_rig.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::testing {

class RecordingHomeHooks final : public NoHomeHooks {
 public:
  void OnFinishTask(const GameTask& task) override { calls.push_back("OnFinishTask " + task.TaskID.value_or("")); }
  void OnBtnPlayClick() override { calls.push_back("OnBtnPlayClick"); }
  void FlyReward(const std::string& id, platform::GameObject& from, bool) override {
    calls.push_back("FlyReward " + id + " from " + from.name() + "#" + std::to_string(from.GetSiblingIndex()));
  }
  void SetTextLevel() override { calls.push_back("SetTextLevel"); }
  void ShowAllMainMenuUI() override { calls.push_back("ShowAllMainMenuUI"); }
  void HideAllMainMenuUI() override { calls.push_back("HideAllMainMenuUI"); }
  void ShowAnimationChangeRoom(bool open) override { calls.push_back(open ? "OpenCurtain" : "CloseCurtain"); }
  void InitRoom(int house, int room) override {
    calls.push_back("InitRoom " + std::to_string(house) + " " + std::to_string(room));
  }
  std::optional<bool> IsRoomOnScreen() const override { return roomOnScreen; }
  bool IsInGamePlay() const override { return inGamePlay; }
  bool CheckFirstMergeTutorial() override {
    calls.push_back("CheckFirstMergeTutorial");
    return tutorialStep;
  }
  void AcvitePassiveHand() override { calls.push_back("AcvitePassiveHand"); }
  void OnOpenRateUs() override { calls.push_back("OnOpenRateUs"); }
  void ShowInterstitial(int trigger) override { calls.push_back("ShowInterstitial " + std::to_string(trigger)); }
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& c : calls) n += c.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

  std::optional<bool> roomOnScreen;
  bool inGamePlay = false;
  bool tutorialStep = false;
  std::vector<std::string> calls;
};

struct PanelRig {
  PanelRig();
  ~PanelRig();

  // Makes `ids` the current tasks of these definitions.
  void SetTasks(std::vector<std::shared_ptr<GameTask>> definitions, std::vector<std::string> current);
  void Put(const std::string& id, int count = 1);
  GameData& game();

  testkit::TempDir dir;
  tasktest::TaskRig tasks{dir.path()};
  platform::SequentialGuidSource guids;
  platform::ManualClock clock;
  platform::World world{clock};
  platform::MainLoop loop{world, clock, 1.0 / 60.0};
  platform::TweenManager tweens{world};
  RecordingHomeHooks hooks;
  platform::PartPlug roomViewPlug = world.parts().PlugStandIn<IRoomView>(tasks.roomView);
  // The recorder stands in for every port of the home scene, so its calls are in one order.
  std::array<platform::PartPlug, 6> hookPlugs{
      world.parts().PlugStandIn<IFinishChainHooks>(hooks), world.parts().PlugStandIn<IRewardHooks>(hooks),
      world.parts().PlugStandIn<IRoomSwitchHooks>(hooks),  world.parts().PlugStandIn<ITutorialHooks>(hooks),
      world.parts().PlugStandIn<IAccountHooks>(hooks),     world.parts().PlugStandIn<IAdsHooks>(hooks)};
  DataController* data = nullptr;
  ResourceHelper* catalogue = nullptr;
  platform::GameObject* canvas = nullptr;
};

}  // namespace lumidell::testing
