#pragma once
// The event texts of a run as the cloud manager gives them: the remote value in test mode, else
// the text packaged under "Event/". A name is "EV" + the event id + one of the six endings
// ("EV1_Task_Data"); anything else is not found.

#include <functional>

#include "events/event_data/event_ports.h"

namespace lumidell {

class CloudServiceController;

class CloudEventTexts final : public IEventTexts {
 public:
  // `cloud` answers the cloud manager of the moment (null while there is none).
  explicit CloudEventTexts(std::function<CloudServiceController*()> cloud) : cloud_(std::move(cloud)) {}
  platform::Result<std::string> GetEventText(std::string_view name) override;

 private:
  std::function<CloudServiceController*()> cloud_;
};

}  // namespace lumidell
