// The event board's information bar: where it parts from the main bar (one table, each row
// asked of both bars), and the recipe-container panel and the ovens of the event bar.

#include <gtest/gtest.h>

#include <functional>

#include "board/board_panels_look.h"
#include "core/app/resource_helper.h"
#include "events/board/event_info_detail.h"
#include "events/board/event_list_item_info.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "tests/board/panel_rig.h"
#include "tests/core/core_fakes.h"
#include "tests/events/event_board_rig.h"

namespace lumidell::eventtest {
namespace {

using boardtest::RecordingScreen;
using boardtest::ScriptedAds;

// Puts the event bar and the main bar on the same board with the same analytics and ads recorders,
// so a difference in their answers comes from the bars and not from their surroundings. It
// inherits the run and definitions of the event board rig; tests place records, call Show() and
// then select a record in the event bar.
class EventInfoDetailTest : public EventBoardTest {
 protected:
  EventInfoDetailTest() {
    screenPlug = world.parts().Plug<IBoardScreen>(screen);
    eventBar = &BuildEventInfoDetailView(*canvas, *board, {analytics, ads}, {540.0, 125.0});
    mainBar = &board_panels_look::BuildInfoDetailView(*canvas, *board, {analytics, ads}, {540.0, 125.0});
    // The slot panel is a second component on the event bar's own object, so selecting through
    // eventBar is what fills it.
    slots = eventBar->gameObject().GetComponent<EventInfoDetailController>();
    catalogue->IsDoneTask0_1_4 = true;  // gem speed-ups are open
    Frames();
  }
  // The last currency event's source.
  std::string LastSource() const {
    // Gives "" when nothing was reported or the last call names no item. Calls are not cleared
    // between table rows: a policy that reported nothing would return the previous source, which
    // differs from the one expected next, so the row would still fail.
    if (analytics.calls.empty()) return "";
    for (const AnalyticsParameter& p : analytics.calls.back().parameters) {
      if (p.name == StandardAnalytics::kParameterItemName) return std::get<std::string>(p.value);
    }
    return "";
  }
  // An unset reference counts as inactive, so a false result doesn't prove that the part exists.
  // Only the part's own flag is read, not those of its parents.
  bool Active(const platform::WeakRef<platform::GameObject>& part) const { return part && part->activeSelf(); }
  void Select(const ItemRef& record) {
    eventBar->SetUpData(record);
    Frames();
  }

  testing::RecordingGameAnalytics analytics;
  ScriptedAds ads;
  RecordingScreen screen;
  // Declared after screen so that it is destroyed first, while the screen it refers to still
  // exists.
  platform::PartPlug screenPlug;
  InfoDetailController* eventBar = nullptr;
  InfoDetailController* mainBar = nullptr;
  EventInfoDetailController* slots = nullptr;
};

// Each row asks both bars' policies the same question; the main bar answers as it always did.
TEST_F(EventInfoDetailTest, TheBarsDifferencesOnBothBars) {
  // The questions go to policies built here, not to those inside the bars; each bar is passed
  // along only as the context a policy works on.
  MainInfoDetailPolicy mainPolicy;
  EventInfoDetailPolicy eventPolicy(*board);
  using Ask = std::function<std::string(InfoDetailPolicy&, InfoDetailController&)>;
  auto yes = [](bool b) { return std::string(b ? "yes" : "no"); };
  struct Row {
    const char* aspect;
    Ask ask;
    std::string main;
    std::string event;
  };
  const Row rows[] = {
      {"the bubble video's placement",
       [](InfoDetailPolicy& p, InfoDetailController& b) { return p.VideoPlacement(b, "Ad_Bubble"); }, "Ad_Bubble",
       "game_event_1_Ad_Bubble"},
      {"the recharge video's placement",
       [](InfoDetailPolicy& p, InfoDetailController& b) { return p.VideoPlacement(b, "Ad_ItemRecharge"); },
       "Ad_ItemRecharge", "game_event_1_Ad_ItemRecharge"},
      {"the quota asked for an offer",
       [this](InfoDetailPolicy& p, InfoDetailController& b) {
         // Both bars expect the same string here, so an offer left over from the main bar would
         // hide an event bar that asked for nothing.
         ads.offers.clear();
         (void)p.CanShowAds(b, "Ad_Bubble");
         return ads.offers.empty() ? std::string() : ads.offers.back();
       },
       "Ad_Bubble", "Ad_Bubble"},
      {"a chest opens on a timer",
       [&](InfoDetailPolicy& p, InfoDetailController&) { return yes(p.IsTimedOpening(ItemKind(6))); }, "yes", "yes"},
      {"an oven opens on a timer",
       [&](InfoDetailPolicy& p, InfoDetailController&) { return yes(p.IsTimedOpening(ItemKind(9))); }, "no", "yes"},
      {"the open button redraws the item",
       [&](InfoDetailPolicy& p, InfoDetailController&) { return yes(p.RedrawItemAfterOpening()); }, "yes", "no"},
      {"a container sells with the producers' button",
       [&](InfoDetailPolicy& p, InfoDetailController&) { return yes(p.UsesProducerSellButton(ItemKind(8))); }, "no",
       "yes"},
      {"a step producer sells with the producers' button",
       [&](InfoDetailPolicy& p, InfoDetailController&) { return yes(p.UsesProducerSellButton(ItemKind(2))); }, "yes",
       "yes"},
      {"the shop page for gems",
       [this](InfoDetailPolicy& p, InfoDetailController& b) {
         // Cleared for the same reason: a policy that opens no shop must answer "" and not the
         // page the other bar opened.
         screen.shops.clear();
         p.ShowGemShop(b);
         return screen.shops.empty() ? std::string() : std::to_string(screen.shops.back());
       },
       "6", "3"},
      {"a gem speed-up is reported as",
       [this](InfoDetailPolicy& p, InfoDetailController& b) {
         p.ReportSpeedUpSpend(b, 5);
         return LastSource();
       },
       "gem_spend_item_recharge", "game_event_1_gem_spend_item_recharge"},
      {"a bubble unlock is reported as",
       [this](InfoDetailPolicy& p, InfoDetailController& b) {
         p.ReportUnlockSpend(b, true, 5);
         return LastSource();
       },
       "gem_spend_bubble_break", "game_event_1_gem_spend_bubble_break"},
      {"a cobweb unlock is reported as",
       [this](InfoDetailPolicy& p, InfoDetailController& b) {
         p.ReportUnlockSpend(b, false, 5);
         return LastSource();
       },
       "gem_spend_coweb_break", "game_event_1_gem_spend_coweb_break"},
      {"a sale is reported as",
       [this](InfoDetailPolicy& p, InfoDetailController& b) {
         p.OnSold(b, 5);
         return LastSource();
       },
       "game_play_sell_item_coin_earn", "game_event_1_coin_earn"},
      {"an undo is reported as",
       [this](InfoDetailPolicy& p, InfoDetailController& b) {
         // Unlike the event bar's other sources, this one is expected without a number after
         // "game_event".
         p.ReportUndoSpend(b, 5);
         return LastSource();
       },
       "coin_spend_undo_sell", "game_event_coin_spend_undo_sell"},
      {"definitions of an event item",
       [&](InfoDetailPolicy& p, InfoDetailController& b) { return yes(p.GetItemDataBase(b, "50_8_1") != nullptr); },
       "no", "yes"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.aspect);
    EXPECT_EQ(row.ask(mainPolicy, *mainBar), row.main) << "main bar";
    EXPECT_EQ(row.ask(eventPolicy, *eventBar), row.event) << "event bar";
  }
}

// A selected container shows its slots instead of the description: the frames its
// configuration lists, the ingredients with their take-out buttons; a take-out brings the
// ingredient back as a fresh item on the board, or into the run's queue on a full board.
TEST_F(EventInfoDetailTest, TheContainerPanelShowsItsSlotsAndGivesIngredientsBack) {
  const ItemRef container = Place("50_8_1", {3, 3});
  Show();
  Select(container);
  EXPECT_TRUE(Active(slots->Type8Info));
  EXPECT_FALSE(Active(slots->ObjBackground));
  ASSERT_TRUE(container->Type8SlotIDs) << "a container shown first gets its three empty slots";
  EXPECT_EQ(container->Type8SlotIDs->size(), 3u);
  EXPECT_TRUE(Active(slots->SlotFrames[1])) << "Slot2 listed";
  EXPECT_FALSE(Active(slots->SlotFrames[2])) << "no Slot3 list: two frames";
  // The list is optional, and unset differs from empty: the frame depends on whether Slot3 is
  // present, not on how many ids it holds. Index 0 is the rig's only container, 50_8_1.
  controller->ItemType8Configs[0].Slot3 = std::vector<std::string>{};
  Select(container);
  EXPECT_TRUE(Active(slots->SlotFrames[2])) << "an empty Slot3 list still shows its frame";
  EXPECT_FALSE(Active(slots->BtnRemoveSlot[0]));

  (*container->Type8SlotIDs)[0] = "40_1_1";
  // The slot was written straight into the record, which the bar doesn't show until the record is
  // selected again.
  Select(container);
  EXPECT_TRUE(Active(slots->BtnRemoveSlot[0]));
  EXPECT_FALSE(Active(slots->BtnRemoveSlot[1]));
  // Goes through the button's own event, so the wiring from button to slot is tested too; the
  // full-board case below calls the handler directly.
  slots->BtnRemoveSlot[0]->GetComponent<platform::Button>()->onClick.Emit();
  Frames(40);
  EXPECT_EQ((*container->Type8SlotIDs)[0], "");
  EXPECT_FALSE(Active(slots->BtnRemoveSlot[0]));
  // The container and the returned ingredient: taking one out adds a record and leaves the
  // container in place.
  ASSERT_EQ(run->IIDOnBoard.size(), 2u);
  EXPECT_EQ(run->IIDOnBoard.back()->ID, "40_1_1");
  EXPECT_EQ(board->LiveItems().size(), 2u) << "the ingredient is on the board as an item";

  (*container->Type8SlotIDs)[1] = "41_1_1";
  // Fills the 63 cells by index, skipping the two already taken by the container and the returned
  // ingredient. Show() isn't called, so the new records take up cells without items being built
  // for them.
  for (int i = 0; i < 63; ++i) {
    if (!board->Model()->At(Point(i))) Place("60_1_1", Point(i));
  }
  Select(container);
  // Slots count from 0, so 1 is the slot that held 41_1_1.
  slots->OnBtnRemoveSlotClick(1);
  EXPECT_EQ((*container->Type8SlotIDs)[1], "");
  ASSERT_EQ(run->ListItemInQueue.size(), 1u) << "a full board: the ingredient waits in the run's queue";
  EXPECT_EQ(run->ListItemInQueue[0]->ID, "41_1_1");
}

// A baking oven: the greyed info button, never a sale, its countdown and gem price; the gem
// speed-up finishes it without touching the opening chest's record.
TEST_F(EventInfoDetailTest, ABakingOvenOffersItsSpeedUpAndNoSale) {
  // Both clocks must agree before Show(), which starts the oven baking.
  dataRig.gameClock.now = timer->GetUnixTimeStampNow();
  data->GetGameData().DoneTasks.push_back("0_1_9");  // sales are open
  // A marker that matches no placed item, so any write to the chest's record during the speed-up
  // shows at the end.
  data->GetGameData().CurrentUnlockChest = "a-chest";
  // Gems are added up front so that the price can be met.
  data->AddGem(50, false);
  const ItemRef oven = Place("70_9_1", {6, 8});
  Show();
  ASSERT_EQ(oven->UnlockStart, 1);
  Select(oven);
  EXPECT_FALSE(Active(eventBar->BtnInfoDetail));
  EXPECT_TRUE(Active(eventBar->BtnInfoDetailDisable));
  // Sales were opened above, so the missing sell buttons are due to the oven and not to a locked
  // feature.
  EXPECT_FALSE(Active(eventBar->BtnSell));
  EXPECT_FALSE(Active(eventBar->BtnSell2));
  ASSERT_TRUE(Active(eventBar->BtnSpeedUp));
  // With a price of 0 the gem check below would pass even if nothing were charged.
  EXPECT_GE(eventBar->Cost, 1);
  const int gems = data->Gem();
  eventBar->OnBtnSpeedUpClick();
  Frames();
  EXPECT_EQ(oven->UnlockStart, 2);
  // The finished oven holds the two drops that the rig sets as NumberDropPerStack.
  EXPECT_EQ(oven->CurrentItemCandrop, 2);
  // Cost is read after the click, so the bar must still hold the price it charged.
  EXPECT_EQ(data->Gem(), gems - eventBar->Cost);
  EXPECT_EQ(data->GetGameData().CurrentUnlockChest, "a-chest") << "an oven's speed-up leaves the chest's record";
}

// The event chain list: an item recipes make shows the recipe view (ingredients and result), any
// other item its chain, and a container's slot the ids it takes.
TEST_F(EventInfoDetailTest, TheChainListShowsRecipesAndSlotLists) {
  EventListItemInfoPanelController& list = BuildEventListItemInfoPanel(*canvas, *board);
  // 60_1_1 is the target of the rig's only recipe, made from 40_1_1 and 41_1_1; that gives the two
  // visible cells checked below.
  list.OnShow("60_1_1");
  Frames();
  EXPECT_TRUE(Active(list.Receipts));
  for (const auto& part : list.Normal) EXPECT_FALSE(Active(part));
  ASSERT_GE(list.Slots.size(), 3u);
  // The cell around a slot is what gets switched on or off, hence the look at the parent.
  EXPECT_TRUE(list.Slots[0]->gameObject().parent()->activeSelf());
  EXPECT_TRUE(list.Slots[1]->gameObject().parent()->activeSelf());
  EXPECT_FALSE(list.Slots[2]->gameObject().parent()->activeSelf()) << "two ingredients, two cells";

  // The same panel is reused, so this also checks that the recipe view is switched off again.
  // 40_1_1 is an ingredient but no recipe's target, so it gets its chain.
  list.OnShow("40_1_1");
  Frames();
  EXPECT_FALSE(Active(list.Receipts));
  for (const auto& part : list.Normal) EXPECT_TRUE(Active(part));

  // Brings the recipe view back first; otherwise its absence after the slot list opens would prove
  // nothing.
  list.OnShow("60_1_1");
  // Index 1 stands for Slot2, whose list holds only 41_1_1, so exactly one entry is expected.
  board->ShowListSlotItremRequired("50_8_1", 1);
  Frames();
  EXPECT_FALSE(Active(list.Receipts));
  ASSERT_EQ(list.itemInfoItemControllers.size(), 1u);
  EXPECT_EQ(list.itemInfoItemControllers[0]->gameObject().name(), "41_1_1");
}

}  // namespace
}  // namespace lumidell::eventtest
