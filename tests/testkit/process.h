#pragma once
// Runs a program to its end and collects what it printed, for end-to-end tests.

#include <string>
#include <vector>

namespace lumidell::testkit {

struct ProcessResult {
  int exitCode = -1;   // -1 when it did not exit normally
  std::string output;  // stdout and stderr together
};

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& extraEnv = {});

}  // namespace lumidell::testkit
