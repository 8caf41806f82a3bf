/*
 * Joins the fields into one link after encoding each on its own, so the "?", "&" and "=" that
 * shape the link are added here as plain text and stay readable to the mail app.
 */
#include "shell/panels/feedback_mail.h"

namespace lumidell::shell {

std::string PercentEncode(std::string_view text, std::string_view keep) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and its shift would index
    // before kHex.
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
    if (unreserved || keep.find(c) != std::string_view::npos) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

std::string FeedbackMailLink(const FeedbackMailFields& fields) {
  std::string link = "mailto:" + PercentEncode(fields.address, "@+");
  link += "?subject=";
  // Added as it is: it is already encoded, and a second pass would turn its "%20" into "%2520".
  link += kFeedbackSubject;
  link += PercentEncode(fields.userId) + "___" + PercentEncode(fields.deviceId) + "___" + PercentEncode(fields.model) +
          "___" + PercentEncode(fields.appVersion);
  link += "&body=" + PercentEncode(fields.body);
  return link;
}

}  // namespace lumidell::shell
