#pragma once
// The limited-time event's kept data, brought by the home scene once a player is loaded: one
// EventDataManager per World (a copy brought by a later visit home goes by itself), reading the
// event texts through the cloud services' event getters.

#include <memory>

namespace lumidell {
class CloudEventTexts;
class ITaskTracking;
class ITranslations;
namespace platform {
class IGuidSource;
class IRandom;
class World;
}  // namespace platform
}  // namespace lumidell

namespace lumidell::app {

// What the manager is made with that must outlive it; the composition root keeps it.
struct EventDataParts {
  EventDataParts();
  ~EventDataParts();
  std::unique_ptr<CloudEventTexts> texts;
};

// Makes the manager unless the World keeps one already, or the data, the clock or the cloud
// services are missing (logged).
void KeepEventData(platform::World& world, EventDataParts& parts, ITaskTracking& tracking, platform::IRandom& random,
                   platform::IGuidSource& guids, const ITranslations& translations);

}  // namespace lumidell::app
