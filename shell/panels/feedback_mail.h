#pragma once
// The feedback mail: a mailto: link to the feedback address whose subject names the player
// ("Lumidell%20Feedback_id_" then the user id, device id, model and app version, joined by
// "___") and whose body is the contact text. Every field is percent-encoded, so an "&", "?",
// "#", space or line break in an id or a model stays inside its field and adds none.

#include <string>
#include <string_view>

namespace lumidell::shell {

inline constexpr const char* kFeedbackSubject = "Lumidell%20Feedback_id_";

struct FeedbackMailFields {
  std::string address;
  std::string userId;
  std::string deviceId;
  std::string model;
  std::string appVersion;
  std::string body;
};

// Every byte but the unreserved ones (letters, digits, "-", ".", "_", "~") and those in `keep`
// as "%XX" (upper-case hex); UTF-8 is encoded byte by byte.
std::string PercentEncode(std::string_view text, std::string_view keep = {});

std::string FeedbackMailLink(const FeedbackMailFields& fields);

}  // namespace lumidell::shell
