// A new player's way through the title and the home screen into the board, through the real
// event system on the manual clock, drawn by the software renderer: the first merges make the
// first producer, its taps drop items, and the reward queue's button places its item.
// Set LUMIDELL_SHOT_DIR to keep the pictures; tests/app/shots holds the board of every chain the
// probes were set against.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/game_play_controller.h"
#include "board/item_in_queue_controller.h"
#include "core/app/resource_helper.h"
#include "core/data/data_controller.h"
#include "core/data/game_task.h"
#include "core/data/item_id.h"
#include "core/time/global_timer.h"
#include "decoration/panel_parts.h"
#include "decoration/ports/home_hooks.h"
#include "decoration/tasks/task_panel.h"
#include "events/event_data/game_event_data_controller.h"
#include "events/home/home_event.h"
#include "events/panels/panel_event_controller.h"
#include "events/tutorial/conversation_story_controller.h"
#include "events/tutorial/simple_tutorial.h"
#include "events/tutorial/tutorial_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/geometry.h"
#include "platform/engine/scene.h"
#include "platform/engine/world.h"
#include "platform/render/pixel_image.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input_event.h"
#include "platform/ui/text.h"
#include "shell/home/ui_controller.h"
#include "shell/panels/settings_panel.h"
#include "tests/testkit/game_scene_rig.h"

namespace lumidell {
namespace {

using platform::GameObject;
using platform::Vec2;

class HomeScenesTest : public testkit::GameSceneRig {
 protected:
  Vec2 Cell(int x, int y) const {
    GamePlayController* board = GamePlayController::Instance(world);
    return ScreenOf(board->GetItemHolder(Point(x, y))->GetTransform());
  }
  void DragCell(Point from, Point to) {
    source.PressAt(Cell(from.X, from.Y));
    loop.RunFrame();
    for (int i = 1; i <= 6; ++i) {
      source.MoveTo(Cell(from.X, from.Y) + (Cell(to.X, to.Y) - Cell(from.X, from.Y)) * (i / 6.0));
      loop.RunFrame();
    }
    source.ReleaseAt(Cell(to.X, to.Y));
    loop.RunFor(0.8);
  }
  std::string IdAt(int x, int y) const {
    for (const ItemRef& r : DataController::Instance(world)->GetGameData().IIDOnBoard) {
      if (r->Point && *r->Point == Point(x, y)) return r->ID.value_or("?");
    }
    return "";
  }
  // The first house's first twelve tasks count as done: the storage, the sale and the shop show.
  void FinishTheFirstTasks() {
    DataController* data = DataController::Instance(world);
    ASSERT_NE(data, nullptr);
    ResourceHelper* catalogue = ResourceHelper::Instance(world);
    for (int task = 1; task <= 12; ++task) {
      const std::string id = "0_1_" + std::to_string(task);
      data->GetGameData().DoneTasks.push_back(id);
      if (catalogue) catalogue->SetDoneTaskFlag(id);
    }
  }
  std::string TextOf(const std::string& name) const {
    GameObject* go = Named(name);
    auto* text = go ? go->GetComponent<platform::Text>() : nullptr;
    return text ? text->text() : "<none>";
  }
};

TEST_F(HomeScenesTest, ANewPlayerGoesFromTheTitleToTheBoardAndPlaysTheFirstMerges) {
  ASSERT_EQ(ActiveScene(), "Login");
  Shoot("title.png");
  TapName("btnTitlePlay");
  loop.RunFor(3.0);
  ASSERT_EQ(ActiveScene(), "GamePlay");

  // The home screen with its counters filled from the new player.
  EXPECT_EQ(TextOf("txtEnergy"), "100");
  EXPECT_EQ(TextOf("txtGold"), "100");
  EXPECT_EQ(TextOf("txtGem"), "100");
  EXPECT_EQ(TextOf("txtLevel"), "1");
  EXPECT_EQ(Named("goGamePlay"), nullptr) << "the board waits for the play button";
  Shoot("home.png");

  TapName("goBtnPlay");
  // The board opens behind the curtain, and its first producer drops what it holds.
  loop.RunFor(1.5);
  GamePlayController* board = GamePlayController::Instance(world);
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(board->IsInGamePlay());
  DataController* data = DataController::Instance(world);
  const std::size_t records = data->GetGameData().IIDOnBoard.size();
  ASSERT_GT(records, 0u);
  EXPECT_EQ(board->LiveItems().size(), records) << "every saved item is shown";
  const platform::PixelImage boardShot = Shoot("board.png");
  EXPECT_GT(Colours(boardShot, {80.0, 240.0, 920.0, 1320.0}), 200u) << "the board shows its items";

  // Three merges up the first chain make the first producer.
  DragCell({2, 4}, {3, 4});
  EXPECT_EQ(IdAt(3, 4), "1_1_2");
  DragCell({3, 4}, {4, 4});
  EXPECT_EQ(IdAt(4, 4), "1_1_3");
  DragCell({4, 4}, {2, 5});
  ASSERT_EQ(IdAt(2, 5), "1_2_4");

  // Its taps drop the scripted first drops for energy.
  TapAt(Cell(2, 5));
  TapAt(Cell(2, 5));
  TapAt(Cell(2, 5));
  EXPECT_EQ(data->Energy(), 98);
  EXPECT_EQ(TextOf("txtEnergy"), "98");
  EXPECT_EQ(data->GetGameData().IIDOnBoard.size(), records - 3 + 2);

  // A reward that waits in the queue: its button stands in its place and a tap places it.
  auto reward = std::make_shared<IngameItemData>("9_1_1", std::make_shared<Point>(0, 0), guids);
  data->AddItemInQueue(reward, true);
  loop.RunFor(0.2);
  ASSERT_NE(Named("goInQueue"), nullptr);
  Shoot("board_in_play.png");
  TapName("goInQueue");
  EXPECT_TRUE(data->GetGameData().ListItemInQueue.empty());
  EXPECT_EQ(data->GetGameData().IIDOnBoard.back(), reward);

  // Back to the rooms: the board hides and the home menu shows again.
  TapName("BtnBack2Decor");
  EXPECT_FALSE(board->IsInGamePlay());
  EXPECT_NE(Named("goBtnPlay"), nullptr);
}

// A player past the first tasks: the storage button and the selected item's sale show their
// pictures (the screenshot's check finds any that did not come).
TEST_F(HomeScenesTest, APlayerPastTheFirstTasksSeesTheStorageAndSalePictures) {
  TapName("btnTitlePlay");
  loop.RunFor(3.0);
  ASSERT_EQ(ActiveScene(), "GamePlay");
  ASSERT_NE(ResourceHelper::Instance(world), nullptr);
  ASSERT_NO_FATAL_FAILURE(FinishTheFirstTasks());
  TapName("goBtnPlay");
  loop.RunFor(1.5);
  ASSERT_EQ(IdAt(3, 3), "3_1_1");
  TapAt(Cell(3, 3));
  ASSERT_NE(Named("BtnInventory"), nullptr);
  ASSERT_TRUE(Named("BtnSell") || Named("BtnSell2")) << "the sale is offered";
  Shoot("board_storage_and_sale.png");
}

// A player past the first tasks with the event open: every button the home screen shows can be
// tapped, none lies over another (the right column gathers the houses, the shop, its starter
// offer and the relax corner; the left the event, the camera and the brush).
TEST_F(HomeScenesTest, TheHomeScreensButtonsDoNotCoverEachOther) {
  ASSERT_NO_FATAL_FAILURE(FinishTheFirstTasks());
  DataController::Instance(world)->GetGameData().DoneTasks.push_back("1_5_1");
  TapName("btnTitlePlay");
  loop.RunFor(4.0);
  ASSERT_EQ(ActiveScene(), "GamePlay");
  if (Named("Close")) TapName("Close");  // the starter offer of the first curtain
  loop.RunFor(2.0);
  // The room's furniture slots are buttons too; they overlap each other as the furniture does,
  // and the display may lie over their edges but never over their middle.
  const auto isSlot = [](const GameObject& go) {
    return go.name().rfind("CH", 0) == 0 && go.name().find("_ROOM") != std::string::npos;
  };
  std::vector<const GameObject*> menus;
  std::vector<const GameObject*> slots;
  for (const platform::Button* button : world.FindObjectsOfType<platform::Button>()) {
    const GameObject& go = button->gameObject();
    if (go.activeInHierarchy()) (isSlot(go) ? slots : menus).push_back(&go);
  }
  ASSERT_GT(menus.size(), 8u);
  ASSERT_GT(slots.size(), 3u);
  for (std::size_t i = 0; i < menus.size(); ++i) {
    const platform::Rect ra = menus[i]->WorldRect();
    for (std::size_t j = i + 1; j < menus.size(); ++j) {
      if (menus[i]->IsChildOf(*menus[j]) || menus[j]->IsChildOf(*menus[i])) continue;
      const platform::Rect rb = menus[j]->WorldRect();
      const double w = std::min(ra.xMax(), rb.xMax()) - std::max(ra.x, rb.x);
      const double h = std::min(ra.yMax(), rb.yMax()) - std::max(ra.y, rb.y);
      EXPECT_FALSE(w > 1.0 && h > 1.0) << menus[i]->name() << " and " << menus[j]->name() << " overlap by " << w
                                       << " x " << h;
    }
    for (const GameObject* slot : slots) {
      EXPECT_FALSE(ra.Contains(slot->WorldRect().centre()))
          << menus[i]->name() << " covers the middle of " << slot->name();
    }
  }
}

// Large amounts stay whole in the counters: drawn smaller to fit their pills, and back at full
// size once they are short again.
TEST_F(HomeScenesTest, LongAmountsStayWholeInTheirCounters) {
  DataController* data = DataController::Instance(world);
  ASSERT_NE(data, nullptr);
  TapName("btnTitlePlay");
  loop.RunFor(4.0);
  ASSERT_EQ(ActiveScene(), "GamePlay");
  auto counter = [&](const char* name) {
    GameObject* go = Named(name);
    return go ? go->GetComponent<platform::Text>() : nullptr;
  };
  platform::Text* gold = counter("txtGold");
  platform::Text* gem = counter("txtGem");
  ASSERT_TRUE(gold && gem);
  const double full = gold->fontSize();
  data->AddGold(1234567 - data->Gold(), true);
  data->AddGem(123456 - data->Gem(), true);
  loop.RunFor(1.0);
  EXPECT_EQ(gold->text(), "1234567");
  EXPECT_LT(gold->fontSize(), full);
  for (platform::Text* text : {gold, gem}) {
    EXPECT_LE(text->preferredWidth(), text->gameObject().rect().width + 0.5) << text->text() << " is cut";
  }
  Shoot("home_long_amounts.png");
  data->AddGold(12 - data->Gold(), true);
  loop.RunFor(1.0);
  EXPECT_EQ(gold->text(), "12");
  EXPECT_DOUBLE_EQ(gold->fontSize(), full) << "a short amount is drawn at full size again";
}

// The first house's board with one item of every chain, a Parcel beside sealed cartons, a bubble
// and a cobweb, drawn from the packed icon bundle: every chain reads apart from every other, and
// a sealed carton does not look like the Parcel.
TEST_F(HomeScenesTest, TheFirstHouseBoardShowsEveryChainApart) {
  TapName("btnTitlePlay");
  loop.RunFor(3.0);
  ASSERT_EQ(ActiveScene(), "GamePlay");
  DataController* data = DataController::Instance(world);
  std::map<int, std::string> firstOfChain;  // chain -> its lowest item
  std::map<std::string, int> levelOf;
  for (const auto& item : data->ItemDataBases) {
    const std::string id = item->ID.value_or("");
    const auto parts = ParseItemId(id);
    if (!parts || parts->chain >= 1000) continue;
    levelOf[id] = parts->level;
    auto [it, added] = firstOfChain.emplace(parts->chain, id);
    if (!added && parts->level < levelOf[it->second]) it->second = id;
  }
  ASSERT_GT(firstOfChain.size(), 30u);
  auto& board = data->GetGameData().IIDOnBoard;
  board.clear();
  std::map<int, Point> cellOf;
  int next = 0;
  const auto put = [&](const std::string& id, ITEM_STATUS status = ITEM_STATUS::NONE) {
    const Point at(next % 7, 8 - next / 7);
    ++next;
    auto item = std::make_shared<IngameItemData>(id, std::make_shared<Point>(at), guids);
    item->ITEM_STATUS = status;
    board.push_back(item);
    return at;
  };
  for (const auto& [chain, id] : firstOfChain) cellOf[chain] = put(id);
  const Point carton = put("6_1_1", ITEM_STATUS::SEAL_CARTON);
  put("6_1_1", ITEM_STATUS::SEAL_CARTON);
  put("6_1_1", ITEM_STATUS::SEAL_CARTON);
  const Point bubble = put("5_1_2", ITEM_STATUS::DOUBLE_BUBBLE);
  board.back()->BubbleTimeStamp = GlobalTimer::Instance(world)->GetUnixTimeStampNow();
  put("7_1_2", ITEM_STATUS::COBWEBBED);

  TapName("goBtnPlay");
  loop.RunFor(1.5);
  GamePlayController* controller = GamePlayController::Instance(world);
  ASSERT_NE(controller, nullptr);
  ASSERT_TRUE(controller->IsInGamePlay());
  const platform::PixelImage shot = Shoot("board_every_chain.png");

  // What a cell shows: the mean colour of its picture and of its tile's rim.
  const auto look = [&](Point cell) {
    const platform::Rect r = controller->GetItemHolder(cell)->GetTransform().WorldRect();
    const Vec2 a = renderer->viewport().CanvasToScreen({r.x, r.y});
    const Vec2 b = renderer->viewport().CanvasToScreen({r.x + r.width, r.y + r.height});
    const double x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y), w = std::abs(b.x - a.x), h = std::abs(b.y - a.y);
    std::array<double, 6> mean{};
    int inner = 0, rim = 0;
    for (int y = static_cast<int>(y0 + h * 0.12); y < static_cast<int>(y0 + h * 0.88); ++y) {
      for (int x = static_cast<int>(x0 + w * 0.12); x < static_cast<int>(x0 + w * 0.88); ++x) {
        const double dx = (x - x0) / w - 0.5, dy = (y - y0) / h - 0.5;
        const bool centre = std::hypot(dx, dy) < 0.25;
        const std::uint8_t* p = shot.PixelAt(x, y);
        for (int k = 0; k < 3; ++k) mean[static_cast<std::size_t>(k + (centre ? 0 : 3))] += p[k];
        (centre ? inner : rim) += 1;
      }
    }
    for (int k = 0; k < 3; ++k) {
      mean[static_cast<std::size_t>(k)] /= std::max(inner, 1);
      mean[static_cast<std::size_t>(k + 3)] /= std::max(rim, 1);
    }
    return mean;
  };
  const auto distance = [](const std::array<double, 6>& a, const std::array<double, 6>& b) {
    double sum = 0;
    for (std::size_t k = 0; k < 6; ++k) sum += (a[k] - b[k]) * (a[k] - b[k]);
    return std::sqrt(sum);
  };
  std::map<int, std::array<double, 6>> looks;
  for (const auto& [chain, cell] : cellOf) looks[chain] = look(cell);
  for (auto a = looks.begin(); a != looks.end(); ++a) {
    for (auto b = std::next(a); b != looks.end(); ++b) {
      EXPECT_GT(distance(a->second, b->second), 12.0) << "chains " << a->first << " and " << b->first << " look alike";
    }
  }
  EXPECT_GT(distance(look(carton), looks.at(23)), 40.0) << "a sealed carton looks like the Parcel";
  EXPECT_EQ(controller->GetItemHolder(bubble)->GetIItem()->GetIngameItemData()->ITEM_STATUS,
            ITEM_STATUS::DOUBLE_BUBBLE);
}

// A pop-up closed over the board (the finished room's gift) asks for the home menus: they stay
// away, so the locked event button neither covers nor takes the taps of the cells under it.
TEST_F(HomeScenesTest, APopUpClosedOverTheBoardLeavesTheHomeMenusAway) {
  TapName("btnTitlePlay");
  loop.RunFor(3.0);
  ASSERT_EQ(ActiveScene(), "GamePlay");
  TapName("goBtnPlay");
  loop.RunFor(1.5);
  ASSERT_TRUE(GamePlayController::Instance(world)->IsInGamePlay());
  IFinishChainHooks* hooks = deco_panels::FinishChain(world);
  ASSERT_NE(hooks, nullptr);
  hooks->ShowAllMainMenuUI();
  loop.RunFor(1.0);
  const std::vector<platform::RaycastResult> hits = events.RaycastAll(Cell(0, 1));
  ASSERT_FALSE(hits.empty());
  for (const GameObject* at = hits.front().gameObject.get(); at; at = at->parent()) {
    EXPECT_NE(at->name(), "Left") << "a home button takes the tap meant for cell 0 1";
  }
  Shoot("board_after_popup.png");
}

TEST_F(HomeScenesTest, ThePassiveInventoryHandRunsFifteenCyclesThenHides) {
  TapName("btnTitlePlay");
  loop.RunFor(3.0);
  auto* driver = events::TutorialController::Instance(world);
  ASSERT_NE(driver, nullptr);
  GameObject* hand = driver->PassiveHand.get();
  ASSERT_NE(hand, nullptr);
  const platform::Vec3 from{200.0, 900.0, 0.0};
  const platform::Vec3 to{540.0, 1650.0, 0.0};

  // The board stopped being full during the wait: the hand never shows.
  driver->inventoryHandDue = [] { return false; };
  driver->DoPassiveInventoryTutorial(from, to);
  loop.RunFor(30.0);
  EXPECT_FALSE(hand->activeSelf());
  EXPECT_EQ(driver->passiveInventoryCycles, 0);

  driver->inventoryHandDue = [] { return true; };
  driver->DoPassiveInventoryTutorial(from, to);
  loop.RunFor(4.9);
  EXPECT_FALSE(hand->activeSelf()) << "shown before its 5-s wait";
  loop.RunFor(0.3);
  EXPECT_TRUE(hand->activeSelf());
  // A cycle is the press, the move and the throw.
  const double move = std::hypot(to.x - from.x, to.y - from.y) * 0.5 / 2.8;
  loop.RunFor(14.5 * (0.5 + move + 1.0));
  EXPECT_TRUE(hand->activeSelf());
  EXPECT_EQ(driver->passiveInventoryCycles, 14);
  loop.RunFor(2.0 * (0.5 + move + 1.0));
  EXPECT_FALSE(hand->activeSelf()) << "still shown after 15 cycles";
  EXPECT_EQ(driver->passiveInventoryCycles, 15);

  // Hiding the hand stops a loop under way.
  driver->DoPassiveInventoryTutorial(from, to);
  loop.RunFor(6.0);
  ASSERT_TRUE(hand->activeSelf());
  driver->DeAcvitePassiveHand();
  loop.RunFor(10.0);
  EXPECT_FALSE(hand->activeSelf());
}

// A new player with the guided steps on.
class NewPlayerTutorialTest : public HomeScenesTest {
 protected:
  bool TutorialsDone() const override { return false; }

  events::TutorialController& Driver() {
    events::TutorialController* driver = events::TutorialController::Instance(world);
    EXPECT_NE(driver, nullptr);
    return *driver;
  }
  events::SimpleTutorial* Overlay() {
    GameObject* overlay = Driver().goTut.get();
    return overlay ? overlay->GetComponent<events::SimpleTutorial>() : nullptr;
  }
  // From the title past the story and the play hint onto the board, where the first drill waits.
  void ToFirstDrill() {
    TapName("btnTitlePlay");
    loop.RunFor(4.0);
    ASSERT_EQ(Driver().ShownStep(), "0001");
    for (auto* story : world.FindObjectsOfType<events::ConversationStoryController>()) story->OnBtnSkipClick();
    loop.RunFor(1.0);
    ASSERT_EQ(Driver().ShownStep(), "PlayHint");
    Overlay()->OnClick();
    loop.RunFor(3.0);
    ASSERT_EQ(Driver().ShownStep(), "0003");
  }
  // Both drill slots sit under the board's slot container, drawn and alive.
  void ExpectSlotsHome(const char* after) {
    GamePlayController* board = GamePlayController::Instance(world);
    ASSERT_NE(board, nullptr);
    GameObject* container = board->itemHoldersContain.get();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(Driver().LiftedSlots(), 0u) << after;
    for (Point p : {Point(2, 4), Point(3, 4)}) {
      IHolder* slot = board->GetItemHolder(p);
      ASSERT_NE(slot, nullptr) << after << ": the slot " << p.X << "," << p.Y << " went with the overlay";
      EXPECT_TRUE(slot->GetTransform().IsChildOf(*container)) << after << ": slot " << p.X << "," << p.Y;
      EXPECT_NE(slot->GetIItem(), nullptr) << after << ": the item of " << p.X << "," << p.Y;
    }
  }
};

TEST_F(NewPlayerTutorialTest, DrillSlotsGoBackUnderTheBoardWhateverEndsTheOverlay) {
  ToFirstDrill();
  ASSERT_EQ(Driver().LiftedSlots(), 2u);

  // A tap on the drill's own tap area (its speech box).
  Overlay()->OnClick();
  loop.RunFor(0.5);
  ExpectSlotsHome("a tap on the drill");
  EXPECT_EQ(Driver().ShownStep(), "none");

  // Another step over the drill.
  ASSERT_TRUE(Driver().CheckFirstMergeTutorial());
  ASSERT_EQ(Driver().LiftedSlots(), 2u);
  Driver().BtnPlayTutorial("next");
  loop.RunFor(0.5);
  ExpectSlotsHome("a new step");
  EXPECT_EQ(Driver().ShownStep(), "PlayHint");

  // The board left under the drill.
  ASSERT_TRUE(Driver().CheckFirstMergeTutorial());
  ASSERT_EQ(Driver().LiftedSlots(), 2u);
  world.FindObjectsOfType<shell::UIController>().front()->OnBtnBack2DecorClick();
  loop.RunFor(2.0);
  ExpectSlotsHome("the board left");
  EXPECT_EQ(Driver().ShownStep(), "none");

  // Back on the board the drill shows again and its merge goes through the returned slots.
  TapName("goBtnPlay");
  loop.RunFor(3.0);
  ASSERT_EQ(Driver().ShownStep(), "0003");
  DragCell(Point(2, 4), Point(3, 4));
  EXPECT_EQ(IdAt(3, 4), "1_1_2");
  EXPECT_TRUE(DataController::Instance(world)->IsDoneTutorial("0003"));
  EXPECT_EQ(Driver().ShownStep(), "0004");
}

TEST_F(NewPlayerTutorialTest, TheFirstTaskStepPressesFinishOnlyForAFinishableTaskAndHintsTheLevelUpOnce) {
  ToFirstDrill();
  DataController* data = DataController::Instance(world);
  // The drills and the producer taps, as the overlays ask.
  for (auto [from, to] :
       {std::pair{Point(2, 4), Point(3, 4)}, {Point(3, 4), Point(4, 4)}, {Point(4, 4), Point(2, 5)}}) {
    DragCell(from, to);
  }
  for (const char* step : {"0006", "0006_1"}) {
    ASSERT_EQ(Driver().ShownStep(), step);
    Overlay()->OnClick();
    loop.RunFor(1.0);
  }
  DragCell(Point(3, 4), Point(3, 3));
  DragCell(Point(3, 3), Point(4, 5));
  ASSERT_EQ(IdAt(4, 5), "3_1_3");
  ASSERT_EQ(Driver().ShownStep(), "0007");
  Overlay()->OnClick();  // opens the task panel; its check shows the finish step
  loop.RunFor(1.0);
  ASSERT_EQ(Driver().ShownStep(), "0007");

  // The bulb leaves the board before the finish step is tapped: the task cannot be finished.
  GamePlayController* board = GamePlayController::Instance(world);
  IItem* bulb = board->GetItemControllerByItemID("3_1_3");
  ASSERT_NE(bulb, nullptr);
  board->DestroyItem(bulb->GetIngameItemData());
  ASSERT_NE(data->IsCompleteTask("0_1_1"), 999);
  Overlay()->OnClick();
  loop.RunFor(3.0);
  EXPECT_TRUE(data->IsInCurrentTask("0_1_1")) << "a task finished without its item";
  EXPECT_FALSE(data->IsDoneTutorial("0007")) << "the step was recorded without its press";
  EXPECT_FALSE(world.FindObjectsOfType<shell::UIController>().front()->DoneTask.has_value());

  // A level-up that becomes possible twice while its hint is up makes one hint.
  Driver().CheckLevelUpTutorial();
  loop.RunFrame();
  Driver().CheckLevelUpTutorial();
  loop.RunFor(0.5);
  EXPECT_EQ(Driver().ShownStep(), "0008");
  EXPECT_EQ(Driver().CurrentTut, "0008");
}

TEST_F(NewPlayerTutorialTest, TheEventIntroStartsARunOnlyWhereThePanelOffersOne) {
  TapName("btnTitlePlay");
  loop.RunFor(4.0);
  for (auto* story : world.FindObjectsOfType<events::ConversationStoryController>()) story->OnBtnSkipClick();
  loop.RunFor(1.0);
  ASSERT_EQ(Driver().ShownStep(), "PlayHint");
  Driver().CloseOverlay();
  loop.RunFor(0.5);
  DataController* data = DataController::Instance(world);
  GameData& save = data->GetGameData();
  const double now = GlobalTimer::Instance(world)->GetUnixTimeStampNow();
  const auto entries = world.FindObjectsOfType<events::HomeEventButton>();
  ASSERT_FALSE(entries.empty());
  PanelEventController* panel = entries.front()->panel.get();
  ASSERT_NE(panel, nullptr);

  // In the cool-down and over a finished run whose rewards wait, the intro shows nothing.
  struct Case {
    const char* name;
    std::function<void()> set;
  };
  const Case cases[] = {
      {"the cool-down", [&] { save.EventRecieveRewardTimeStamp = now - 60.0; }},
      {"an unclaimed finished run",
       [&] {
         save.EventRecieveRewardTimeStamp = 0;
         auto run = std::make_shared<GameDataEvent>();
         run->EventID = 1;
         run->EventStatus = 1;
         run->EventTimeStartStamp = now - GameEventDataController::kRunSeconds - 60.0;
         run->Level = 3;
         save.CurrentGameEvent = run;
       }},
  };
  for (const Case& c : cases) {
    c.set();
    panel->OnShow();
    loop.RunFor(1.0);
    EXPECT_EQ(Driver().ShownStep(), "none") << c.name;
    panel->OnHide();
    loop.RunFor(1.0);
  }

  // Offered a new run, the intro leads through the panel and into the event.
  save.CurrentGameEvent.reset();
  save.EventRecieveRewardTimeStamp = 0;
  panel->OnShow();
  loop.RunFor(1.0);
  ASSERT_EQ(Driver().ShownStep(), "Event1_01");
  Overlay()->OnClick();
  loop.RunFor(0.5);
  ASSERT_EQ(Driver().ShownStep(), "Event1_01");
  Overlay()->OnClick();  // chooses event 1: its confirmation opens
  loop.RunFor(1.0);
  ASSERT_EQ(Driver().ShownStep(), "Event1_01");
  EXPECT_FALSE(data->IsDoneTutorial("Event1_01"));
  Overlay()->OnClick();  // confirms
  EXPECT_TRUE(data->IsDoneTutorial("Event1_01"));
  loop.RunFor(4.0);
  EXPECT_EQ(ActiveScene(), "GamePlayEvent");
}

// The row above the board keeps its buttons apart once the storage and the shop show, and its
// gear opens the settings over the board.
TEST_F(HomeScenesTest, TheRowAboveTheBoardKeepsItsButtonsApartAndOpensTheSettings) {
  ASSERT_NO_FATAL_FAILURE(FinishTheFirstTasks());
  TapName("btnTitlePlay");
  loop.RunFor(4.0);
  ASSERT_EQ(ActiveScene(), "GamePlay");
  if (Named("Close")) TapName("Close");  // the starter offer of the first curtain
  loop.RunFor(1.0);
  TapName("goBtnPlay");
  loop.RunFor(2.0);
  ASSERT_TRUE(GamePlayController::Instance(world)->IsInGamePlay());
  std::vector<const GameObject*> row;
  for (const char* name : {"goBtnTask", "btnSetting", "BtnInventory", "goBtnShops", "BtnBack2Decor"}) {
    const GameObject* go = Named(name);
    ASSERT_NE(go, nullptr) << name << " shows above the board";
    row.push_back(go);
  }
  for (std::size_t i = 0; i < row.size(); ++i) {
    for (std::size_t j = i + 1; j < row.size(); ++j) {
      const platform::Rect a = row[i]->WorldRect();
      const platform::Rect b = row[j]->WorldRect();
      const double w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
      const double h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
      EXPECT_FALSE(w > 1.0 && h > 1.0) << row[i]->name() << " and " << row[j]->name() << " overlap by " << w << " x "
                                       << h;
    }
  }
  TapName("btnSetting");
  loop.RunFor(1.0);
  GameObject* music = Named("btnMusic");
  ASSERT_NE(music, nullptr) << "the settings are open over the board";
  const platform::PixelImage shot = Shoot("board_settings.png");
  const platform::Rect r = music->WorldRect();
  EXPECT_GT(Colours(shot, r), 3u) << "the music switch is drawn";
}

// Finishing task "0_1_13" asks for a rating through the settings of the scene, unless the
// player has given one.
TEST_F(HomeScenesTest, TaskZeroOneThirteenAsksForARatingOnce) {
  for (const std::optional<int> rating : {std::optional<int>{}, std::optional<int>{2}}) {
    SCOPED_TRACE(rating ? "rated " + std::to_string(*rating) : "not rated");
    if (rating) preferences.SetInt("rating", *rating);
    if (ActiveScene() != "GamePlay") TapName("btnTitlePlay");
    loop.RunFor(4.0);
    ASSERT_EQ(ActiveScene(), "GamePlay");
    DataController* data = DataController::Instance(world);
    const std::shared_ptr<GameTask> task = data->GetGameTaskData("0_1_13");
    ASSERT_NE(task, nullptr);
    // The task is on the panel, ready to be finished (its items already handed in).
    auto ready = std::make_shared<GameTask>(*task);
    ready->CompleteCondition.clear();
    std::erase(data->GetGameData().DoneTasks, "0_1_13");
    data->GetGameData().CurrentTasks.push_back("0_1_13");
    data->ListGameCurrentTasks.push_back(ready);
    ASSERT_TRUE(data->OnFinishTask(*ready).ok());
    loop.RunFor(1.0);
    std::size_t open = 0;
    for (shell::RateUsController* panel : world.FindObjectsOfType<shell::RateUsController>()) {
      if (!panel->isBeingDestroyed()) ++open;
    }
    EXPECT_EQ(open, rating ? 0u : 1u);
    for (shell::RateUsController* panel : world.FindObjectsOfType<shell::RateUsController>()) panel->OnClickClose();
    loop.RunFor(1.0);
  }
}

}  // namespace
}  // namespace lumidell
