#pragma once
// The groups of checks. Each looks only at texts that were read, and adds what it finds.

#include <filesystem>
#include <string>

#include "tools/content_check/content.h"
#include "tools/content_check/problems.h"

namespace lumidell::platform {
class IFontMetrics;
}

namespace lumidell::content_check {

// Item definitions and chains: ids, merge targets, drop tables, chain rows, event chain ids.
void CheckItems(const Content& content, Problems& problems);
// Tasks: references, furniture styles, the ids the code hooks into, reachability.
void CheckTasks(const Content& content, Problems& problems);
// Houses, rooms and furniture slots; room bundles.
void CheckDecoration(const Content& content, Problems& problems);
// Lists and small tables: bubbles, inventory prices, levels, shop, packs, classification, version.
void CheckTables(const Content& content, Problems& problems);
// The first board, the first drops and the tutorial drills played on them.
void CheckBoard(const Content& content, Problems& problems);
// The pictures of every item, furniture style, room and house in the packed bundles of `dir`.
void CheckPictures(const Content& content, const std::filesystem::path& dir, Problems& problems);
// The event boards' texts under Event/ and SeasonEvent/: recipes, tasks that can be made,
// levels, item names; the season's schedule and battle pass.
void CheckEvent(const Content& content, const std::filesystem::path& dir, Problems& problems);
// Icons and the language table.
void CheckIconsAndTexts(const Content& content, Problems& problems);
// Every other language table against the English one: its keys, its placeholders, and the
// characters `fonts` cannot draw (null: the fonts could not be opened, which is a problem).
void CheckLanguages(const Content& content, const platform::IFontMetrics* fonts, Problems& problems);
// Whether the content can be finished: items reachable in time, experience for the level
// gates. Writes the per-room overview into `summary`.
void CheckProgress(const Content& content, Problems& problems, std::string& summary);

// A reward id: a currency id whose level its amount table covers, or a defined item.
bool IsValidRewardId(const Content& content, const std::string& id, std::string& why);
// A positive whole number written as text.
bool IsPositiveCount(const std::optional<std::string>& text);

}  // namespace lumidell::content_check
