#pragma once
// Fills the scene's pool when the scene starts: one board item per slot (7 x 9) and five of each
// item effect, so play never waits on making objects.

#include <string_view>
#include <vector>

#include "core/data/game_rules.h"
#include "core/tools/template.h"
#include "platform/engine/component.h"

namespace lumidell::hollern::tools {

class InstantiteSpawPrefabs final : public platform::Component {
 public:
  static constexpr int kBoardItems = rules::kBoardCells;
  static constexpr int kEachEffect = 5;

  TemplateRef fpItem;
  std::vector<TemplateRef> fpItemEffect;

  // The pool's preload of every packaged template below `pathFolder`, `numberPreload` each.
  void PreloadResource(std::string_view pathFolder, int numberPreload);

 protected:
  void Start() override;
};

}  // namespace lumidell::hollern::tools
