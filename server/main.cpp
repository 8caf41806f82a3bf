// lumidell-server: the game's own back-end. See options.h for the command line.

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/base/log.h"
#include "server/http_server.h"
#include "server/options.h"
#include "store/sqlite_store.h"

namespace {

using namespace lumidell;

// The database's file name inside the data folder. Each command opens this same file, so codes and
// campaigns added from the command line land in the store that Serve reads.
constexpr const char* kStoreFileName = "lumidell-server.db";

// Reads the media files and stores the campaign; the media are named after the campaign, so
// the games' caches never mix two campaigns' files.
int AddCampaign(const server::ServerCommand& command, store::SqliteStore& db) {
  store::Campaign campaign{command.campaignId, "", command.campaignLink, 0, {}};
  for (std::size_t i = 0; i < command.campaignMedia.size(); ++i) {
    const auto& [kind, file] = command.campaignMedia[i];
    std::ifstream in(file, std::ios::binary);
    std::string bytes;
    if (in) {
      // The buffer is one byte larger than the limit, so a file that is too large ends up at limit
      // + 1 bytes and stays distinguishable from one exactly at the limit, without being read
      // whole.
      bytes.resize(store::kMaxCampaignMediumBytes + 1);
      in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      bytes.resize(static_cast<std::size_t>(in.gcount()));
    }
    // A file shorter than the buffer sets both the fail and the end-of-file bits, which is the
    // normal case here. Failure without end-of-file means the file did not open or the read broke
    // off.
    if (!in && !in.eof()) {
      std::fprintf(stderr, "lumidell-server: cannot read %s\n", file.c_str());
      return 1;
    }
    const bool video = kind == store::kMediumVideoLandscape || kind == store::kMediumVideoVertical;
    // The number in the name is the medium's position on the command line, not its kind: campaign
    // garden with 1=icon.png 7=wide.webp gives garden-1.png and garden-2.webp. The extension
    // follows from the kind; the source file's own extension is ignored.
    campaign.media.push_back(store::CampaignMedium{
        kind, command.campaignId + "-" + std::to_string(i + 1) + (video ? ".webp" : ".png"), std::move(bytes)});
  }
  if (auto status = db.AddCampaign(campaign); !status) {
    std::fprintf(stderr, "lumidell-server: %s\n", status.message().c_str());
    return 1;
  }
  std::printf("campaign %s stored with %zu medium(s)\n", campaign.id.c_str(), campaign.media.size());
  return 0;
}

// Binds first, so that a port in use is reported before the signal thread exists, then serves on
// the calling thread. The log line shows the port that Bind returned, which matters when port 0
// was asked for.
int Serve(const server::ServerCommand& command, store::SqliteStore& db, const store::IUtcClock& clock) {
  server::HttpServer http(db, db, clock, server::ServerLimits{}, command.dataDir, &db);
  auto port = http.Bind(command.host, command.port);
  if (!port) {
    std::fprintf(stderr, "lumidell-server: %s\n", port.message().c_str());
    return 1;
  }
  std::atomic<bool> done{false};
  // SIGTERM and SIGINT are blocked in every thread and taken here, so a signal never interrupts
  // a request or a database write half-way.
  std::thread signals([&] {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    const timespec wait{0, 100'000'000};
    // The 100 ms timeout lets this thread look at done regularly. Without it, a Run that returned
    // with no signal sent would leave the join below waiting forever.
    while (!done) {
      const int signal = sigtimedwait(&set, nullptr, &wait);
      if (signal == SIGTERM || signal == SIGINT) {
        platform::Log::Info(std::string("lumidell-server stopping on ") + (signal == SIGTERM ? "SIGTERM" : "SIGINT"));
        http.Stop();
        return;
      }
    }
  });
  platform::Log::Info("lumidell-server listening on " + command.host + ":" + std::to_string(*port) + ", data in " +
                      command.dataDir);
  http.Run();
  // Must come before the join, because it is what ends the signal loop when no signal arrived.
  done = true;
  signals.join();
  platform::Log::Info("lumidell-server stopped");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  // New threads inherit the mask of the thread that creates them, so this has to run before any
  // thread is started.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  // Writing to a connection the client has closed then fails with an error instead of ending the
  // process.
  signal(SIGPIPE, SIG_IGN);

  auto command = server::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!command) {
    std::fprintf(stderr, "lumidell-server: %s\n%s", command.message().c_str(), server::UsageText());
    return 2;
  }
  // Answered before the folder is touched, since a help request may come without --data.
  if (command->kind == server::ServerCommand::Kind::Help) {
    std::fputs(server::UsageText(), stdout);
    return 0;
  }

  // The store holds password hashes and live token digests: only this user may read it.
  umask(077);
  std::error_code ec;
  // The error code keeps this call from throwing. It is not read, because the folder check that
  // follows decides, whether the folder was there before or could not be made.
  std::filesystem::create_directories(command->dataDir, ec);
  if (!std::filesystem::is_directory(command->dataDir)) {
    std::fprintf(stderr, "lumidell-server: cannot use the data folder %s\n", command->dataDir.c_str());
    return 1;
  }
  store::SystemUtcClock clock;
  auto db = store::SqliteStore::Open(std::filesystem::path(command->dataDir) / kStoreFileName, clock);
  if (!db) {
    std::fprintf(stderr, "lumidell-server: %s\n", db.message().c_str());
    return 1;
  }

  if (command->kind == server::ServerCommand::Kind::AddGiftCode) {
    if (auto status = (*db)->AddGiftCode(command->giftCode, command->gifts); !status) {
      std::fprintf(stderr, "lumidell-server: %s\n", status.message().c_str());
      return 1;
    }
    std::printf("gift code %s added with %zu gift(s)\n", command->giftCode.c_str(), command->gifts.size());
    return 0;
  }
  if (command->kind == server::ServerCommand::Kind::AddCampaign) return AddCampaign(*command, **db);
  return Serve(*command, **db, clock);
}
