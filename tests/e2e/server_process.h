#pragma once
// lumidell-server started on a free loopback port for one end-to-end test, its output kept, and
// stopped with SIGTERM when the test ends.

#include <chrono>
#include <csignal>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "tests/testkit/process.h"

namespace lumidell::e2e {

class ServerProcess {
 public:
  explicit ServerProcess(const std::string& dataDir)
      : process_(std::make_unique<testkit::BackgroundProcess>(
            LUMIDELL_SERVER_EXE, std::vector<std::string>{"--data", dataDir, "--port", "0"})) {
    if (!process_->WaitForOutput(", data in ", std::chrono::seconds(30))) return;
    std::smatch match;
    const std::string output = process_->Output();
    if (std::regex_search(output, match, std::regex("listening on 127\\.0\\.0\\.1:([0-9]+)"))) {
      url_ = "http://127.0.0.1:" + std::string(match[1]);
    }
  }
  ~ServerProcess() { (void)Stop(); }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Empty when the server did not start.
  const std::string& url() const { return url_; }
  std::string Output() const { return process_->Output(); }
  int Stop() { return process_->Stop(SIGTERM, std::chrono::seconds(10)); }

 private:
  std::unique_ptr<testkit::BackgroundProcess> process_;
  std::string url_;
};

}  // namespace lumidell::e2e
