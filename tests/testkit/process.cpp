/*
 * Starts child programs with posix_spawn and gathers their output through one pipe. RunProcess
 * reads that pipe on the calling thread until it closes and then collects the exit status.
 * BackgroundProcess reads it on a thread of its own, which shares the text and the closed flag
 * with the caller under a mutex. The process id belongs to the calling side alone and goes back to
 * -1 once the child is reaped.
 */
#include "tests/testkit/process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

extern char** environ;

namespace lumidell::testkit {

namespace {

// A started child whose standard output and error come through `outputFd`.
struct Spawned {
  // Stays -1 when the start failed; error then holds the reason and there is no descriptor to
  // close.
  pid_t pid = -1;
  int outputFd = -1;
  std::string error;
};

Spawned SpawnWithOutputPipe(const std::string& program, const std::vector<std::string>& args,
                            const std::vector<std::string>& extraEnv) {
  Spawned child;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    child.error = std::string("pipe failed: ") + std::strerror(errno);
    return child;
  }
  std::vector<std::string> argStrings{program};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers reach into argStrings, which must stay alive and unchanged until the spawn. The
  // list ends with a null, as the environment list below does.
  for (auto& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
  envStrings.insert(envStrings.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> envp;
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  pid_t pid = 0;
  // Takes program as a path, without a PATH search, and returns the error number itself instead of
  // setting errno.
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held this write end, read would never report the end of the output.
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    child.error = std::string("spawn failed: ") + std::strerror(spawned);
    return child;
  }
  child.pid = pid;
  child.outputFd = pipeFds[0];
  return child;
}

}  // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& extraEnv) {
  ProcessResult result;
  const Spawned child = SpawnWithOutputPipe(program, args, extraEnv);
  if (child.pid < 0) {
    result.output = child.error;
    return result;
  }
  const int outputFd = child.outputFd;
  const pid_t pid = child.pid;
  char buffer[4096];
  // The pipe is emptied before waiting: a child that filled it would block on its write and never
  // exit.
  for (;;) {
    const ssize_t n = read(outputFd, buffer, sizeof buffer);
    if (n > 0) {
      result.output.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(outputFd);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal keeps the default exit code of -1.
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

BackgroundProcess::BackgroundProcess(const std::string& program, const std::vector<std::string>& args) {
  Spawned child = SpawnWithOutputPipe(program, args, {});
  if (child.pid < 0) {
    output_ = child.error;
    return;
  }
  pid_ = child.pid;
  outputFd_ = child.outputFd;
  // The lock is taken only to append, not during the blocking read, so callers can look at the
  // output while the child is silent.
  reader_ = std::thread([this] {
    char buffer[4096];
    for (;;) {
      const ssize_t n = read(outputFd_, buffer, sizeof buffer);
      if (n > 0) {
        std::lock_guard lock(mutex_);
        output_.append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        break;
      }
    }
    std::lock_guard lock(mutex_);
    // Set after the last append, so whoever sees the flag also has the full text.
    outputClosed_ = true;
  });
}

BackgroundProcess::~BackgroundProcess() {
  // Killing comes first so that the child's end of the pipe closes and the reader can finish; the
  // descriptor is closed only after the reader has stopped using it.
  if (pid_ > 0) (void)Stop(SIGKILL, std::chrono::seconds(10));
  if (reader_.joinable()) reader_.join();
  if (outputFd_ >= 0) close(outputFd_);
}

std::string BackgroundProcess::Output() const {
  std::lock_guard lock(mutex_);
  return output_;
}

bool BackgroundProcess::WaitForOutput(const std::string& text, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      // Looks at everything printed so far, before the closed flag and the deadline, so text in
      // the last output still counts and a zero timeout still searches once.
      if (output_.find(text) != std::string::npos) return true;
      if (outputClosed_) return false;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

int BackgroundProcess::Stop(int signal, std::chrono::milliseconds timeout) {
  // Also keeps kill from getting -1, which would signal every process the user may signal. A
  // second Stop ends here.
  if (pid_ <= 0) return -1;
  kill(pid_, signal);
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) break;
    if (done < 0 && errno != EINTR) {
      pid_ = -1;
      return -1;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      // SIGKILL cannot be caught or ignored, so the wait after it can block without a deadline.
      kill(pid_, SIGKILL);
      while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      pid_ = -1;
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  pid_ = -1;
  // After this join, Output holds all that the reader received.
  if (reader_.joinable()) reader_.join();
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace lumidell::testkit
