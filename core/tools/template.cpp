/*
 * Builds objects from templates and looks templates up by path.
 */
#include "core/tools/template.h"

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace lumidell {

platform::GameObject& Template::Instantiate(platform::World& world, platform::GameObject* parent,
                                            std::string name) const {
  platform::GameObject& made = parent ? parent->CreateChild(std::move(name)) : world.CreateGameObject(std::move(name));
  made.SetActive(false);
  // A template with an empty builder gives a bare active object.
  if (build_) build_(made);
  made.SetActive(true);
  return made;
}

TemplateRef TemplateLibrary::Load(std::string_view path) const {
  auto it = templates_.find(path);
  return it == templates_.end() ? nullptr : it->second;
}

std::vector<TemplateRef> TemplateLibrary::LoadAll(std::string_view folder) const {
  std::string prefix(folder);
  // The slash keeps folder "Tut" from matching "Tutorials/X"; an empty folder matches every path.
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  std::vector<TemplateRef> found;
  // Paths are sorted, so those sharing the prefix are adjacent and the walk ends at the first
  // mismatch.
  for (auto it = templates_.lower_bound(prefix); it != templates_.end() && it->first.starts_with(prefix); ++it) {
    if (it->second) found.push_back(it->second);
  }
  return found;
}

}  // namespace lumidell
