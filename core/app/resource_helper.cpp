/*
 * Answers lookups for shared game resources by trying sources in a fixed order and falling back
 * when none has the entry. Awake loads the packaged icon table and fills the icon fields the scene
 * left empty; Start then reads the task flags from the services. Bundles and the entered event are
 * asked for anew on each lookup, so a bundle that finishes loading later is used without any
 * notice to this class.
 */
#include "core/app/resource_helper.h"

#include <algorithm>

#include "core/data/item_id.h"
#include "core/ports/asset_bundles.h"
#include "platform/base/asset_store.h"
#include "platform/base/log.h"
#include "platform/engine/world.h"

namespace lumidell {
namespace {

using platform::Log;

// The icon table's entry of `id` into `field`, unless the scene has set the field.
void DefaultIcon(IconSprite& field, const std::optional<IconTable>& table, const char* id) {
  // An empty name marks a field as unset, so a picture chosen by the scene wins. Without a table
  // the field stays empty.
  if (!field.name.empty() || !table) return;
  if (auto icon = table->Find(id)) field = *icon;
}

}  // namespace

void ResourceHelper::Awake() {
  Singleton::Awake();
  if (const auto* assets = world().services().Get<platform::IAssetSource>()) {
    if (auto table = IconTable::Load(*assets)) {
      // On failure icons_ stays empty, and IconBundle then has only the loaded bundle to offer.
      icons_ = std::move(table.value());
    } else {
      Log::Warning("ResourceHelper: " + table.message() + "; item pictures show the question mark");
    }
  }
  DefaultIcon(QuestionMask, icons_, "QuestionMask");
  DefaultIcon(IconCoin, icons_, "Coin");
  DefaultIcon(IconGem, icons_, "Gem");
  DefaultIcon(IconEnergy, icons_, "Energy");
  DefaultIcon(IconEXP, icons_, "EXP");
  // The question mark is the answer of last resort, so it must show something.
  if (QuestionMask.name.empty()) QuestionMask = IconSprite{"icon_QuestionMask", std::nullopt, "\xE2\x9D\x93"};
}

void ResourceHelper::Start() {
  // Without the service the flags keep the values they have. With it, each flag is overwritten by
  // the service's answer, including one that SetDoneTaskFlag raised before Start.
  if (!services_.isDoneTask) return;
  IsDoneTask0_1_12 = services_.isDoneTask("0_1_12");
  IsDoneTask0_1_4 = services_.isDoneTask("0_1_4");
  IsDoneTask0_1_9 = services_.isDoneTask("0_1_9");
  IsDoneTask0_1_8 = services_.isDoneTask("0_1_8");
  IsDoneTask0_1_16 = services_.isDoneTask("0_1_16");
  IsDoneTask1_5_1 = services_.isDoneTask("1_5_1");
}

// Flags are only raised here, never cleared, so repeating a call for the same task is harmless.
void ResourceHelper::SetDoneTaskFlag(std::string_view TaskID) {
  if (TaskID == "0_1_4") IsDoneTask0_1_4 = true;
  if (TaskID == "0_1_8") IsDoneTask0_1_8 = true;
  if (TaskID == "0_1_9") IsDoneTask0_1_9 = true;
  if (TaskID == "0_1_12") IsDoneTask0_1_12 = true;
  if (TaskID == "0_1_16") IsDoneTask0_1_16 = true;
  if (TaskID == "1_5_1") IsDoneTask1_5_1 = true;
}

const IAssetBundle* ResourceHelper::LoadedBundle(std::string_view name) const {
  return services_.bundles ? services_.bundles->GetLoadedBundle(name) : nullptr;
}

// Picks one source instead of merging two: once "iconitem" is loaded, a name it lacks is not
// looked up in the icon table. The table's address points into icons_, so it is valid only as long
// as this object, and GetIconSprite compares it to tell which source answered.
const IAssetBundle* ResourceHelper::IconBundle() const {
  if (const IAssetBundle* bundle = LoadedBundle(kIconBundle)) return bundle;
  return icons_ ? &*icons_ : nullptr;
}

std::optional<int> ResourceHelper::EnteredEvent() const {
  return services_.enteredEventID ? services_.enteredEventID() : std::nullopt;
}

IconSprite ResourceHelper::GetIconSprite(const std::string& ID) const {
  // Bundles are asked for the prefixed name, "icon_Coin" for the ID "Coin", while IconTable::Find
  // takes the bare ID.
  const std::string name = IconTable::kSpritePrefix + ID;
  if (const IAssetBundle* icons = IconBundle()) {
    if (auto sprite = icons->LoadSprite(name)) {
      // A packed picture keeps the icon table's tint for the tile behind it.
      if (icons_ && icons != &*icons_) {
        if (auto entry = icons_->Find(ID)) sprite->tint = entry->tint;
      }
      return *sprite;
    }
  }
  const std::optional<int> event = EnteredEvent();
  // No event entered ends the search here, so the season bundle is not consulted for icons even if
  // it is loaded. GetPfAnimatedItem differs: it searches that bundle with or without an event.
  if (!event) return QuestionMask;
  if (const IAssetBundle* season = LoadedBundle(kSeasonEventBundle)) {
    if (auto sprite = season->LoadSprite(name)) return *sprite;
  }
  // The bundle name is the prefix and the number without padding: event 7 reads from "event7".
  if (const IAssetBundle* own = LoadedBundle(kEventBundlePrefix + std::to_string(*event))) {
    if (auto sprite = own->LoadSprite(name)) return *sprite;
  }
  return QuestionMask;
}

TemplateRef ResourceHelper::GetPfAnimatedItem(const std::string& ID) const {
  if (const IAssetBundle* icons = IconBundle()) {
    if (TemplateRef found = icons->LoadTemplate(ID)) return found;
  }
  if (const IAssetBundle* season = LoadedBundle(kSeasonEventBundle)) {
    if (TemplateRef found = season->LoadTemplate(ID)) return found;
  }
  if (const std::optional<int> event = EnteredEvent()) {
    if (const IAssetBundle* own = LoadedBundle(kEventBundlePrefix + std::to_string(*event))) {
      // The last source's answer is returned as it is, so a miss here is also null.
      return own->LoadTemplate(ID);
    }
  }
  return nullptr;
}

std::optional<IconSprite> ResourceHelper::GetHotFixSprite(std::string_view ID) const {
  // The match is exact and on the stored name, with no "icon_" prefix added. With duplicates the
  // earliest entry wins, and the caller gets a copy.
  auto it = std::find_if(HotFix.begin(), HotFix.end(), [&](const IconSprite& s) { return s.name == ID; });
  if (it == HotFix.end()) return std::nullopt;
  return *it;
}

bool ResourceHelper::CanEffectItemHightLightBlue(std::string_view ID) const {
  return std::find(EffectItemHightLightBlue.begin(), EffectItemHightLightBlue.end(), ID) !=
         EffectItemHightLightBlue.end();
}

std::optional<int> ResourceHelper::AmountAtLevel(const std::vector<int>& table, int level) {
  // Levels count from 1: in a table of three, level 3 reads index 2, while 0 and 4 answer nullopt.
  // The size is cast to int so that the comparison stays signed.
  if (level < 1 || level > static_cast<int>(table.size())) return std::nullopt;
  return table[static_cast<std::size_t>(level - 1)];
}

std::optional<int> ResourceHelper::GetItemAmount(std::string_view itemID) const {
  const std::optional<ItemIdParts> id = ParseItemId(itemID);
  if (!id) return std::nullopt;
  // The amounts come from the member tables, so values set by the scene take effect here. Chain 20
  // at level 2 pays GoldItem[1]. The three EXP chains share one table, and a new paying chain
  // needs its own case or it answers nullopt.
  switch (id->chain) {
    case rules::kCoinChain: return AmountAtLevel(GoldItem, id->level);
    case rules::kEnergyChain: return AmountAtLevel(EnergyItem, id->level);
    case rules::kTimeSkipChain: return AmountAtLevel(TimeSipItem, id->level);
    case rules::kGemChain: return AmountAtLevel(GemItem, id->level);
    case rules::kExpChain:
    case rules::kEventExpChains[0]:
    case rules::kEventExpChains[1]: return AmountAtLevel(ExpItem, id->level);
    default: return std::nullopt;
  }
}

TemplateRef ResourceHelper::PackagedTemplate(const std::string& path) const {
  // The source is looked up on each call and nothing is cached; with no source plugged in, every
  // tutorial getter below answers null.
  const auto* source = world().services().Get<ITemplateSource>();
  return source ? source->Load(path) : nullptr;
}

TemplateRef ResourceHelper::GetConversationStory() const { return PackagedTemplate("Tutorials/ConversationStory"); }
TemplateRef ResourceHelper::GetConversationStoryEvent() const {
  return PackagedTemplate("Tutorials/Event/ConversationStoryEvent");
}
TemplateRef ResourceHelper::GetTutorialCoreLoop() const { return PackagedTemplate("Tutorials/TutCoreLoop"); }
TemplateRef ResourceHelper::GetTutorialCoreLoopEvent() const {
  return PackagedTemplate("Tutorials/Event/TutCoreLoopEvent");
}
TemplateRef ResourceHelper::GetSimpleTutorialCanvas() const {
  return PackagedTemplate("Tutorials/SimpleTutorialCanvas");
}
// Index goes into the path unchecked and unpadded, 3 giving "Tutorials/MergeTutorial3", so a
// number without a template is noticed only through the result of the load.
TemplateRef ResourceHelper::GetMergeTutorialCanvas(int Index) const {
  return PackagedTemplate("Tutorials/MergeTutorial" + std::to_string(Index));
}
TemplateRef ResourceHelper::GetMergeTutorialEventCanvas(int Index) const {
  return PackagedTemplate("Tutorials/Event/MergeTutorialEvent" + std::to_string(Index));
}
TemplateRef ResourceHelper::GetMergeTutorialEventHalloweenCanvas(int Index) const {
  return PackagedTemplate("Tutorials/SSEvent/Halloween/Tutorial" + std::to_string(Index));
}

}  // namespace lumidell
