/*
 * Runs the icon's pop, its drift to a resting point and the hand-over to a pooled flyer. Both
 * SetUpData forms choose a scatter and a flyer template and pass them to Fly, which starts the
 * tweens; the end of the drift calls Rested, which swaps the icon for the flyer and schedules the
 * take-off. The state of a run lives in one shared Flight held by the callbacks, so it lasts as
 * long as some step still needs it. Every branch that gives up early while its objects exist goes
 * through Land, which is what keeps the count of callbacks right.
 */
#include "decoration/item_done_task_controller.h"

#include <utility>

#include "board/drop_item_fly.h"
#include "core/app/resource_helper.h"
#include "core/tools/smart_pool.h"
#include "decoration/ports/flyer_layer.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/image.h"

namespace lumidell {
namespace {

using platform::GameObject;
using platform::Log;
using platform::Vec2;
using platform::Vec3;

// Must stay longer than the pop, which takes 0.3 + 0.15 = 0.45 s. The end of the drift sends the
// icon back to the pool, and a shorter drift would leave the pop scaling an icon that is no longer
// in use.
constexpr double kDriftSeconds = 0.75;
constexpr float kTakeOffMin = 0.2f;
constexpr float kTakeOffMax = 1.0f;

// Without a random source every draw takes its lower end, so a flight still runs the same way.
float Draw(platform::IRandom* random, float lo, float hi) { return random ? random->Range(lo, hi) : lo; }

}  // namespace

// What one flight carries from its set-up to its landing; the widget itself keeps nothing, so a
// copy taken from the pool again starts clean.
struct ItemDoneTaskController::Flight {
  std::string itemID;
  platform::WeakRef<GameObject> target;
  TemplateRef flyer;
  Callback callback;
  // Meaningful only once seen is true; Rested checks that before it takes a flyer.
  Vec3 lastSeen;
  bool seen = false;

  // Remembers where the target is while it is there; a destroyed one is never read.
  void Look() {
    if (const GameObject* at = target.get()) {
      lastSeen = at->position();
      seen = true;
    }
  }
  // The callback is moved out and cleared before it runs, so a second Land does nothing, even one
  // made from inside the callback. An empty callback is accepted.
  void Land() {
    Callback call = std::move(callback);
    callback = nullptr;
    if (call) call();
  }
};

// An image set by the template wins; the search also covers inactive children.
void ItemDoneTaskController::Awake() {
  if (!image) image = gameObject().GetComponentInChildren<platform::Image>(true);
}

void ItemDoneTaskController::SetUpData(const std::string& ItemID, platform::WeakRef<GameObject> FunitureTarget,
                                       Callback callback, bool ajustSpawnPos) {
  platform::IRandom* random = world().services().Get<platform::IRandom>();
  Vec2 scatter;
  // Without a random source the adjusted icon rests at -1.5 and 0, straight to the left. Without
  // ajustSpawnPos nothing is drawn from the source at all.
  if (ajustSpawnPos) {
    scatter.x = Draw(random, -1.5f, 0.0f);
    scatter.y = Draw(random, 0.0f, 1.5f);
  }
  const ResourceHelper* catalogue = ResourceHelper::Instance(world());
  Fly(ItemID, std::move(FunitureTarget), std::move(callback), scatter, catalogue ? catalogue->pfFlyItem : nullptr);
}

void ItemDoneTaskController::SetUpData(const std::string& ItemID, platform::WeakRef<GameObject> FunitureTarget,
                                       Callback callback, Range RanX, Range RanY) {
  platform::IRandom* random = world().services().Get<platform::IRandom>();
  // The braces fix the order of the draws, x before y, so a seeded source repeats the same
  // scatter.
  const Vec2 scatter{Draw(random, RanX.first, RanX.second), Draw(random, RanY.first, RanY.second)};
  TemplateRef flyer;
  if (const ResourceHelper* catalogue = ResourceHelper::Instance(world())) {
    if (ItemID == kCoin) {
      flyer = catalogue->pfFlyGamePlayCoin;
    } else if (ItemID == kGem) {
      flyer = catalogue->pfFlyGamePlayGem;
    } else if (ItemID == kEnergy) {
      flyer = catalogue->pfFlyGamePlayEnergy;
    } else if (ItemID == kEXP) {
      flyer = catalogue->pfFlyGamePlayEXP;
    } else {
      flyer = catalogue->pfFlyItem;
    }
  }
  Fly(ItemID, std::move(FunitureTarget), std::move(callback), scatter, std::move(flyer));
}

// Kind words are compared whole and before the catalogue lookup, so they never reach
// GetIconSprite. Without a catalogue the result is an empty sprite.
IconSprite ItemDoneTaskController::IconOf(const std::string& ItemID, const ResourceHelper* catalogue) const {
  if (!catalogue) return {};
  if (ItemID == kCoin) return catalogue->IconCoin;
  if (ItemID == kGem) return catalogue->IconGem;
  if (ItemID == kEnergy) return catalogue->IconEnergy;
  if (ItemID == kEXP) return catalogue->IconEXP;
  return catalogue->GetIconSprite(ItemID);
}

void ItemDoneTaskController::Fly(const std::string& ItemID, platform::WeakRef<GameObject> target, Callback callback,
                                 Vec2 scatter, TemplateRef flyer) {
  auto flight = std::make_shared<Flight>();
  flight->itemID = ItemID;
  flight->target = std::move(target);
  flight->flyer = std::move(flyer);
  flight->callback = std::move(callback);
  // Looks once right away, so a target destroyed during the drift still leaves a place to fly to.
  flight->Look();

  const ResourceHelper* catalogue = ResourceHelper::Instance(world());
  if (!catalogue) Log::Warning("ItemDoneTaskController: no resource catalogue; " + ItemID + " pops without a picture");
  if (platform::Image* picture = image.get()) {
    IconOf(ItemID, catalogue).ShowIn(*picture);
    // Has to follow ShowIn, since the native size comes from the picture just set.
    picture->SetNativeSize();
  }

  GameObject& icon = gameObject();
  const Vec3 rest = icon.position() + Vec3{scatter.x * fly_space::kCanvasUnitsPerSceneUnit,
                                           scatter.y * fly_space::kCanvasUnitsPerSceneUnit, 0.0};
  // The widget may be destroyed before the drift ends. The weak reference then makes the step do
  // nothing, and the flight ends without a call.
  const platform::WeakRef<ItemDoneTaskController> self(*this);
  auto rested = [self, flight] {
    if (ItemDoneTaskController* widget = self.get()) widget->Rested(flight);
  };
  platform::TweenManager* tweens = platform::TweenManager::Of(world());
  if (!tweens) {
    Log::Error("ItemDoneTaskController: no tweens in this world; " + ItemID + " skips its pop");
    icon.SetPosition(rest);
    // Goes through Invoke even with no delay, because calling Rested directly could run the
    // callback inside SetUpData.
    world().Invoke(icon, 0.0, std::move(rested));
    return;
  }
  // The pop and the drift run side by side; the drift's end hands over to the flyer.
  icon.SetLocalScale({0.0, 0.0, 0.0});
  GameObject* popped = &icon;
  tweens->DOScale(icon, {1.2, 1.2, 1.0}, 0.3).OnComplete([tweens, popped] {
    tweens->DOScale(*popped, {1.0, 1.0, 1.0}, 0.15);
  });
  tweens->DOMove(icon, rest, kDriftSeconds)
      .SetEase(platform::Ease::OutQuint)
      .OnUpdate([flight] { flight->Look(); })
      .OnComplete(std::move(rested));
}

// The scene's flyer layer comes first, then the icon's own parent. An icon without a parent gives
// null, and Rested then lands the flight on the spot.
GameObject* ItemDoneTaskController::FlyerParent() const {
  if (auto* layer = world().parts().Get<IFlyerLayer>()) {
    if (GameObject* parent = layer->FlyerParent()) return parent;
  }
  return gameObject().parent();
}

void ItemDoneTaskController::Rested(const std::shared_ptr<Flight>& flight) {
  flight->Look();
  GameObject& icon = gameObject();
  platform::World& world = icon.world();
  // The position and the parent are read while the icon is still in place, before it goes back to
  // the pool below.
  const Vec3 at = icon.position();

  auto* pool = hollern::tools::SmartPool::Instance(world);
  GameObject* parent = FlyerParent();
  GameObject* flyer = nullptr;
  if (!flight->seen) {
    Log::Warning("ItemDoneTaskController: " + flight->itemID + " has no target to fly to; it lands where it rests");
  } else if (!pool || !flight->flyer || !parent) {
    Log::Warning("ItemDoneTaskController: no flyer for " + flight->itemID + "; it lands where it rests");
  } else {
    flyer = pool->Spawn(flight->flyer, *parent);
  }
  DropItemFly* fly = flyer ? flyer->GetComponent<DropItemFly>() : nullptr;
  if (flyer && !fly) {
    Log::Warning("ItemDoneTaskController: the flyer " + flyer->name() + " cannot fly; " + flight->itemID +
                 " lands where it rests");
    // A flyer that cannot fly is returned here, as no later step would do it.
    pool->Despawn(*flyer);
  }
  // The icon goes back before any callback runs. After this line only locals and the flight are
  // used, because the widget may already be serving another flight.
  hollern::tools::DespawnThroughPool(icon);
  if (!fly) {
    flight->Land();
    return;
  }

  flyer->SetPosition(at);
  const float delay = Draw(world.services().Get<platform::IRandom>(), kTakeOffMin, kTakeOffMax);
  const platform::WeakRef<DropItemFly> flying(*fly);
  auto takeOff = [flight, flying] {
    DropItemFly* flyerNow = flying.get();
    if (!flyerNow) return;
    // A last look at take-off catches a target that moved during the wait; if it is gone, lastSeen
    // keeps the earlier place.
    flight->Look();
    if (!flyerNow->gameObject().activeInHierarchy()) {
      flight->Land();  // switched off from outside: it cannot fly any more
      return;
    }
    flyerNow->DOMove(flight->lastSeen.x, flight->lastSeen.y, 1.0f, [flight] { flight->Land(); });
  };
  // Real time, and dropped with the flyer should the flyer be swept back into the pool.
  if (platform::TweenManager* tweens = platform::TweenManager::Of(world)) {
    tweens->DelayedCall(delay, std::move(takeOff), true).SetTarget(*flyer).OnUpdate([flight] { flight->Look(); });
  } else {
    // Without tweens nobody watches the target during the wait, so one destroyed in that time is
    // flown to where it was when the icon came to rest.
    world.Invoke(*flyer, delay, std::move(takeOff), true);
  }
}

}  // namespace lumidell
