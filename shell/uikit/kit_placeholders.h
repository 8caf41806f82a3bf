/*
 * Gives layouts types to name: two final components that add nothing to platform::Component, a
 * controller base with a notification hook, and a plain class outside the component tree. The
 * controller's constants are event names in a form that fits Notify's p_event_path. Nothing here
 * calls Notify or keeps listeners, so a name has no effect by itself.
 */
#pragma once
// Classes of the UI kit that scenes may carry and that have no behaviour: kept so that every
// piece a layout names exists.

#include <any>
#include <string>
#include <vector>

#include "platform/base/result.h"
#include "platform/engine/component.h"

namespace lumidell::shell {

// A different type from platform::CanvasScaler, which is the one CanvasDynamicAdjust looks up: an
// object carrying only this class gets no width or height match.
class CanvasScalerRuntime final : public platform::Component {};

// Holds no material and overrides no hook, so it adds no effect to its object; being final, it
// cannot be given one by deriving.
class ChangeMaterial final : public platform::Component {};

// A component base with a notification hook and a list of event names. Nothing derives from it.
class BaseController : public platform::Component {
 public:
  // Not implemented: every call answers an error.
  virtual platform::Status Notify(const std::string& p_event_path, const std::any& p_target,
                                  const std::vector<std::any>& p_data);

  // The text of a constant is what identifies an event, case included. `==` between two const
  // char* compares addresses, so compare through std::string or std::string_view, as p_event_path
  // allows. The literals live as long as the program, so a kept pointer stays valid. As constexpr
  // static members they are implicitly inline and need no definition in a .cpp file.
  static constexpr const char* Room_OnOpenRoom = "Room_OnOpenRoom";
  static constexpr const char* Room_OnOpenRoomByGold = "Room_OnOpenRoomByGold";
  static constexpr const char* Room_OnUpDateData = "Room_OnUpDateData";
  static constexpr const char* Room_OnRefreshUI = "Room_OnRefreshUI";
  static constexpr const char* Room_OnReCheckLockState = "Room_OnReCheckLockState";
  static constexpr const char* Room_OnSellingProduct = "Room_OnSellingProduct";
  static constexpr const char* Room_OnReLoadStock = "Room_OnReLoadStock";
  static constexpr const char* Room_OnReLoadStockByClick = "Room_OnReLoadStockByClick";
  static constexpr const char* Room_OnUpgradeLevel = "Room_OnUpgradeLevel";
  static constexpr const char* Room_OnOpenWorkerAssignment = "Room_OnOpenWorkerAssignment";
  static constexpr const char* Room_OnOpenGuardAssignment = "Room_OnOpenGuardAssignment";
  static constexpr const char* Room_OnWatchAdsToReduce30Min = "Room_OnWatchAdsToReduce30Min";
  static constexpr const char* Room_OnOpenRoomAfterIncident = "Room_OnOpenRoomAfterIncident";
  static constexpr const char* Room_OnAssignWorker = "Room_OnAssignWorker";
  static constexpr const char* Room_OnUnAssignWorker = "Room_OnUnAssignWorker";
  static constexpr const char* Room_OnUnAssignWorkerIndirect = "Room_OnUnAssignWorkerIndirect";
  static constexpr const char* Room_OnSpawnTip = "Room_OnSpawnTip";
  static constexpr const char* Room_OnTipClick = "Room_OnTipClick";
  // The spelling is part of the event's text: changing it here alone would stop it from equalling
  // a string written this way elsewhere.
  static constexpr const char* Room_RecieveFlyingHeart = "Room_RecieveFlyingHeart";
  static constexpr const char* Room_OnBtnEmotionClick = "Room_OnBtnEmotionClick";
  static constexpr const char* Room_OnFinishFever = "Room_OnFinishFever";
  static constexpr const char* Room_SetSadWorker = "Room_SetSadWorker";
  static constexpr const char* UnLockAssignmentWorkerTutorial = "UnLockAssignmentWorkerTutorial";
  static constexpr const char* WorkerAssignment_OnOpenWorkerList = "WorkerAssignment_OnOpenWorkerList";
  static constexpr const char* WorkerAssignment_OpenWorkerDetail = "WorkerAssignment_OpenWorkerDetail";
  static constexpr const char* WorkerAssignment_OnAssigWorker = "WorkerAssignment_OnAssigWorker";
  static constexpr const char* WorkerAssignment_OnRemoveWorkerClick = "WorkerAssignment_OnRemoveWorkerClick";
  static constexpr const char* WorkerAssignment_OnEvictWorkerClick = "WorkerAssignment_OnEvictWorkerClick";
  // A separate event from the one above, whose text is a prefix of this one: compare whole
  // strings, since a prefix test would take both for the same.
  static constexpr const char* WorkerAssignment_OnEvictWorkerClick2 = "WorkerAssignment_OnEvictWorkerClick2";
  static constexpr const char* GuardAssignment_OpenGuardDetail = "GuardAssignment_OpenGuardDetail";
  static constexpr const char* GuardAssignment_OnAssigGuard = "GuardAssignment_OnAssigGuard";
  static constexpr const char* GuardAssignment_OnRemoveGuardClick = "GuardAssignment_OnRemoveGuardClick";
  static constexpr const char* GuardAssignment_OnEvictGuardClick = "GuardAssignment_OnEvictGuardClick";
  static constexpr const char* GuardAssignment_OnLevelUpGuard = "GuardAssignment_OnLevelUpGuard";
  static constexpr const char* GuardAssignment_OnEvictGuardClick2 = "GuardAssignment_OnEvictGuardClick2";
  static constexpr const char* Room_OnAssignGuard = "Room_OnAssignGuard";
  static constexpr const char* Room_OnUnAssignGuard = "Room_OnUnAssignGuard";
  static constexpr const char* Room_OnUnAssignGuardIndirect = "Room_OnUnAssignGuardIndirect";
  static constexpr const char* Room_OnSpawnCustomer = "Room_OnSpawnCustomer";
  static constexpr const char* Room_OnCustomerOutOfTime = "Room_OnCustomerOutOfTime";
  static constexpr const char* Incident_Start = "Incident_Start";
  static constexpr const char* Incident_Tap = "Incident_Tap";
  // Name and text differ here: the text has no underscores, so a string copied from the constant's
  // name would not equal it.
  static constexpr const char* ReSet_Room_Profit_Text = "ReSetRoomProfitText";
  static constexpr const char* LockBtnUpgrade = "LockBtnUpgrade";
  static constexpr const char* Check_Room_Lock_State = "Check_Room_Lock_State";
  static constexpr const char* Merge_Select_Worker = "Merge_Select_Worker";
  static constexpr const char* Merge_Select_Guard = "Merge_Select_Guard";
  // The text again drops the underscores of the name.
  static constexpr const char* Add_Guard_Exp = "AddGuardExp";
};

}  // namespace lumidell::shell

namespace lumidell::AssemblyCSharp {

// Has no base, so it cannot stand where a platform::Component is expected.
class EmptyClass {};

}  // namespace lumidell::AssemblyCSharp
