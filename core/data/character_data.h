#pragma once
// The characters of the game as the content sets them: an id, what unlocks it and its picture.

#include <string>
#include <string_view>
#include <vector>

#include "core/app/icon_sprite.h"
#include "core/data/key_value.h"

namespace lumidell {

struct CharacterData {
  std::string ID;
  KeyValue UnlockCondition;
  IconSprite Icon;
};

struct CharacterDatadefault {
  std::vector<CharacterData> CharacterDatas;

  // The picture of the first character with that id; null when none.
  const IconSprite* GetIcon(std::string_view ID) const;
};

}  // namespace lumidell
