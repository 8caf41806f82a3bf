#pragma once
// The pictures on show that did not come: an image meant to carry a picture (a slot named
// "Icon" or "Coin") that has none, which draws as a blank square, and any image showing the
// catalogue's question mark, its answer for an id it has no picture of. For the screenshot tests
// of every screen: a list of the objects' paths, empty when every picture is drawn. `intended`
// names the objects whose question mark is meant (the levels of a chain not reached yet).

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/ui/image.h"

namespace lumidell::testkit {

inline std::string PathOf(const platform::GameObject& go) {
  std::string path = go.name();
  for (const platform::GameObject* up = go.parent(); up; up = up->parent()) path = up->name() + "/" + path;
  return path;
}

inline std::vector<std::string> MissingPictures(const platform::World& world,
                                                const std::vector<std::string>& intended = {}) {
  static const std::string kQuestionMark = "\xE2\x9D\x93";
  std::vector<std::string> missing;
  for (const platform::Image* image : world.FindObjectsOfType<platform::Image>()) {
    if (!image->enabled()) continue;
    const platform::GameObject& go = image->gameObject();
    const bool slot = go.name() == "Icon" || go.name() == "Coin";
    const std::string path = PathOf(go);
    bool meant = false;
    for (const std::string& part : intended) meant = meant || path.find(part) != std::string::npos;
    if ((slot && !image->hasPicture()) || (image->emoji() == kQuestionMark && !meant)) missing.push_back(path);
  }
  return missing;
}

}  // namespace lumidell::testkit
