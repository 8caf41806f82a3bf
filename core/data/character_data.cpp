/*
 * Finds a picture by linear search; the returned pointer aims into CharacterDatas and is good only
 * until that vector changes.
 */
#include "core/data/character_data.h"

#include <algorithm>

namespace lumidell {

const IconSprite* CharacterDatadefault::GetIcon(std::string_view ID) const {
  auto it =
      std::find_if(CharacterDatas.begin(), CharacterDatas.end(), [&](const CharacterData& d) { return d.ID == ID; });
  return it == CharacterDatas.end() ? nullptr : &it->Icon;
}

}  // namespace lumidell
