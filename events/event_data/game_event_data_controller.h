#pragma once
// The limited-time event: a run of 72 hours on the game clock with its own board, claimed at
// its end for the rewards of the level reached, then 48 hours of cool-down before the next run,
// which gems skip at a price falling with the time left.
//
// The run's state comes from the record and the clock alone (RunState), so a restart, a kill or
// a clock jump never leaves it in between.

#include <optional>
#include <string>
#include <vector>

#include "events/event_data/base_event_data_controller.h"

namespace lumidell {

class ITranslations;

enum class LimitedEventState {
  Cooldown,  // no run; the last claim was less than 48 hours ago
  Ready,     // no run; a new one may be chosen
  Running,   // a run with time left
  Over,      // a run whose 72 hours are up: claim (or Ok at level 1)
};
const char* ToString(LimitedEventState state);

// What the event button leads to.
enum class EventButtonAction { EnterEventScene, ShowPanel };

class GameEventDataController final : public BaseEventDataController {
 public:
  static constexpr double kCooldownSeconds = 172800;  // 48 h
  static constexpr int kFullSkipPrice = 100;
  static constexpr const char* kBubbleGateTask = "1_6_3";

  // `translations` gives the countdown's "txt_finish".
  GameEventDataController(EventDataServices services, const ITranslations& translations)
      : BaseEventDataController(services), translations_(translations) {}

  // The state of the run kept in `record` (null: none) with the last claim at `lastClaimStamp`.
  static LimitedEventState RunState(const GameDataEvent* record, double lastClaimStamp, double now);
  LimitedEventState State() const;
  // The gems a skip costs with `remaining` seconds of cool-down left: 100 at its start, one
  // less every 1728 s, 0 in the last 1728 s.
  static int SkipPrice(double remaining);

  // The event button: binds the saved run; a run with time left is prepared for its scene,
  // otherwise the event panel shows.
  EventButtonAction OnBtnPlayEventClick();
  // The home display's countdown ("71:59:59"; the translation of "txt_finish" once the time is
  // up, which also marks the run over; "" without a run).
  void OnTick() override;
  const std::string& CountdownText() const { return countdownText_; }

  // Double bubbles on this board only once task "1_6_3" of the current run is done; read from
  // the record, so it holds after a restart and a new run starts without them.
  bool GetIsTaskComplete(std::string_view str) const override;

  // --- the event panel ---------------------------------------------------------------------
  double CooldownRemaining() const;
  int GemSkipCost() const { return SkipPrice(CooldownRemaining()); }
  // Pays the price and ends the cool-down; false (nothing changes) outside the cool-down or
  // with too few gems. Saved with the next save.
  bool OnBtnSkipCooldownClick();
  // The row whose rewards the claim pays: that of `Level` - 1; null at level 1, without a run
  // that is over, or when the level table lacks the row.
  const PlayerLevelData* RewardData() const;
  // Ends a run that is over: pays the reward row once into the main record, ends the record,
  // starts the cool-down and saves with upload. Answers the rewards paid, for the display to
  // fly; a second press finds no run over and pays nothing. A missing row pays nothing (logged)
  // but the run still ends.
  std::vector<KeyValue> OnBtnClaimClick();
  // Ends a run that reached only level 1: no reward, no cool-down.
  bool OnBtnOkClick();

 private:
  void EndRun();

  const ITranslations& translations_;
  std::string countdownText_;
};

}  // namespace lumidell
