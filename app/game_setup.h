#pragma once
// The game's own start on the app's world: its scenes, the kept managers and the services they
// run on. Called once from App::Init, after the world is made.

#include "platform/base/result.h"

namespace lumidell::app {

class App;

// Registers the game's scenes and queues the first one, unless the run asked for a particular
// scene (--scene) or only checks the content. The game is saved when the app stops.
platform::Status RegisterGame(App& app);

}  // namespace lumidell::app
