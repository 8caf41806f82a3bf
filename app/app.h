#pragma once
// The running game: the services of this machine (data folder, log file, preferences, packaged
// assets, device, clocks, randomness), the World they are registered on, and the frame loop.
// Every random choice of a run comes from one seed (--seed, else drawn and logged): each part
// that draws (the game's rules, its looks, new ids, the network probe) has its own
// stream made from it, so a part that draws more or fewer times does not change what the others
// get.
// Modules of the app (presentation, the game's own start-up) plug in through hooks so this file
// stays the same as they grow.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/bot/bot_record.h"
#include "app/options.h"
#include "app/run_calendar.h"
#include "platform/base/asset_store.h"
#include "platform/base/clock.h"
#include "platform/base/data_folder.h"
#include "platform/base/device_info.h"
#include "platform/base/guid.h"
#include "platform/base/log.h"
#include "platform/base/preferences.h"
#include "platform/base/random.h"
#include "platform/base/result.h"
#include "platform/engine/run_control.h"
#include "platform/engine/world.h"

namespace lumidell::platform {
class IAudioBackend;
class TweenManager;
class WorldAudio;
}  // namespace lumidell::platform

namespace lumidell::app {

class App final : public platform::IRunControl {
 public:
  // The frame of a --bot run, in game seconds.
  static constexpr double kBotFrameSeconds = 1.0 / 15.0;

  explicit App(Options options);
  ~App() override;
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Opens the data folder and the log, loads the preferences, finds the resources and makes the
  // World. Nothing runs yet.
  platform::Status Init();
  // Runs frames until --seconds or --frames is reached or a quit is requested. Returns the
  // process exit code. A script played headless runs on a clock stepped 1/60 s a frame without
  // sleeping, so its waits (and --seconds) count game time.
  int Run();

  // Safe from a signal handler.
  void RequestQuit() { quit_.store(true); }
  bool quitRequested() const { return quit_.load(); }
  // The game found it must not go on (a file of the data folder it cannot read): the run ends
  // after this frame with `exitCode`, and with a code other than 0 nothing is saved at the end.
  void StopRun(int exitCode) override {
    exitCode_.store(exitCode);
    RequestQuit();
  }

  const Options& options() const { return options_; }
  platform::World& world() { return *world_; }
  const platform::DataFolder& dataFolder() const { return *dataFolder_; }
  platform::IAssetSource& assets() { return *assets_; }
  const std::filesystem::path& resourcesFolder() const { return assets_->folder(); }
  platform::IPreferences& preferences() { return *preferences_; }
  // Headless: the device calendar, which a script's `advance` and the bot's waits move; null
  // with a window (the machine's clock).
  RunCalendarClock* runClock() { return runClock_.get(); }
  // With --bot: what the bot kept from its last run; null otherwise.
  bot::BotRecord* botRecord() { return botRecord_ ? &*botRecord_ : nullptr; }
  // The seed of this run and the streams made from it.
  std::uint64_t seed() const { return seed_; }
  platform::IRandom& rulesRandom() { return rulesRandom_; }
  platform::IRandom& networkRandom() { return networkRandom_; }
  // The device clock jumps `seconds` ahead as for a player who put the game away and comes back
  // (the pause and the return are signalled as the phone would, then the game clock catches up);
  // false when the run has no calendar of its own to move.
  bool Advance(double seconds);

  // Called once per frame after the world's frame (for example: present the window, check
  // whether a screenshot was asked for). Returning false ends the run.
  std::vector<std::function<bool()>> afterFrame;
  // Called after the last frame, before the world goes.
  std::vector<std::function<void()>> atShutdown;
  // Takes the game's composition root (GameStart and what it runs on): see the destructor for
  // when it goes.
  void KeepGame(std::shared_ptr<void> root) { game_ = std::move(root); }
  // The window gained (true) or lost (false) the focus; it was minimised (true) or restored.
  std::vector<std::function<void(bool)>> onFocusChanged;
  std::vector<std::function<void(bool)>> onPauseChanged;
  void NotifyFocus(bool hasFocus) {
    for (auto& hook : onFocusChanged) hook(hasFocus);
  }
  void NotifyPause(bool paused) {
    for (auto& hook : onPauseChanged) hook(paused);
  }

 private:
  Options options_;
  std::atomic<bool> quit_{false};
  std::atomic<int> exitCode_{0};
  platform::SteadyClock clock_;
  // A script played headless moves the world's time in whole frames instead of waiting for it.
  platform::ManualClock steppedClock_;
  bool stepped() const { return (options_.play.has_value() || options_.bot) && options_.headless; }
  platform::SystemCalendarClock calendar_;
  std::unique_ptr<RunCalendarClock> runClock_;
  bool calendarWithFrames_ = false;  // the run's calendar moves with the stepped frames
  std::optional<bot::BotRecord> botRecord_;
  std::uint64_t seed_ = 0;
  platform::SeededRandom random_{0};  // the world's: looks (flights, scatter of rewards)
  platform::SeededRandom rulesRandom_{0};
  platform::SeededRandom idRandom_{0};
  platform::SeededRandom networkRandom_{0};
  std::unique_ptr<platform::RandomGuidSource> guids_;
  std::optional<platform::DataFolder> dataFolder_;
  std::unique_ptr<platform::FileLogSink> logSink_;
  std::unique_ptr<platform::Preferences> preferences_;
  std::unique_ptr<platform::AssetStore> assets_;
  std::unique_ptr<platform::DeviceInfo> device_;
  std::unique_ptr<platform::World> world_;
  std::unique_ptr<platform::TweenManager> tweens_;
  std::unique_ptr<platform::IAudioBackend> audio_;
  std::unique_ptr<platform::WorldAudio> worldAudio_;
  std::shared_ptr<void> game_;
  // ~App takes these down in this order, whatever their order above: the world's audio and
  // tweens, the World (its managers hold references into the game), the game's composition root,
  // the audio device, the hooks, then the log file; the machine's services last.
};

}  // namespace lumidell::app
