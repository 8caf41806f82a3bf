#pragma once
// The room of the home scene "GamePlay": the room view behind the board and the display. The
// scene's builder calls this once; the board and the display add themselves beside it.

namespace lumidell {
class IFileStorage;
namespace platform {
class IAssetSource;
class Scene;
}  // namespace platform
}  // namespace lumidell

namespace lumidell::app {

void BuildHomeRoom(platform::Scene& scene, const platform::IAssetSource& packaged, IFileStorage& storage);

}  // namespace lumidell::app
