#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/options.h"
#include "app/play_script.h"
#include "app/presentation.h"
#include "platform/base/asset_store.h"
#include "platform/base/file_io.h"
#include "tools/content_check/content_check.h"

namespace {

lumidell::app::App* g_running = nullptr;  // only for the signal handler

void OnSignal(int) {
  if (g_running) g_running->RequestQuit();
}

// Without SA_RESTART a call the game is blocked in (a write to a console nobody reads) returns
// when the signal comes, so the quit is seen; std::signal would restart it and hang the quit.
void InstallQuitHandler() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace lumidell;
  std::vector<std::string> args(argv + 1, argv + argc);
  app::ParsedOptions parsed = app::ParseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "lumidell: %s\n\n%s", parsed.error.c_str(), app::UsageText().c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(app::UsageText().c_str(), stdout);
    return 0;
  }

  // Every file the game makes (the save, the preferences, the account store with its password
  // hashes and tokens, logs) is for this user alone.
  ::umask(077);

  if (parsed.options.checkContent) {
    auto store = platform::OpenAssetStore(parsed.options.resourcesDir);
    if (!store) return 1;
    const int problems = RunContentCheck(store->folder().string(), std::cout);
    return problems == 0 ? 0 : 1;
  }

  // The whole script is read before the game starts, so a mistake on any line costs no run.
  std::optional<app::PlayScript> script;
  if (parsed.options.play) {
    const std::string& file = *parsed.options.play;
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(file, sizeError);
    auto text = !sizeError && size > app::play::kMaxScriptBytes
                    ? platform::Result<std::string>(platform::Error{"it is larger than 1 MiB"})
                    : platform::ReadFileBytes(file);
    if (!text) {
      std::fprintf(stderr, "lumidell: cannot read the script %s: %s\n", file.c_str(), text.message().c_str());
      return 2;
    }
    auto parsedScript = app::ParsePlayScript(*text);
    if (!parsedScript) {
      std::fprintf(stderr, "lumidell: %s: %s\n", file.c_str(), parsedScript.message().c_str());
      return 2;
    }
    script = std::move(parsedScript.value());
  }

  app::App game(parsed.options);
  g_running = &game;
  InstallQuitHandler();
  if (auto ready = game.Init(); !ready) {
    platform::Log::Error(ready.message());
    g_running = nullptr;
    return 1;
  }
  // Declared after the game so it goes first: it unhooks itself from the world.
  auto presentation = app::StartPresentation(game, script ? &*script : nullptr);
  if (!presentation) {
    platform::Log::Error(presentation.message());
    g_running = nullptr;
    return 1;
  }
  int code = game.Run();
  // The game's own stop comes first; then a screenshot not saved (1) or a script that failed (3).
  if (const int shown = presentation.value()->exitCode(); code == 0) code = shown;
  g_running = nullptr;
  return code;
}
