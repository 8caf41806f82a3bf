#pragma once
// What the game's code takes for granted about its content: the size of the board, the chains
// and item ids with a fixed meaning, the default amount tables of the currency items, the main
// tasks the code hooks into and the advertising placements. Defined here once; the game and the
// content checker both read them from here.

#include <array>
#include <string_view>

namespace lumidell::rules {

// The board: 7 columns of 9 cells; a cell's flat index is column * 9 + row.
inline constexpr int kBoardColumns = 7;
inline constexpr int kBoardRows = 9;
inline constexpr int kBoardCells = kBoardColumns * kBoardRows;

// The inventory grows to 32 slots; the price list is read up to index 31.
inline constexpr int kBuySlotEntries = 32;

// The bubble lists are indexed by item type - 1 for types 1 to 4.
inline constexpr int kBubbleListEntries = 4;

// One list entry per player tier 0..6.
inline constexpr int kPlayerTiers = 7;

// Chains with a fixed meaning.
inline constexpr int kCoinChain = 20;
inline constexpr int kEnergyChain = 22;
inline constexpr int kTimeSkipChain = 27;
inline constexpr int kGemChain = 35;
inline constexpr int kExpChain = 36;
// Event chains are numbered from here on; the main game stays below. The currency chains and
// the time skip are shared with the event boards.
inline constexpr int kEventChainFloor = 1000;
// The experience chains of the two event boards pay out of the experience table too.
inline constexpr std::array<int, 2> kEventExpChains{1023, 1123};

// The default amount tables of the resource catalogue, indexed by level - 1.
inline constexpr std::array<int, 6> kGoldItem{1, 3, 8, 20, 50, 120};
inline constexpr std::array<int, 5> kEnergyItem{1, 6, 15, 40, 100};
inline constexpr std::array<int, 4> kGemItem{1, 3, 8, 20};
inline constexpr std::array<int, 5> kExpItem{1, 3, 8, 20, 50};
inline constexpr std::array<int, 5> kTimeSkipItem{3600, 7200, 14400, 28800, 57600};

// Ids the item code creates or names.
inline constexpr std::string_view kExpiredBubble = "20_4_2";
inline constexpr std::string_view kBubbleTimeSkip = "27_4_1";
inline constexpr std::string_view kUnknownItem = "35_4_1";
inline constexpr std::string_view kMergeExp = "36_4_1";
inline constexpr std::string_view kTopExp = "36_4_5";
inline constexpr std::string_view kVanish = "999_999_999";
inline constexpr std::string_view kFirstProducer = "1_2_4";
inline constexpr std::string_view kFirstTaskItem = "3_1_3";
inline constexpr std::string_view kPiggyBank = "34_3_1";
inline constexpr std::string_view kEnergyOffer = "21_7_1";
inline constexpr std::array<std::string_view, 4> kShopBoxes{"30_5_1", "31_5_1", "32_5_1", "33_5_1"};
inline constexpr std::array<std::string_view, 2> kTutorialChests{"23_6_1", "24_6_1"};

// Main tasks the code hooks into.
inline constexpr std::array<std::string_view, 14> kHookedTasks{"0_1_1",  "0_1_2",  "0_1_3",  "0_1_4",  "0_1_7",
                                                               "0_1_8",  "0_1_9",  "0_1_12", "0_1_13", "0_1_15",
                                                               "0_1_16", "0_1_33", "0_4_1",  "1_5_1"};
inline constexpr std::string_view kStartTask = "0_1_1";

// The placements whose quotas the classification sets.
inline constexpr std::array<std::string_view, 8> kAdPlacements{
    "Ad_EnergyItem", "Ad_Bubble", "Ad_ItemRecharge", "Ad_ShopItem", "Ad_Coin", "Ad_Gem", "Ad_ShopRefresh", "Ad_Relax"};
// The shop's first daily slot becomes a free-video slot from this quota on.
inline constexpr int kFreeVideoSlotQuota = 5;

}  // namespace lumidell::rules
