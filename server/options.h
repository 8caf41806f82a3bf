#pragma once
// The command line of lumidell-server:
//   lumidell-server --data DIR [--port N] [--host ADDRESS]
//   lumidell-server --data DIR gift-code add CODE ID=AMOUNT...
//   lumidell-server --data DIR campaign add ID LINK KIND=FILE...

#include <string>
#include <utility>
#include <vector>

#include "platform/base/result.h"
#include "store/log_server_store.h"

namespace lumidell::server {

inline constexpr int kDefaultPort = 8420;

struct ServerCommand {
  enum class Kind { Serve, AddGiftCode, AddCampaign, Help };
  Kind kind = Kind::Serve;
  std::string dataDir;
  std::string host = "127.0.0.1";
  int port = kDefaultPort;  // 0 picks a free port
  std::string giftCode;
  std::vector<store::Gift> gifts;
  // campaign add: the id, the link and each medium's kind with the file it is read from.
  std::string campaignId;
  std::string campaignLink;
  std::vector<std::pair<std::string, std::string>> campaignMedia;
};

platform::Result<ServerCommand> ParseCommandLine(const std::vector<std::string>& args);

const char* UsageText();

}  // namespace lumidell::server
