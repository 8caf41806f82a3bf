// The merge-chain list: masked levels, arrows in rows of four, sources and drops by producer type.

#include <gtest/gtest.h>

#include "board/display_item.h"
#include "platform/ui/image.h"
#include "tests/board/panel_rig.h"

namespace lumidell::boardtest {
namespace {

class ListItemInfoTest : public PanelRig {
 protected:
  ListItemInfoTest() {
    panel = &board_panels_look::BuildListItemInfoPanel(*canvas, *board);
    Frames();
  }
  // Per chain cell: the id whose icon it shows ("?" for the mask), its label and its arrow.
  struct Cell {
    std::string shows;
    std::string label;
    bool arrow;
    bool operator==(const Cell&) const = default;
  };
  std::vector<Cell> Cells() {
    std::vector<Cell> cells;
    for (const auto& ref : panel->itemInfoItemControllers) {
      ListItemInfoItemController* c = ref.get();
      if (!c) continue;
      auto* display = c->gameObject().GetComponent<DisplayItem>();
      const std::string emoji = display->image->emoji();
      std::string shows = emoji == catalogue->GetIconSprite("QuestionMask").emoji ? "?" : emoji;
      cells.push_back({shows, display->txtText->text(), c->goNext->activeSelf()});
    }
    return cells;
  }
  std::string Emoji(const std::string& id) { return catalogue->GetIconSprite(id).emoji; }
  GameObject& DropsPart() { return *panel->TaskContentType6->parent(); }

  ListItemInfoPanelController* panel = nullptr;
};

TEST_F(ListItemInfoTest, AReachedLevelUnmasksTheLevelsUpToIt) {
  board->SetCurrentUnlockItemLevel(3, 4);
  panel->OnShow("3_1_2");
  EXPECT_TRUE(panel->gameObject().activeSelf());
  EXPECT_EQ(TextOf(panel->txtItemName), "name_3_1_2");
  const std::vector<Cell> expected = {{Emoji("3_1_1"), "1", true},
                                      {Emoji("3_1_2"), "2", true},
                                      {Emoji("3_1_3"), "3", true},
                                      {Emoji("3_1_4"), "4", false},
                                      {"?", "5", true},
                                      {"?", "6", true},
                                      {"?", "7", true},
                                      {"?", "8", false}};
  EXPECT_EQ(Cells(), expected);

  // An item the player has not made yet shows itself, the others above the reached level stay masked.
  panel->OnShow("3_1_7");
  const std::vector<Cell> cells = Cells();
  ASSERT_EQ(cells.size(), 8u);
  EXPECT_EQ(cells[6].shows, Emoji("3_1_7"));
  EXPECT_EQ(cells[4].shows, "?");
  EXPECT_EQ(cells[7].shows, "?");

  panel->ShowIDS = true;
  panel->OnShow("3_1_2");
  EXPECT_EQ(Cells()[5].label, "3_1_6") << "labelled with ids, masked ones too";
}

TEST_F(ListItemInfoTest, DropsPartByProducerType) {
  struct Case {
    std::string id;
    bool drops;
    std::size_t cells;
    bool cobwebbed;
  } cases[] = {
      {"1_2_4", false, 0, false},                              // refills step by step: no drops part
      {"16_3_1", true, 4, false}, {"23_6_1", true, 8, false},  // chest
      {"21_7_1", true, 2, false}, {"30_5_1", true, 9, true},   // its drops arrive cobwebbed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    panel->OnShow(c.id);
    Frames();
    EXPECT_EQ(DropsPart().activeSelf(), c.drops);
    if (!c.drops) continue;
    ASSERT_EQ(panel->itemInventoryItemControllers.size(), c.cells);
    for (const auto& ref : panel->itemInventoryItemControllers) {
      InventoryItemController* cell = ref.get();
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(cell->Cobweeb->activeSelf(), c.cobwebbed);
      EXPECT_EQ(cell->gameObject().GetComponent<DisplayItem>()->image->material(),
                c.cobwebbed ? platform::UiMaterial::Grey : platform::UiMaterial::Default);
    }
  }
  Frames();
  EXPECT_EQ(panel->TaskContentType6->childCount(), 9) << "the cells of earlier showings are gone";
}

TEST_F(ListItemInfoTest, SourcesAndAChainWithoutARow) {
  panel->OnShow("1_1_1");  // three sources
  EXPECT_TRUE(panel->goExtraSource->activeSelf());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(panel->SourceIcons[i]->gameObject().activeSelf(), i < 3) << i;
  EXPECT_EQ(TextOf(panel->txtSourceNames[0]), "name_23_6_1");
  EXPECT_EQ(panel->SourceIcons[1]->emoji(), Emoji("24_6_1"));

  panel->OnShow("2_2_1");  // one source
  EXPECT_FALSE(panel->goExtraSource->activeSelf());
  EXPECT_TRUE(panel->SourceIcons[0]->gameObject().activeSelf());
  EXPECT_FALSE(panel->SourceIcons[1]->gameObject().activeSelf());

  // A chain the content does not describe: empty parts and a line in the log, nothing read out of range.
  panel->OnShow("90_1_1");
  EXPECT_TRUE(Cells().empty());
  for (const auto& icon : panel->SourceIcons) EXPECT_FALSE(icon->gameObject().activeSelf());

  // More sources than the panel has room for: the first ones show.
  data->ListInfoMaxLevel.push_back(KeyValueMaxLevel{});
  data->ListInfoMaxLevel.back().Key = "90";
  data->ListInfoMaxLevel.back().Value = "90_1_1,90_1_2";
  data->ListInfoMaxLevel.back().Source = "1_2_4,2_2_1,15_2_1,17_2_1,19_2_1,23_6_1";
  panel->OnShow("90_1_1");
  EXPECT_EQ(Cells().size(), 2u);
  for (const auto& icon : panel->SourceIcons) EXPECT_TRUE(icon->gameObject().activeSelf());
}

TEST_F(ListItemInfoTest, OpensWithTheTutorialsLookAndClosesAfterItsWait) {
  panel->OnShow("3_1_2");
  Seconds(0.3);
  EXPECT_EQ(tutorial.chainListChecks, 0);
  Seconds(0.2);
  EXPECT_EQ(tutorial.chainListChecks, 1);
  panel->OnHide();
  Seconds(0.1);
  EXPECT_TRUE(panel->gameObject().activeSelf());
  Seconds(0.1);
  EXPECT_FALSE(panel->gameObject().activeSelf()) << "closed 0.15 s after its closing state";
}

}  // namespace
}  // namespace lumidell::boardtest
