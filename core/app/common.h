#pragma once
// Small user-interface helpers of the game, all static: a counter that runs a text from one
// number to another, short number texts ("1.5K"), the pop-and-fly movement of a reward and
// colours picked out of a list of colour texts.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/geometry.h"
#include "platform/engine/routine.h"
#include "platform/render/color.h"

namespace lumidell {

namespace platform {
class GameObject;
class Text;
}  // namespace platform

class Common final : public platform::Component {
 public:
  // Counts `text` from orgNum to desNum over timePlay seconds of game time, one step a frame:
  // the value is shown without its fraction until the time is up, then desNum itself. The
  // routine ends in the first frame in which timePlay has passed (at once for a duration of 0 or
  // less), whatever the two numbers are, and stops when the text is destroyed. DisplayZero is
  // kept for the callers; a desNum of 0 reads "0" either way.
  static platform::Routine CurrencyChange(platform::Text& text, double orgNum, double desNum, float timePlay,
                                          bool DisplayZero);

  // "999", "1.5K", "2.5M", "1B", "12.35": up to two decimals, trailing zeros dropped. An amount
  // that rounds up to 1000 of its unit is written in the next one (999,999 reads "1M", not
  // "1000K"). Not-a-number and infinities read "".
  static std::string GetFriendlyShortNumber(double inputNumber);

  // The pop-and-fly of a reward: swell to 1.5, settle to 1.2, then swell to 2 and shrink back to
  // 1 while moving to targetPos in 0.6 s; at the end `callback` (when set) runs and `trans` is
  // deactivated. The movement has a fixed length: `time` is not used.
  static void MoveToPosition(platform::GameObject& trans, platform::Vec3 targetPos, float time,
                             std::function<void()> callback);

  // The colour the text at `index` names: an HTML colour name ("red", "lightblue"...) or "#"
  // with 3, 4, 6 or 8 hex digits. An index outside the list or a text that names no colour
  // gives transparent black.
  static platform::Color GetColerByIndex(int index, const std::vector<std::string>& lsStringColor);
};

// Parses an HTML colour text as GetColerByIndex reads it; nothing when it names no colour.
std::optional<platform::Color> ParseHtmlColor(std::string_view text);

}  // namespace lumidell
