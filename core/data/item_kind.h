#pragma once
// What an item does on a board, read from its definition's item type (the middle number of its
// id). Every question the board, the panels and the bot ask about an item's role is one of these
// predicates, so the sets of types ("producers", "free drops", "timed") are written here once.

namespace lumidell {

class ItemKind {
 public:
  // The item types of "Item_Data".
  static constexpr int kOrdinary = 1;         // merges, nothing else
  static constexpr int kStepProducer = 2;     // costs energy, refills step by step
  static constexpr int kWholeProducer = 3;    // costs energy, refilled whole when empty
  static constexpr int kConsumable = 4;       // collected by a tap (coins, energy, time skip, gems, EXP)
  static constexpr int kCobwebProducer = 5;   // as 3, its drops arrive cobwebbed
  static constexpr int kChest = 6;            // opens on a timer, one at a time; free drops
  static constexpr int kFreeProducer = 7;     // no energy, refills step by step
  static constexpr int kRecipeContainer = 8;  // event boards only
  static constexpr int kOven = 9;             // event boards only

  constexpr explicit ItemKind(int itemType) : type_(itemType) {}

  constexpr int Type() const { return type_; }

  constexpr bool IsOrdinary() const { return type_ == kOrdinary; }
  constexpr bool IsConsumable() const { return type_ == kConsumable; }
  constexpr bool IsChest() const { return type_ == kChest; }
  constexpr bool IsRecipeContainer() const { return type_ == kRecipeContainer; }
  constexpr bool IsOven() const { return type_ == kOven; }
  // The producer that costs energy and refills step by step. A fresh one made from ordinary
  // items starts small while the first producer task is open, and its empty stock can be
  // refilled for gems or a video.
  constexpr bool IsStepProducer() const { return type_ == kStepProducer; }
  // Drops an item into the nearest free slot on a tap, with a stock that refills by time.
  constexpr bool IsProducer() const {
    return type_ == kStepProducer || type_ == kWholeProducer || type_ == kCobwebProducer || type_ == kFreeProducer;
  }
  // A tapped drop costs one energy: every type but chests and free producers.
  constexpr bool CostsEnergy() const { return type_ != kChest && type_ != kFreeProducer; }
  // Each recharge period adds one stack, up to the full stock.
  constexpr bool RefillsStepByStep() const { return type_ == kStepProducer || type_ == kFreeProducer; }
  // The whole stock comes back at once once it is empty.
  constexpr bool RefilledWhole() const { return type_ == kWholeProducer || type_ == kCobwebProducer; }
  // The items it drops arrive cobwebbed.
  constexpr bool DropsCobwebbed() const { return type_ == kCobwebProducer; }
  // Opens on a timer before it drops (chests, ovens).
  constexpr bool IsTimed() const { return type_ == kChest || type_ == kOven; }
  // Has a stock of drops for taps: producers and chests.
  constexpr bool Drops() const { return IsProducer() || IsChest(); }
  // The merge-chain list shows its drop table: every dropper but the step producer of type 2,
  // whose drops are the chain's own.
  constexpr bool ListsDrops() const { return Drops() && !IsStepProducer(); }
  // The marks of a stock to drop: the chest mark on all but step producers and consumables,
  // the energy mark on those whose drops cost energy.
  constexpr bool ShowsChestCanDrop() const { return type_ != kStepProducer && type_ != kConsumable; }
  constexpr bool ShowsCanDrop() const { return CostsEnergy(); }
  // The information bar sells these with the producer's sell button.
  constexpr bool UsesProducerSellButton() const { return IsProducer() && CostsEnergy(); }

  friend constexpr bool operator==(ItemKind, ItemKind) = default;

 private:
  int type_;
};

}  // namespace lumidell
