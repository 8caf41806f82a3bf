#pragma once
// The event texts by name, answered by the cloud services' event getters (the remote value in
// test mode, else the text packaged under "Event/"): "EV1_Task_Data" is the task text of event 1.
// The season's texts likewise by their names ("SSEV100_Task_Data", "SSEV100_BPElements_Data"),
// and its packaged schedule "EventSeasonConfig".

#include <string>
#include <string_view>

#include "events/event_data/event_ports.h"

namespace lumidell {

class CloudServiceController;

class CloudEventTexts final : public IEventTexts {
 public:
  // `cloud` must outlive the texts.
  explicit CloudEventTexts(CloudServiceController& cloud) : cloud_(cloud) {}
  platform::Result<std::string> GetEventText(std::string_view name) override;

 private:
  CloudServiceController& cloud_;
};

}  // namespace lumidell
