/*
 * Turns the name of an event text into the matching call on the cloud service. The schedule's name
 * is tried first, then the season prefix, then "EV" with a number that is passed on to the call.
 * Names that fit none of these give a NotFound error carrying the name.
 */
#include "events/event_data/cloud_event_texts.h"

#include "core/services/cloud_service_controller.h"

namespace lumidell {

platform::Result<std::string> CloudEventTexts::GetEventText(std::string_view name) {
  // "EV" + event number + one of the endings below.
  const auto unknown = [&] {
    return platform::Error{"no event text " + std::string(name), platform::ErrorKind::NotFound};
  };
  if (name == "EventSeasonConfig") return cloud_.GetText(name);
  if (name.starts_with("SSEV100_")) {
    // Drops the seven characters of "SSEV100" but keeps the underscore, so "SSEV100_Task_Data"
    // leaves "_Task_Data".
    const std::string_view ending = name.substr(7);
    if (ending == "_Item_Data") return cloud_.GetSSEventItemDataDefault();
    if (ending == "_Item_Type_8_Data") return cloud_.GetSSEventItemType8Config();
    if (ending == "_Task_Data") return cloud_.GetSSEventTaskData();
    if (ending == "_Level_Data") return cloud_.GetSSEventPlayerLevelData();
    if (ending == "_First_Board_Data") return cloud_.GetSSFirstBoardDataDefault();
    if (ending == "_First_Drop_Data") return cloud_.GetSSEventFirstDropDataDefault();
    if (ending == "_BPLevel_Data") return cloud_.GetBattlePassLevelsData();
    if (ending == "_BPElements_Data") return cloud_.GetBattlePassElementsData();
    return unknown();
  }
  if (!name.starts_with("EV")) return unknown();
  const auto cut = name.find('_');
  // A cut at 2 means no digits follow "EV", as in "EV_Task_Data", which would otherwise read as
  // event 0.
  if (cut == std::string_view::npos || cut == 2) return unknown();
  int EventID = 0;
  for (char c : name.substr(2, cut - 2)) {
    // The size is tested before the multiplication, so a long run of digits is refused before it
    // can overflow the int.
    if (c < '0' || c > '9' || EventID > 100000) return unknown();
    EventID = EventID * 10 + (c - '0');
  }
  const std::string_view ending = name.substr(cut);
  if (ending == "_Item_Data") return cloud_.GetEventItemDataDefault(EventID);
  if (ending == "_Item_Type_8_Data") return cloud_.GetEventItemType8Config(EventID);
  if (ending == "_Task_Data") return cloud_.GetEventTaskData(EventID);
  if (ending == "_Level_Data") return cloud_.GetEventPlayerLevelData(EventID);
  if (ending == "_First_Board_Data") return cloud_.GetFirstBoardDataDefault(EventID);
  if (ending == "_First_Drop_Data") return cloud_.GetEventFirstDropDataDefault(EventID);
  return unknown();
}

}  // namespace lumidell
