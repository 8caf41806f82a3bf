#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/options.h"
#include "app/presentation.h"
#include "platform/base/asset_store.h"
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

  if (parsed.options.checkContent) {
    auto store = platform::OpenAssetStore(parsed.options.resourcesDir);
    if (!store) return 1;
    const int problems = RunContentCheck(store->folder().string(), std::cout);
    return problems == 0 ? 0 : 1;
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
  auto presentation = app::StartPresentation(game);
  if (!presentation) {
    platform::Log::Error(presentation.message());
    g_running = nullptr;
    return 1;
  }
  int code = game.Run();
  if (presentation.value()->exitCode() != 0) code = 1;  // the screenshot could not be saved
  g_running = nullptr;
  return code;
}
