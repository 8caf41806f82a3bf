#pragma once
// The cloud back-end on this machine: the server's store opened on a file of the data folder, so
// log-in, upload and restore work without a server. A sign-in hashes the password many times on
// purpose, so it runs on a thread of its own and the game keeps drawing meanwhile; node reads and
// writes are quick and end at their first poll. A sign-in given up (its time-out, the player
// leaving) does not wait for its thread: the thread finishes into a result nobody reads, and the
// back-end waits for such threads only when it goes.

#include <memory>
#include <thread>
#include <vector>

#include "core/services/cloud_backend.h"

namespace lumidell {

namespace store {
class ICloudStore;
}

class EmbeddedCloudBackend final : public ICloudBackend {
 public:
  // The store must outlive the back-end (a running sign-in thread holds it).
  explicit EmbeddedCloudBackend(store::ICloudStore& store) : store_(store) {}
  ~EmbeddedCloudBackend() override;
  EmbeddedCloudBackend(const EmbeddedCloudBackend&) = delete;
  EmbeddedCloudBackend& operator=(const EmbeddedCloudBackend&) = delete;

  std::unique_ptr<ICloudCall> SignIn(const std::string& name, const std::string& password) override;
  std::unique_ptr<ICloudCall> SignOut(const CloudSession& session) override;
  std::unique_ptr<ICloudCall> CheckSession(const CloudSession& session) override;
  std::unique_ptr<ICloudCall> ReadNode(const CloudSession& session, const std::string& userId) override;
  std::unique_ptr<ICloudCall> WriteNode(const CloudSession& session, const std::string& userId,
                                        const std::string& json) override;

  struct SignInState;

 private:
  struct Worker {
    std::shared_ptr<SignInState> state;
    std::thread thread;
  };
  store::ICloudStore& store_;
  std::vector<Worker> workers_;
};

}  // namespace lumidell
