#pragma once
// The pop-and-fly icon that makes payments and task deliveries visible: the icon pops up where
// it was placed, drifts a little way to a resting point, then hands over to a flyer (a pooled
// object with DropItemFly) that waits a moment and flies to the target, calling back on landing.
//
//   GameObject* icon = pool.Spawn(resources.pfItemDoneTask, parent);
//   icon->SetPosition(from);
//   icon->GetComponent<ItemDoneTaskController>()->SetUpData("Coin", goCoin, onLanded, {-0.7f, 0.7f},
//                                                           {-0.7f, 0.7f});
//
// The icon and the flyer go back to the pool by themselves; the caller does nothing more. Each
// set-up starts one flight of its own, and any number run at once.
//
// Timings: 0.75 s of drift, 0.2 to 1.0 s of real time before take-off, the flight (half a second
// of game time) and 0.05 s after touch-down; then the callback runs, once. The target is read
// when the flyer takes off, so a target that moved meanwhile is reached where it is now; one
// destroyed meanwhile is flown to where it was last seen. Whatever the flight misses (no
// target ever seen, no flyer template, pool or catalogue) it ends where the icon rests, still
// calling back once, so a caller counting landings always gets them all. A callback never runs
// inside SetUpData. Only when the flight's own objects go (the scene is unloaded, the scene's
// flyers are swept back into the pool) does it end without a call: its caller went with them.
//
// Scatter ranges are in scene units (board/drop_item_fly.h): 1 is 100 canvas units.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/app/icon_sprite.h"
#include "core/tools/template.h"
#include "platform/engine/component.h"
#include "platform/engine/geometry.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

namespace platform {
class GameObject;
class Image;
}  // namespace platform

class ResourceHelper;

class ItemDoneTaskController final : public platform::Component {
 public:
  using Callback = std::function<void()>;
  using Range = std::pair<float, float>;  // min, max, both included

  // Kind words: these item ids name a currency and show its counter icon; any other text is an
  // item id shown by its catalogue icon (a coin reward "20_4_1" included).
  static constexpr const char* kCoin = "Coin";
  static constexpr const char* kGem = "Gem";
  static constexpr const char* kEnergy = "Energy";
  static constexpr const char* kEXP = "EXP";

  // The picture of the icon; the template sets it (else the first image on the object or below).
  platform::WeakRef<platform::Image> image;

  // Flies with the generic flyer. With ajustSpawnPos it rests up to 1.5 units left and up of
  // where it was placed (x in [-1.5, 0], y in [0, 1.5]), else where it was placed.
  void SetUpData(const std::string& ItemID, platform::WeakRef<platform::GameObject> FunitureTarget, Callback callback,
                 bool ajustSpawnPos);
  // Rests at x in RanX and y in RanY units from where it was placed, and flies with the flyer of
  // its kind word (the coin, gem, energy or EXP flyer; the generic one for item ids).
  void SetUpData(const std::string& ItemID, platform::WeakRef<platform::GameObject> FunitureTarget, Callback callback,
                 Range RanX, Range RanY);

 protected:
  void Awake() override;

 private:
  struct Flight;

  void Fly(const std::string& ItemID, platform::WeakRef<platform::GameObject> target, Callback callback,
           platform::Vec2 scatter, TemplateRef flyer);
  void Rested(const std::shared_ptr<Flight>& flight);
  IconSprite IconOf(const std::string& ItemID, const ResourceHelper* catalogue) const;
  platform::GameObject* FlyerParent() const;
};

}  // namespace lumidell
