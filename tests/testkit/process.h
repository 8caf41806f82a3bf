#pragma once
// Runs a program, to its end or in the background, and collects what it printed, for
// end-to-end tests.

#include <sys/types.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lumidell::testkit {

struct ProcessResult {
  int exitCode = -1;   // -1 when it did not exit normally
  std::string output;  // stdout and stderr together
};

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& extraEnv = {});

// A program left running while the test talks to it (a server). A process still running when the
// object goes is killed, so a failed test leaves nothing behind.
class BackgroundProcess {
 public:
  BackgroundProcess(const std::string& program, const std::vector<std::string>& args);
  ~BackgroundProcess();
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // stdout and stderr together, so far.
  std::string Output() const;
  // Waits until the output holds `text`; false when the time runs out or the program ends first.
  bool WaitForOutput(const std::string& text, std::chrono::milliseconds timeout);
  // Sends `signal` and waits for the end; the exit code, or -1 when it did not exit normally or
  // did not end in time (it is then killed).
  int Stop(int signal, std::chrono::milliseconds timeout);

 private:
  pid_t pid_ = -1;
  int outputFd_ = -1;
  mutable std::mutex mutex_;
  std::string output_;
  bool outputClosed_ = false;
  std::thread reader_;
};

}  // namespace lumidell::testkit
