#include "app/app.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "app/bot/bot_record.h"
#include "app/game_setup.h"
#include "core/data/save_file.h"
#include "core/services/database_controller.h"
#include "core/services/file_local_notifications.h"
#include "core/time/global_timer.h"
#include "platform/audio/basic_audio_backend.h"
#include "platform/audio/sdl_audio_backend.h"
#include "platform/audio/world_audio.h"
#include "platform/base/file_io.h"
#include "platform/base/log_file.h"
#include "platform/engine/main_loop.h"
#include "platform/tween/tween_manager.h"

#ifndef LUMIDELL_VERSION
#define LUMIDELL_VERSION "0.0.0"
#endif

namespace lumidell::app {

using platform::Log;

namespace {

std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

}  // namespace

App::App(Options options) : options_(std::move(options)) {}

App::~App() {
  worldAudio_.reset();
  tweens_.reset();
  world_.reset();
  game_.reset();
  audio_.reset();
  afterFrame.clear();
  atShutdown.clear();
  onFocusChanged.clear();
  onPauseChanged.clear();
  if (logSink_) Log::RemoveSink(logSink_.get());
}

platform::Status App::Init() {
  const auto stopped = [](const platform::Status& why) -> platform::Status {
    return platform::Error{why.message() +
                           ". The game stops and changes nothing; make the file readable or move it "
                           "away, then start again."};
  };
  auto folder = platform::ResolveDataFolder(options_.dataDir);
  if (!folder) return platform::Error{"cannot use the data folder: " + folder.message()};
  dataFolder_ = std::move(folder.value());

  auto sink = platform::OpenLogFile(*dataFolder_);
  if (sink) {
    logSink_ = std::move(sink.value());
    Log::AddSink(logSink_.get());
  } else {
    Log::Warning("No log file: " + sink.message());
  }
  Log::Info(std::string("Lumidell ") + LUMIDELL_VERSION + " starting, data folder " + dataFolder_->root().string());
  seed_ = options_.seed.value_or(platform::DrawSeed());
  Log::Info("Random seed " + std::to_string(seed_) + " (--seed " + std::to_string(seed_) +
            " repeats this run on a data folder as it is now)");
  {
    // The save the run starts from goes into the streams: a later run on the same folder with the
    // same seed must not hand out the ids of the items the earlier one made.
    std::uint64_t save = 0;
    if (auto bytes = platform::ReadFileBytes(dataFolder_->root() / SaveFile::kFileName, platform::FinalLink::Refuse)) {
      save = Fnv1a(*bytes);
    }
    platform::SeededRandom root(seed_ ^ save);
    for (platform::SeededRandom* stream : {&random_, &rulesRandom_, &idRandom_, &networkRandom_}) {
      *stream = platform::SeededRandom(root.NextUInt64());
    }
  }

  auto store = platform::OpenAssetStore(options_.resourcesDir);
  if (!store) return platform::Error{"cannot find the game's resources: " + store.message()};
  assets_ = std::make_unique<platform::AssetStore>(std::move(store.value()));

  // A file of the data folder that cannot be read stops the start before anything is written.
  preferences_ = std::make_unique<platform::Preferences>(*dataFolder_);
  if (!preferences_->loadStatus()) return stopped(preferences_->loadStatus());
  guids_ = std::make_unique<platform::RandomGuidSource>(idRandom_);
  device_ = std::make_unique<platform::DeviceInfo>(*dataFolder_, *guids_, LUMIDELL_VERSION);
  if (!device_->loadStatus()) return stopped(device_->loadStatus());
  // Every file written whole (atomically) may have left a temporary when a run was killed.
  platform::RemoveStaleTemporaries(
      dataFolder_->root(), {std::string(SaveFile::kFileName), platform::Preferences::kFileName,
                            platform::DeviceInfo::kIdFileName, FileLocalNotifications::kFileName,
                            bot::BotRecord::kFileName, DatabaseController::kProfilePicFile, "data.dat.replaced.tmp"});

  if (options_.headless) {
    // The machine's time and its distance from UTC, unless the run names its own start.
    double start = options_.startTime.value_or(calendar_.SecondsSince2000Now());
    double utcOffset = options_.startTime ? 0.0 : start - platform::SecondsSince2000(calendar_.UtcNow());
    if (options_.bot) {
      auto record = bot::LoadBotRecord(dataFolder_->root());
      if (!record) return stopped(record.error());
      botRecord_ = std::move(record.value());
      // Never before where the last run stopped. The bot's device keeps UTC as its local time: no
      // daylight saving to skip or repeat an hour.
      start = std::max(botRecord_->Clock, start);
      utcOffset = 0.0;
    }
    // A stepped run's calendar moves with its frames when the run is to repeat (a start time) or
    // the bot plays; otherwise, as the machine's clock did, with real time (a script's log-in
    // waits for a server in real time while its frames race ahead).
    const bool withFrames = stepped() && (options_.bot || options_.startTime);
    const platform::IMonotonicClock& frames = withFrames ? static_cast<const platform::IMonotonicClock&>(steppedClock_)
                                                         : static_cast<const platform::IMonotonicClock&>(clock_);
    runClock_ = std::make_unique<RunCalendarClock>(frames, start, utcOffset);
    calendarWithFrames_ = withFrames;
    if (options_.startTime) {
      const platform::CalendarTime t = runClock_->LocalNow();
      char text[40];
      std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                    t.second);
      Log::Info(std::string("The device clock starts at ") + text);
    }
  }

  world_ = stepped() ? std::make_unique<platform::World>(steppedClock_) : std::make_unique<platform::World>(clock_);
  auto& services = world_->services();
  services.Set<platform::DataFolder>(&*dataFolder_);
  services.Set<platform::IAssetSource>(assets_.get());
  services.Set<platform::IPreferences>(preferences_.get());
  services.Set<platform::IDeviceInfo>(device_.get());
  if (runClock_) {
    services.Set<platform::ICalendarClock>(runClock_.get());
  } else {
    services.Set<platform::ICalendarClock>(&calendar_);
  }
  services.Set<platform::IRandom>(&random_);
  services.Set<platform::IGuidSource>(guids_.get());
  services.Set<platform::IRunControl>(this);

  tweens_ = std::make_unique<platform::TweenManager>(*world_);
  if (options_.headless) {
    audio_ = std::make_unique<platform::BasicAudioBackend>();
  } else {
    audio_ = std::make_unique<platform::SdlAudioBackend>(*assets_);
  }
  worldAudio_ = std::make_unique<platform::WorldAudio>(*world_, *audio_);
  return RegisterGame(*this);
}

bool App::Advance(double seconds) {
  if (!runClock_ || !world_) return false;
  if (!calendarWithFrames_) {
    // The calendar follows real time while the frames race ahead of it: the player puts the
    // phone away where the game's clock has got to, so the pause's re-sync to the device clock
    // does not take the game back in time.
    if (GlobalTimer* timer = GlobalTimer::Instance(*world_)) {
      const double lead = timer->UnixTimeStampNow - runClock_->Seconds();
      if (lead > 0) runClock_->Jump(lead);
    }
  }
  NotifyPause(true);
  JumpDeviceClock(*world_, *runClock_, seconds);
  NotifyPause(false);
  return true;
}

int App::Run() {
  // The bot's device draws fewer frames a second: its gestures wait for the same animations in
  // fewer frames, and every timer of the game still reads the time that passed.
  const double step = options_.bot ? kBotFrameSeconds : 1.0 / 60.0;
  platform::MainLoop loop = stepped() ? platform::MainLoop(*world_, steppedClock_, step) : platform::MainLoop(*world_);
  const platform::IMonotonicClock& clock = world_->time().clock();
  const double start = clock.Now();
  long frames = 0;
  while (!quitRequested()) {
    if (options_.frames && frames >= *options_.frames) break;
    if (options_.seconds && clock.Now() - start >= *options_.seconds) break;
    loop.RunFrame();
    ++frames;
    bool goOn = true;
    for (auto& hook : afterFrame) goOn = hook() && goOn;
    if (!goOn) break;
  }
  for (auto& hook : atShutdown) hook();
  if (exitCode_.load() == 0) {
    auto saved = preferences_->Save();
    if (!saved && saved.error().kind != platform::ErrorKind::NotDurable) {
      Log::Error("Could not save the preferences: " + saved.message());
    }
  }
  std::ostringstream summary;
  summary << "Lumidell stopping after " << frames << " frames";
  Log::Info(summary.str());
  return exitCode_.load();
}

}  // namespace lumidell::app
