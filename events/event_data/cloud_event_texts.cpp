#include "events/event_data/cloud_event_texts.h"

#include <charconv>
#include <string>

#include "core/services/cloud_service_controller.h"

namespace lumidell {

platform::Result<std::string> CloudEventTexts::GetEventText(std::string_view name) {
  auto missing = [&] {
    return platform::Error{"no event text " + std::string(name), platform::ErrorKind::NotFound};
  };
  if (name.substr(0, 2) != "EV") return missing();
  const char* begin = name.data() + 2;
  const char* end = name.data() + name.size();
  int id = 0;
  const auto [rest, error] = std::from_chars(begin, end, id);
  if (error != std::errc{} || rest == begin || id <= 0) return missing();
  const std::string_view ending(rest, static_cast<std::size_t>(end - rest));
  CloudServiceController* cloud = cloud_ ? cloud_() : nullptr;
  if (!cloud) return platform::Error{"no cloud services to read " + std::string(name) + " from"};
  if (ending == "_Item_Data") return cloud->GetEventItemDataDefault(id);
  if (ending == "_Item_Type_8_Data") return cloud->GetEventItemType8Config(id);
  if (ending == "_Task_Data") return cloud->GetEventTaskData(id);
  if (ending == "_Level_Data") return cloud->GetEventPlayerLevelData(id);
  if (ending == "_First_Board_Data") return cloud->GetFirstBoardDataDefault(id);
  if (ending == "_First_Drop_Data") return cloud->GetEventFirstDropDataDefault(id);
  return missing();
}

}  // namespace lumidell
