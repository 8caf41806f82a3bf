/*
 * Turns the argument list into one ServerCommand, or into an error whose text is ready to print. A
 * first pass takes the options and collects the remaining words in order, so options may stand
 * before, between or after the words of a command. The words then choose the command: none means
 * serving, otherwise the first two must name a known one. Nothing here opens a file or touches the
 * store.
 */
#include "server/options.h"

#include <charconv>

namespace lumidell::server {
namespace {

using platform::Error;

}  // namespace

const char* UsageText() {
  return "usage: lumidell-server --data DIR [--port N] [--host ADDRESS]\n"
         "       lumidell-server --data DIR gift-code add CODE ID=AMOUNT...\n"
         "       lumidell-server --data DIR campaign add ID LINK KIND=FILE...\n"
         "Serves sign-in, the cloud copy of saves and the log-server requests over HTTP, on\n"
         "127.0.0.1 unless --host names another address; --port 0 picks a free port.\n"
         "gift-code add stores a code that grants the gifts once per device, e.g.\n"
         "  lumidell-server --data DIR gift-code add WELCOME 35_4_1=20 20_4_1=100\n"
         "campaign add stores a cross-promotion campaign (again: replaces it, and the games download\n"
         "it anew): LINK is https:// or market://, KIND 1 icon, 4 or 5 picture (tall, wide; PNG\n"
         "files), 6 or 7 video (tall, wide; animated WebP files), e.g.\n"
         "  lumidell-server --data DIR campaign add garden https://example.org/garden 1=icon.png 7=wide.webp\n";
}

platform::Result<ServerCommand> ParseCommandLine(const std::vector<std::string>& args) {
  ServerCommand command;
  std::vector<std::string> words;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Help wins at once over everything to its right and skips the check for --data. An error
    // further left is still reported first.
    if (arg == "--help" || arg == "-h") {
      command.kind = ServerCommand::Kind::Help;
      return command;
    }
    if (arg == "--data" || arg == "--port" || arg == "--host") {
      if (i + 1 >= args.size()) return Error{arg + " needs a value"};
      // The next argument is taken as the value whatever it looks like, even if it starts with
      // dashes. A repeated option overwrites the earlier value.
      const std::string& value = args[++i];
      if (arg == "--data") {
        command.dataDir = value;
      } else if (arg == "--host") {
        command.host = value;
      } else {
        int port = -1;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), port);
        // The whole text must be a number: "80x" stops before the end, an empty value is a parse
        // error and "70000" is out of range, so all three are refused.
        if (error != std::errc() || end != value.data() + value.size() || port < 0 || port > 65535) {
          return Error{"--port needs a number from 0 to 65535, not '" + value + "'"};
        }
        command.port = port;
      }
    } else if (arg.rfind("--", 0) == 0) {
      // Only a double dash marks an option; a word such as "-x" goes on to the command words.
      return Error{"unknown option '" + arg + "'"};
    } else {
      words.push_back(arg);
    }
  }
  if (command.dataDir.empty()) return Error{"--data DIR is required"};
  if (command.host.empty()) return Error{"--host needs an address"};
  // The kind is still Serve from its default.
  if (words.empty()) return command;
  if (words.size() >= 2 && words[0] == "campaign" && words[1] == "add") {
    // Five words are the least: campaign, add, the id, the link and one medium.
    if (words.size() < 5) return Error{"campaign add needs an id, a link and at least one KIND=FILE"};
    command.kind = ServerCommand::Kind::AddCampaign;
    command.campaignId = words[2];
    command.campaignLink = words[3];
    for (std::size_t i = 4; i < words.size(); ++i) {
      // The split is at the first equals sign, so a file name may contain more of them:
      // "1=a=b.png" gives kind "1" and file "a=b.png". An empty kind or an empty file name is
      // refused.
      const std::size_t equals = words[i].find('=');
      if (equals == 0 || equals == std::string::npos || equals + 1 == words[i].size()) {
        return Error{"a medium is KIND=FILE, not '" + words[i] + "'"};
      }
      command.campaignMedia.emplace_back(words[i].substr(0, equals), words[i].substr(equals + 1));
    }
    return command;
  }
  // Caught ahead of the general check so that an incomplete gift-code add gets its own message
  // instead of "unknown command".
  if (words.size() >= 2 && words[0] == "gift-code" && words[1] == "add" && words.size() < 4) {
    return Error{"gift-code add needs a code and at least one ID=AMOUNT"};
  }
  if (words.size() < 4 || words[0] != "gift-code" || words[1] != "add") {
    return Error{"unknown command '" + words[0] +
                 "'; the commands are: gift-code add CODE ID=AMOUNT..., campaign add ID LINK KIND=FILE..."};
  }
  command.kind = ServerCommand::Kind::AddGiftCode;
  command.giftCode = words[2];
  for (std::size_t i = 3; i < words.size(); ++i) {
    // The first gift that does not parse ends the command, so a code never reaches the store with
    // part of its gifts.
    auto gift = store::ParseGift(words[i]);
    if (!gift) return gift.error();
    command.gifts.push_back(*gift);
  }
  return command;
}

}  // namespace lumidell::server
