#pragma once
// Where the reward flyers of a scene fly: the home scene's room view plugs itself into the
// world's parts as IFlyerLayer and answers a layer of its canvas drawn over the display, so
// flyers cross the room above the furniture and reach the counters over them. Where nothing is
// plugged (the event scenes), a flyer flies under the parent of the icon it takes over from.

namespace lumidell {

namespace platform {
class GameObject;
}

class IFlyerLayer {
 public:
  virtual ~IFlyerLayer() = default;
  // Null when the layer is not there just now.
  virtual platform::GameObject* FlyerParent() = 0;
};

}  // namespace lumidell
