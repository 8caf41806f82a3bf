#include "core/time/global_timer.h"

#include <algorithm>
#include <exception>
#include <string>

#include "core/data/save_data.h"
#include "core/ports/server_time.h"
#include "core/time/tool_helper.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/weak_ref.h"
#include "platform/engine/world.h"

namespace lumidell {
namespace {

using platform::Log;

bool Contains(const std::vector<ITimer*>& list, const ITimer* it) {
  return std::find(list.begin(), list.end(), it) != list.end();
}

// A subscriber's failure must not stop the clock for everyone else.
template <class Call>
void Guarded(const char* what, Call call) {
  try {
    call();
  } catch (const std::exception& e) {
    Log::Error(std::string("GlobalTimer: a subscriber failed in ") + what + ": " + e.what());
  } catch (...) {
    Log::Error(std::string("GlobalTimer: a subscriber failed in ") + what);
  }
}

}  // namespace

GlobalTimer::GlobalTimer(const platform::ICalendarClock& deviceClock, IServerTime& serverTime)
    : deviceClock_(deviceClock), serverTime_(serverTime) {}

GlobalTimer::~GlobalTimer() {
  for (List* list : {&iTimers_, &iImmortalTimers_}) {
    for (ITimer* it : *list) {
      if (it) std::erase(it->clocks_, this);
    }
    list->clear();
  }
}

GlobalTimer* GlobalTimer::Instance(const platform::World& world) {
  return platform::KeptInstance<GlobalTimer, platform::KeepRule::FirstWins>::Of(world);
}

void GlobalTimer::Awake() {
  // A later copy (the first scene loaded again) is left alone and stays inert: nothing
  // subscribes to it.
  if (!instance_.Claim(*this)) return;
  if (gameObject().parent() == nullptr) world().DontDestroyOnLoad(gameObject());
}

void GlobalTimer::Start() {
  UnixTimeStampNow = ToolHelper::ConvertToUnixTimeNow(deviceClock_);
  StartCoroutine(UpDateTimer());
}

double GlobalTimer::GetUnixTimeStampNow(bool serverTime) const {
  return serverTime ? UnixServerTimeStampNow : UnixTimeStampNow;
}

platform::Routine GlobalTimer::UpDateTimer() {
  // One wait, made once: a pass allocates nothing.
  const platform::WaitForSecondsRealtime oneSecond{1.0};
  for (;;) {
    Pass();
    co_await oneSecond;
  }
}

void GlobalTimer::Pass() {
  UnixTimeStampNow += 1;
  UnixServerTimeStampNow += 1;
  Walk(iTimers_, true, [](ITimer& it) { Guarded("OnTick", [&] { it.OnTick(); }); });
  Walk(iImmortalTimers_, false, [](ITimer& it) { Guarded("OnTick", [&] { it.OnTick(); }); });
}

void GlobalTimer::OnAddTime(int Value) {
  Walk(iTimers_, true, [Value](ITimer& it) { Guarded("OnAddTime", [&] { it.OnAddTime(Value); }); });
}

// By position over the live list, its length read at every step, so subscribers added during
// the walk are reached. Removed subscribers leave an empty entry until the outermost walk ends,
// which keeps every position (also of an outer walk) pointing where it did.
template <class Call>
void GlobalTimer::Walk(List& list, bool ordinary, Call call) {
  ++walking_;
  const std::uint64_t generation = clearGeneration_;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (ITimer* it = list[i]) call(*it);
    if (ordinary && clearGeneration_ != generation) break;
  }
  if (--walking_ == 0) Compact();
}

void GlobalTimer::Compact() {
  std::erase(iTimers_, nullptr);
  std::erase(iImmortalTimers_, nullptr);
}

void GlobalTimer::Subscribe(List& list, ITimer& it) {
  if (Contains(list, &it)) return;
  list.push_back(&it);
  if (std::find(it.clocks_.begin(), it.clocks_.end(), this) == it.clocks_.end()) it.clocks_.push_back(this);
}

void GlobalTimer::Unsubscribe(List& list, ITimer& it) {
  auto found = std::find(list.begin(), list.end(), &it);
  if (found == list.end()) return;
  if (walking_ > 0) {
    *found = nullptr;
  } else {
    list.erase(found);
  }
  ReleaseIfUnlisted(it);
}

void GlobalTimer::ReleaseIfUnlisted(ITimer& it) {
  if (!Contains(iTimers_, &it) && !Contains(iImmortalTimers_, &it)) std::erase(it.clocks_, this);
}

void GlobalTimer::Forget(ITimer& it) {
  Unsubscribe(iTimers_, it);
  Unsubscribe(iImmortalTimers_, it);
  std::erase(it.clocks_, this);
}

void GlobalTimer::SubcribeITimer(ITimer& it) { Subscribe(iTimers_, it); }
void GlobalTimer::UnSubcribeITimer(ITimer& it) { Unsubscribe(iTimers_, it); }
void GlobalTimer::SubcribeImmortalTimer(ITimer& it) { Subscribe(iImmortalTimers_, it); }
void GlobalTimer::UnSubcribeImmortalTimer(ITimer& it) { Unsubscribe(iImmortalTimers_, it); }

void GlobalTimer::ClearTimers() {
  List cleared;
  cleared.swap(iTimers_);
  ++clearGeneration_;
  for (ITimer* it : cleared) {
    if (it) ReleaseIfUnlisted(*it);
  }
}

void GlobalTimer::GetGetServerUTCTime(std::function<void()> SuccessCallback, std::function<void()> FailCallback) {
  FirstCallServerTime = true;
  // The answer may come after this clock is gone; then it is dropped.
  platform::WeakRef<GlobalTimer> self(*this);
  serverTime_.GetServerUTCTime(
      [self, success = std::move(SuccessCallback)](std::int64_t milliseconds) {
        GlobalTimer* clock = self.get();
        if (!clock) return;
        clock->ServerTime = ToolHelper::UnixTimeStampSeverToDateTime(milliseconds);
        clock->UnixServerTimeStampNow = static_cast<double>(milliseconds / 1000);
        if (success) success();
      },
      std::move(FailCallback));
}

void GlobalTimer::OnApplicationFocus(bool /*hasFocus*/) { OnFocusOrPause(); }
void GlobalTimer::OnApplicationPause(bool /*paused*/) { OnFocusOrPause(); }

void GlobalTimer::OnFocusOrPause() {
  if (!FirstCallServerTime) return;
  GetGetServerUTCTime(nullptr, nullptr);
  // No passes run while the app is in the background, and a pass takes a little more than a
  // second: the device clock brings the stamp up to date.
  UnixTimeStampNow = ToolHelper::ConvertToUnixTimeNow(deviceClock_);
  if (IgnoreSaveData) return;
  if (!saveTarget_) {
    Log::Warning("GlobalTimer: no save target, the focus change was not saved");
    return;
  }
  (void)saveTarget_->SaveData(true);
}

}  // namespace lumidell
