#pragma once
// The pack ids the shop's cards and rules name; each must be a pack of "IAP_Config" (and so of
// "iap_packs", the same table). The content check holds the tables to this list.

#include <array>

namespace lumidell::shop_packs {

// The seven sale-pack roles.
inline constexpr const char* kStarterPack1 = "lumidell.starter_pack_1";
inline constexpr const char* kStarterPack2 = "lumidell.starter_pack_2";
inline constexpr const char* kItemPack1 = "lumidell.item_pack_1";
inline constexpr const char* kItemPack2 = "lumidell.item_pack_2";
inline constexpr const char* kSpecialOffer1 = "lumidell.special_offer_1";
inline constexpr const char* kSpecialOffer2 = "lumidell.special_offer_2";
inline constexpr const char* kSpecialOffer3 = "lumidell.special_offer_3";

inline constexpr std::array<const char*, 7> kSalePacks = {kStarterPack1,  kStarterPack2,  kItemPack1,    kItemPack2,
                                                          kSpecialOffer1, kSpecialOffer2, kSpecialOffer3};
// The season view's cards, in card order.
inline constexpr std::array<const char*, 4> kSeasonPacks = {"lumidell.season_pack_1", "lumidell.season_pack_2",
                                                            "lumidell.season_pack_3", "lumidell.season_pack_4"};
inline constexpr std::array<const char*, 4> kCoinPacks = {"lumidell.coins_1", "lumidell.coins_2", "lumidell.coins_3",
                                                          "lumidell.coins_4"};
inline constexpr std::array<const char*, 4> kGemPacks = {"lumidell.gems_1", "lumidell.gems_2", "lumidell.gems_3",
                                                         "lumidell.gems_4"};
// The event shop's pack cards.
inline constexpr std::array<const char*, 2> kEventPacks = {"lumidell.event_pack_1", "lumidell.event_pack_2"};
// The season pass's VIP track: a pack whose one entry unlocks the track of the season record, so
// a purchase approved but not granted before a kill is granted at the next start like any pack.
inline constexpr const char* kSeasonPassVip = "lumidell.season_pass_vip";
inline constexpr const char* kSeasonPassVipItem = "SeasonPassVIP";

}  // namespace lumidell::shop_packs
