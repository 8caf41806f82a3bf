#pragma once
// The pop-up that shows an item's merge chain: every level as a cell (levels the player has not
// made yet masked with a question mark, the opened item always plain), where the chain comes
// from, and what producers of types 3, 5 and 7 and chests drop. The event boards derive their
// panel from this one and override its two virtual operations (recipes, container slots).

#include <memory>
#include <string>
#include <vector>

#include "board/handle.h"
#include "core/data/item_data_base.h"
#include "core/data/key_value.h"
#include "core/tools/template.h"
#include "platform/engine/component.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

namespace platform {
class GameObject;
class Image;
class Text;
}  // namespace platform

class BoardController;
class InventoryItemController;
class ResourceHelper;

// One level of the chain: an icon with its label, and the arrow to the next level.
class ListItemInfoItemController final : public platform::Component {
 public:
  platform::WeakRef<platform::GameObject> goNext;

  void SetUpData(const std::string& iid, const std::string& index, bool ShowNext);
};

class ListItemInfoPanelController : public platform::Component {
 public:
  static constexpr const char* kQuestionMask = "QuestionMask";
  static constexpr int kCellsPerRow = 4;

  explicit ListItemInfoPanelController(BoardController& board);
  ~ListItemInfoPanelController() override;

  platform::WeakRef<platform::GameObject> TaskContent;
  platform::WeakRef<platform::GameObject> TaskContentType6;
  TemplateRef pfInfoItem;
  TemplateRef pfInfoItem1;
  std::vector<platform::WeakRef<ListItemInfoItemController>> itemInfoItemControllers;
  std::vector<platform::WeakRef<InventoryItemController>> itemInventoryItemControllers;
  std::vector<platform::WeakRef<platform::Image>> SourceIcons;
  std::vector<platform::WeakRef<platform::Text>> txtSourceNames;
  platform::WeakRef<platform::GameObject> goExtraSource;
  platform::WeakRef<platform::Text> txtItemName;
  bool ShowIDS = false;

  virtual void OnShow(const std::string& ID);
  // The accepted ids of a recipe container's slot: only event boards have them.
  virtual void ShowListSlotItremRequired(const std::string& IDItem, int slot);
  void OnHide();

  void SetUpData(const std::string& IDItem);
  // A chain without a row shows no sources (and logs why).
  void SetSource(const KeyValueMaxLevel* kv);
  void RemoveAllItemInfoItemControllers();

  BoardController* board() const { return board_.get(); }

 protected:
  // The definition of a shown id; the event panel also asks the running event.
  virtual std::shared_ptr<ItemDataBase> GetItemDataBase(const std::string& ID);
  // The ids accepted by one slot of a recipe container; none on the main board.
  virtual std::vector<std::string> SlotItemIDs(const std::string& IDItem, int slot);

 private:
  void ShowDropsPart(bool on);
  void RemoveDropCells();

  platform::WeakRef<BoardController> board_;
};

}  // namespace lumidell
