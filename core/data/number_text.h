#pragma once
// Numbers written as text in the configuration and save records ("12", " -3 ", "2.5").

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/result.h"

namespace lumidell {

// A decimal integer with an optional sign; blanks around it are allowed. Anything else (an
// empty text, "1_2", a value outside the 32-bit range) is an error naming the text.
platform::Result<int> ParseIntText(std::string_view text);
platform::Result<int> ParseIntText(const std::optional<std::string>& text);

// A decimal number with "." as the decimal separator (the texts are data of the game, not of
// the player's locale); blanks around it are allowed.
platform::Result<float> ParseFloatText(std::string_view text);
platform::Result<float> ParseFloatText(const std::optional<std::string>& text);

}  // namespace lumidell
