#pragma once
// The season's clock in the game: the server time through the kept game clock's request (which
// also arms its re-sync and save at every focus or pause change), the device time through the
// device calendar the game clock follows. Without a game clock the server time cannot be had
// and the device time reads 0.

#include "events/event_data/event_ports.h"

namespace lumidell {

class GlobalTimer;

class GlobalSeasonClock final : public ISeasonClock {
 public:
  // `timer` (may be null) must outlive the clock, or be replaced before it goes.
  void Attach(GlobalTimer* timer) { timer_ = timer; }

  void RequestServerTime(std::function<void()> onSuccess, std::function<void()> onFail) override;
  std::int64_t ServerUtcNow() const override;
  std::int64_t DeviceUtcNow() const override;

 private:
  GlobalTimer* timer_ = nullptr;
};

}  // namespace lumidell
