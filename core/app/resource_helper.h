#pragma once
// The catalogue through which a game scene reaches its shared resources: templates of flyers,
// pop-ups and item parts, item icons and animated item templates out of the loaded bundles, the
// packaged tutorial overlays, the per-level amount tables of the currency and time-skip items,
// the looks of locked things, and cached flags of a few main tasks. One per game scene
// (Singleton<ResourceHelper>), found by type, gone with its scene.
//
// Every lookup that finds nothing answers the documented fallback (the question-mark icon) or
// null/nullopt; none fails. Item pictures come from the bundle "iconitem" once the bundle
// manager has loaded it, and until then from the packaged icon table, which answers the same
// names.
//
// The scene may set any field. The reward tables start with their default amounts; the currency
// and question-mark icons that the scene leaves empty get the icon table's when the catalogue
// wakes.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/icon_sprite.h"
#include "core/app/icon_table.h"
#include "core/data/game_rules.h"
#include "core/tools/singleton.h"
#include "core/tools/template.h"
#include "platform/engine/weak_ref.h"
#include "platform/ui/graphic.h"

namespace lumidell {

class ILoadedBundles;
class IAssetBundle;

struct ResourceHelperServices {
  // The bundles the bundle manager has loaded; null while there is none.
  const ILoadedBundles* bundles = nullptr;
  // The EventID of the event the player entered last in this run; empty or nullopt: none yet.
  std::function<std::optional<int>()> enteredEventID;
  // Whether a main task is finished (the data controller's done tasks); empty: none is.
  std::function<bool(std::string_view TaskID)> isDoneTask;
};

class ResourceHelper final : public hollern::tools::Singleton<ResourceHelper> {
 public:
  static constexpr const char* kIconBundle = "iconitem";
  static constexpr const char* kSeasonEventBundle = "ss_event100";
  static constexpr const char* kEventBundlePrefix = "event";

  explicit ResourceHelper(ResourceHelperServices services = {}) : services_(std::move(services)) {}

  // --- amounts per level: an item's amount is the entry at its level - 1 ------------------
  std::vector<int> GoldItem{rules::kGoldItem.begin(), rules::kGoldItem.end()};
  std::vector<int> EnergyItem{rules::kEnergyItem.begin(), rules::kEnergyItem.end()};
  std::vector<int> GemItem{rules::kGemItem.begin(), rules::kGemItem.end()};
  std::vector<int> ExpItem{rules::kExpItem.begin(), rules::kExpItem.end()};
  std::vector<int> TimeSipItem{rules::kTimeSkipItem.begin(), rules::kTimeSkipItem.end()};

  // --- main tasks done, read when the catalogue starts and set as the tasks finish ---------
  bool IsDoneTask0_1_4 = false;
  bool IsDoneTask0_1_8 = false;
  bool IsDoneTask0_1_9 = false;
  bool IsDoneTask0_1_12 = false;
  bool IsDoneTask0_1_16 = false;
  bool IsDoneTask1_5_1 = false;

  // --- placed by the scene ---------------------------------------------------------------
  TemplateRef pfSocialLogin;
  TemplateRef pfLoginReward;
  std::vector<IconSprite> itemStaus;  // by ITEM_STATUS value
  IconSprite QuestionMask;
  TemplateRef pfInQueueItem;
  TemplateRef pfItemDoneTask;
  TemplateRef pfFlyItem;
  TemplateRef pfFlyGamePlayGem;
  TemplateRef pfFlyGamePlayEnergy;
  TemplateRef pfFlyGamePlayCoin;
  TemplateRef pfFlyGamePlayEXP;
  TemplateRef pfSubTypeController;
  TemplateRef pfItemSourceController;
  TemplateRef pfNewRoom;
  TemplateRef pfNewApartment;
  std::vector<std::string> EffectItemHightLightBlue;
  IconSprite IconCoin;
  IconSprite IconGem;
  IconSprite IconEnergy;
  IconSprite IconEXP;
  std::vector<IconSprite> HotFix;
  std::vector<TemplateRef> ItemsEffect;  // by ITEM_EFFECT value
  // The board of the scene on screen, set by the board when it is made.
  platform::WeakRef<platform::Component> BoardController;
  platform::UiMaterial GrayMaterial = platform::UiMaterial::Grey;
  platform::UiMaterial DefaultMaterial = platform::UiMaterial::Default;
  platform::UiMaterial GrayMaterial1 = platform::UiMaterial::Grey;  // cobwebbed items

  // --- lookups by id ---------------------------------------------------------------------
  // The picture "icon_" + ID: from "iconitem"; once an event has been entered, from
  // "ss_event100" and then from that event's bundle; else QuestionMask.
  IconSprite GetIconSprite(const std::string& ID) const;
  // The template named ID: from "iconitem", "ss_event100", then the entered event's bundle;
  // null when none holds it.
  TemplateRef GetPfAnimatedItem(const std::string& ID) const;
  // The first HotFix picture of that name; nullopt when none.
  std::optional<IconSprite> GetHotFixSprite(std::string_view ID) const;
  bool CanEffectItemHightLightBlue(std::string_view ID) const;

  // The amount of a table at an item level; nullopt for a level below 1 or beyond the table.
  static std::optional<int> AmountAtLevel(const std::vector<int>& table, int level);
  // What a currency, EXP or time-skip item pays or skips, by its id: chain 20 GoldItem,
  // 22 EnergyItem, 35 GemItem, 36 (and the event EXP chains 1023, 1123) ExpItem, 27 TimeSipItem,
  // at the id's level. nullopt for other chains, ids that are not three numbers, and levels the
  // table does not cover.
  std::optional<int> GetItemAmount(std::string_view itemID) const;

  // Sets the flag of that main task; other ids change nothing.
  void SetDoneTaskFlag(std::string_view TaskID);

  // --- packaged tutorial overlays (null when the path holds none) -------------------------
  TemplateRef GetConversationStory() const;
  TemplateRef GetConversationStoryEvent() const;
  TemplateRef GetTutorialCoreLoop() const;
  TemplateRef GetTutorialCoreLoopEvent() const;
  TemplateRef GetSimpleTutorialCanvas() const;
  TemplateRef GetMergeTutorialCanvas(int Index) const;
  TemplateRef GetMergeTutorialEventCanvas(int Index) const;
  TemplateRef GetMergeTutorialEventHalloweenCanvas(int Index) const;

 protected:
  void Awake() override;
  void Start() override;

 private:
  const IAssetBundle* LoadedBundle(std::string_view name) const;
  // "iconitem" when loaded, else the icon table; null when neither is there.
  const IAssetBundle* IconBundle() const;
  std::optional<int> EnteredEvent() const;
  TemplateRef PackagedTemplate(const std::string& path) const;

  ResourceHelperServices services_;
  std::optional<IconTable> icons_;
};

}  // namespace lumidell
