// The bundle packer: builds the game's bundles from the content at build time.
//
//   lumidell_bundle_packer --resources DIR [--out DIR] [--pictures DIR] [--font FILE]
//
// Reads the icon table and the decoration configuration of DIR, draws every picture from the 3D
// picture set (--pictures, else where scripts/install-deps.sh puts it; the colour-emoji font for
// what the set has no picture of) and writes into --out (DIR when not given): the app's bundles "iconitem",
// "roomavatar", "newbundle", "room_0_0", each event's "event<n>" (from "Event/EV<n>_Icons.json") and the season's
// "ss_event<n>" (from "SeasonEvent/SSEV<n>_Icons.json") in
// "AndroidBundle/", every other room bundle in "RoomBundles/Android/" (the folder the desktop
// game downloads rooms from), the probe page "RoomBundles/online.txt" and the versions text
// "VersionsAssetBundle.json". The output depends only on the input: running it again gives the
// same bytes, and files whose bytes did not change are not rewritten.

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/base/file_io.h"
#include "platform/bundle/bundle_file.h"
#include "platform/bundle/sha256.h"
#include "platform/json/json_value.h"
#include "platform/render/png.h"
#include "tools/bundle_packer/art.h"
#include "tools/bundle_packer/emoji.h"
#include "tools/bundle_packer/paint.h"
#include "tools/bundle_packer/picture_set.h"
#include "tools/bundle_packer/tutorial_art.h"

namespace fs = std::filesystem;
using lumidell::platform::PixelImage;
using namespace lumidell::packer;

namespace {

// The checksum already changes with every byte of a room, which replaces cached copies; the
// version is there for a change the checksum cannot show (the format's meaning, say).
constexpr std::uint32_t kRoomBundleVersion = 1;
// The room's frame in pixels. The spot tables below are written in this frame, and slot positions
// are measured from its centre, so a change here means placing the spots anew.
constexpr int kRoomWidth = 1080;
constexpr int kRoomHeight = 1500;
constexpr int kIconSize = 160;
constexpr int kItemIconSize = 128;
constexpr int kAvatarSize = 256;
// Two chains whose first tints are closer than this (CIE Lab distance) look alike on the board.
constexpr double kChainTintDistance = 6.0;
// Styles of a slot that differ less than this (mean colour distance) look alike.
constexpr double kStyleDifference = 0.04;
// The sealed carton's three woods, as the board colours their tiles.
constexpr const char* kCartonWoods[] = {"#C8955C", "#B78350", "#D6A46B"};

// The whole JSON entry is kept beside emoji and tint, because ColourOf and the room loop read
// optional fields from it, such as "wall", "stand" and "size".
struct Icon {
  std::string emoji;
  Rgba tint;
  nlohmann::json entry;
};

// Where pieces stand in a room: the point their base touches (or a hung piece's centre) and the
// size of their square. Each kind of stand is taken in order by the slots that stand so.
struct Spot {
  double x, y, size;
};
// For hung pieces y is the centre of the square; in the two tables below it is the line the base
// stands on.
constexpr Spot kWallSpots[] = {{255, 560, 230}, {825, 560, 230}};
// The middle spot comes first and is the largest, so the first back piece of a room gets the most
// prominent place.
constexpr Spot kBackSpots[] = {{540, 975, 380}, {255, 965, 320}, {825, 965, 320}};
constexpr Spot kFloorSpots[] = {
    {200, 1205, 290}, {880, 1205, 290}, {540, 1420, 290}, {300, 1470, 260}, {780, 1470, 260}};

// The state of one run: the icon table, the two picture sources and the failure count. Its methods
// report a problem through Fail and carry on with an empty or default value, so one run can list
// many problems; main looks at the count before it writes.
struct Packer {
  std::map<std::string, Icon> icons;
  std::unique_ptr<EmojiFont> font;
  std::optional<PictureSet> set;
  // Emoji by the source that drew them. They feed the closing summary and have no part in the
  // bundles.
  std::set<std::string> fromSet, fromFont;
  int failures = 0;

  void Fail(const std::string& message) {
    std::fprintf(stderr, "bundle packer: %s\n", message.c_str());
    ++failures;
  }

  // A missing key counts as a failure, unlike in TintOf and ColourOf. The pointer leads into the
  // map and stays valid while that entry is there.
  const Icon* Find(const std::string& key) {
    auto found = icons.find(key);
    if (found == icons.end()) {
      Fail("the icon table has no entry " + key);
      return nullptr;
    }
    return &found->second;
  }

  // Tries the picture set first, with three outcomes: an error is a failure, a picture is used,
  // and an empty optional means the set has none and the font draws it. The key only names the
  // culprit in messages.
  PixelImage PictureOfEmoji(const std::string& emoji, const std::string& key) {
    if (set) {
      auto picture = set->Picture(emoji);
      if (!picture) {
        Fail(key + ": " + picture.message());
        return {};
      }
      if (*picture) {
        fromSet.insert(emoji);
        return **picture;
      }
    }
    auto drawn = font->Picture(emoji);
    if (!drawn) {
      Fail(key + ": " + drawn.message());
      return {};
    }
    fromFont.insert(emoji);
    return std::move(drawn).value();
  }

  PixelImage PictureOf(const std::string& key) {
    const Icon* icon = Find(key);
    return icon ? PictureOfEmoji(icon->emoji, key) : PixelImage{};
  }

  // A quiet lookup: a missing entry gives the fallback and counts as no failure.
  Rgba TintOf(const std::string& key, Rgba fallback) {
    auto found = icons.find(key);
    return found == icons.end() ? fallback : found->second.tint;
  }

  // The fallback also serves an entry that lacks the field, so each colour of a room can be given
  // or left out on its own.
  Rgba ColourOf(const std::string& key, const char* field, Rgba fallback) {
    auto found = icons.find(key);
    if (found == icons.end() || !found->second.entry.contains(field)) return fallback;
    return FromHex(found->second.entry.value(field, ""));
  }

  // The empty string after a failure may still reach AddSprite, but the failure is already
  // counted, so this run writes no files.
  std::string Png(const PixelImage& image) {
    auto png = lumidell::platform::EncodePng(image);
    if (!png) {
      Fail("PNG: " + png.message());
      return {};
    }
    return std::move(png).value();
  }

  void Add(lumidell::platform::BundleWriter& bundle, const std::string& name, const PixelImage& image) {
    if (auto s = bundle.AddSprite(name, Png(image)); !s) Fail(name + ": " + s.message());
  }
};

// Item ids are chain_type_level.
std::optional<std::pair<int, int>> ChainAndLevel(const std::string& key) {
  int chain = 0, type = 0, level = 0;
  char rest = 0;
  // The trailing %c catches anything after the level: "3_1_2x" converts four values and is turned
  // down, while "3_1_2" converts exactly three.
  if (std::sscanf(key.c_str(), "%d_%d_%d%c", &chain, &type, &level, &rest) != 3) return std::nullopt;
  // Rebuilding the key turns down spellings that sscanf forgives: "3_01_2" reads as 3, 1, 2 but
  // rebuilds as "3_1_2", so it is not an item id.
  if (std::to_string(chain) + "_" + std::to_string(type) + "_" + std::to_string(level) != key) return std::nullopt;
  return std::make_pair(chain, level);
}

// Turns sRGB channels of 0..1 into CIE Lab, by way of linear light and XYZ scaled to the D65
// white. White has x, y and z of about 1, which gives L = 116 - 16 = 100 with a and b near 0.
std::array<double, 3> Lab(Rgba c) {
  const auto linear = [](double u) { return u > 0.04045 ? std::pow((u + 0.055) / 1.055, 2.4) : u / 12.92; };
  const double r = linear(c.r), g = linear(c.g), b = linear(c.b);
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047, y = 0.2126 * r + 0.7152 * g + 0.0722 * b,
               z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  // The straight piece near black avoids the cube root's steep start; at t = 0 it gives 16/116, so
  // black comes out with L = 0.
  const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// Every chain must read apart from every other on the board: no picture in two chains, and no
// two chains in nearly the same tint.
void CheckChains(Packer& packer) {
  std::map<std::string, int> chainOfEmoji;
  std::map<int, std::pair<int, Rgba>> firstTint;  // chain -> lowest level and its tint
  for (const auto& [key, icon] : packer.icons) {
    const auto id = ChainAndLevel(key);
    if (!id) continue;
    const auto [chain, level] = *id;
    // emplace keeps the chain that showed the picture first. The same picture twice within one
    // chain passes; only a second chain is a failure.
    if (auto [it, added] = chainOfEmoji.emplace(icon.emoji, chain); !added && it->second != chain) {
      packer.Fail("chains " + std::to_string(it->second) + " and " + std::to_string(chain) + " share the picture " +
                  icon.emoji + " (" + key + ")");
    }
    auto& first = firstTint[chain];
    // The map walks keys in text order, where "3_1_10" comes before "3_1_2", so the lowest level
    // has to be searched for. A zero in first.first marks a chain just added.
    if (first.first == 0 || level < first.first) first = {level, icon.tint};
  }
  for (auto a = firstTint.begin(); a != firstTint.end(); ++a) {
    // Starting b after a compares each pair of chains once and no chain with itself.
    for (auto b = std::next(a); b != firstTint.end(); ++b) {
      const auto la = Lab(a->second.second), lb = Lab(b->second.second);
      // Plain straight-line distance in Lab: two tints 4 apart in L and 3 apart in a are 5 apart,
      // which is below 6 and fails.
      const double d = std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
      if (d < kChainTintDistance) {
        packer.Fail("chains " + std::to_string(a->first) + " and " + std::to_string(b->first) +
                    " have nearly the same tint (distance " + std::to_string(d) + ")");
      }
    }
  }
}

// Any other text, a misspelt one too, means the floor.
Stand StandOf(const std::string& text) {
  if (text == "wall") return Stand::Wall;
  if (text == "back") return Stand::Back;
  return Stand::Floor;
}

// A room's colours: its own from the avatar's entry, else made from the avatar's tint.
RoomPalette PaletteOf(Packer& packer, const std::string& key) {
  // This tint is the base of the four fallbacks below; an avatar without an entry uses the warm
  // default and still gets a full palette.
  const Rgba tint = packer.TintOf(key, {0.95, 0.9, 0.84, 1});
  const Rgba wood{0.70, 0.49, 0.32, 1};
  RoomPalette p;
  p.wall = packer.ColourOf(key, "wall", tint);
  p.floor = packer.ColourOf(key, "floor", Shade(Mix(tint, wood, 0.62), 0.95));
  p.rug = packer.ColourOf(key, "rug", Shade(Mix(tint, Rgba{0.78, 0.42, 0.38, 1}, 0.55), 0.95));
  p.window = packer.ColourOf(key, "window", Shade(tint, 1.6));
  return p;
}

bool WriteIfChanged(const fs::path& path, const std::string& bytes) {
  // Equal bytes count as success and leave the file alone, so its modification time stays as it
  // was.
  if (auto old = lumidell::platform::ReadFileBytes(path); old && *old == bytes) return true;
  std::error_code ec;
  // The error code keeps this call from throwing. It is not read, as the result of the write below
  // decides.
  fs::create_directories(path.parent_path(), ec);
  return static_cast<bool>(lumidell::platform::WriteFileAtomic(path, bytes));
}

// The tutorials' pictures: the highlight, the hand, the speakers and the game's loop.
void AddTutorialPictures(Packer& packer, lumidell::platform::BundleWriter& bundle) {
  // The overlay's dim (events/tutorial): the window's corners must match it exactly.
  const Rgba dim{0.10, 0.06, 0.04, 0.62};
  packer.Add(bundle, "tut_ring", TutorialRing(256, FromHex("#FFD45C"), dim));
  packer.Add(bundle, "tut_ring_large", TutorialRing(768, FromHex("#FFD45C"), dim));
  // Tutorial pictures are chosen here by emoji and need no entry in the icon table; the second
  // argument is just the name used in failure messages.
  packer.Add(bundle, "tut_hand", TutorialHand(packer.PictureOfEmoji("\xF0\x9F\x91\x86", "tut_hand"), 160));
  struct Speaker {
    const char* name;
    const char* emoji;
    const char* tint;
    int size;
  };
  // Named because several speakers share them: the same picture then appears as a guide at 256 and
  // in a story at 512.
  const char* cook = "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x8D\xB3";
  const char* farmer = "\xF0\x9F\xA7\x91\xE2\x80\x8D\xF0\x9F\x8C\xBE";
  const Speaker speakers[] = {
      {"tut_guide", cook, "#F7BC4E", 256},
      {"tut_event_guide", farmer, "#74C05F", 256},
      {"tut_season_guide", "\xF0\x9F\xA7\x99", "#B07CE0", 256},
      {"tut_story_1", cook, "#F7BC4E", 512},
      {"tut_story_2", "\xF0\x9F\x91\xB4", "#8EC5E8", 512},
      {"tut_story_3", "\xF0\x9F\x91\xA7", "#F0826E", 512},
      {"tut_event_story_1", farmer, "#74C05F", 512},
      {"tut_event_story_2", cook, "#F7BC4E", 512},
  };
  for (const Speaker& s : speakers) {
    packer.Add(bundle, s.name, Portrait(packer.PictureOfEmoji(s.emoji, s.name), FromHex(s.tint), s.size));
  }
  const auto emoji = [&](const char* e, const char* key) { return packer.PictureOfEmoji(e, key); };
  const Rgba card = FromHex("#F6E6CC");
  // Merge two alike into the next; deliver what a task asks; decorate the room with it.
  packer.Add(
      bundle, "tut_coreloop",
      LoopPicture({{{emoji("\xF0\x9F\xA5\x9A", "tut_coreloop"), emoji("\xF0\x9F\xA5\x9A", "tut_coreloop"),
                     emoji("\xF0\x9F\x90\xA3", "tut_coreloop")},
                    true},
                   {{emoji("\xF0\x9F\x90\xA3", "tut_coreloop"), emoji("\xF0\x9F\x93\x8B", "tut_coreloop"),
                     emoji("\xE2\x9C\x85", "tut_coreloop")},
                    false},
                   {{emoji("\xF0\x9F\x94\xA8", "tut_coreloop"), emoji("\xF0\x9F\x9B\x8B\xEF\xB8\x8F", "tut_coreloop"),
                     emoji("\xE2\x9C\xA8", "tut_coreloop")},
                    false}},
                  card, FromHex("#C98A55"), 860, 1000));
  // In this loop and the season's, the last picture of a row opens the next one, so the rows read
  // as one chain. Keep the pairs equal when changing a picture.
  packer.Add(
      bundle, "tut_coreloop_event",
      LoopPicture({{{emoji("\xF0\x9F\x8D\x93", "tut_coreloop_event"), emoji("\xF0\x9F\x8D\x93", "tut_coreloop_event"),
                     emoji("\xF0\x9F\x8D\xB0", "tut_coreloop_event")},
                    true},
                   {{emoji("\xF0\x9F\x8D\xB0", "tut_coreloop_event"), emoji("\xF0\x9F\x93\x8B", "tut_coreloop_event"),
                     emoji("\xE2\xAD\x90", "tut_coreloop_event")},
                    false},
                   {{emoji("\xE2\xAD\x90", "tut_coreloop_event"), emoji("\xF0\x9F\x8F\x86", "tut_coreloop_event"),
                     emoji("\xF0\x9F\x8E\x81", "tut_coreloop_event")},
                    false}},
                  card, FromHex("#74C05F"), 860, 1000));
  packer.Add(
      bundle, "tut_coreloop_season",
      LoopPicture({{{emoji("\xF0\x9F\x8E\x83", "tut_coreloop_season"), emoji("\xF0\x9F\x8E\x83", "tut_coreloop_season"),
                     emoji("\xF0\x9F\x8F\xAE", "tut_coreloop_season")},
                    true},
                   {{emoji("\xF0\x9F\x8F\xAE", "tut_coreloop_season"), emoji("\xF0\x9F\x93\x8B", "tut_coreloop_season"),
                     emoji("\xF0\x9F\x8D\xAC", "tut_coreloop_season")},
                    false},
                   {{emoji("\xF0\x9F\x8D\xAC", "tut_coreloop_season"),
                     emoji("\xF0\x9F\x8E\x9F\xEF\xB8\x8F", "tut_coreloop_season"),
                     emoji("\xF0\x9F\x8E\x81", "tut_coreloop_season")},
                    false}},
                  card, FromHex("#B07CE0"), 860, 1000));
}

}  // namespace

// Works in stages: options, picture sources, icon tables, the chain check, then every bundle built
// in memory, and writing last. Bad usage returns 2 and other failures return 1.
int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  fs::path resources, out, pictures = DefaultPictureSetFolder();
  std::string fontPath = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
  // Arguments are taken in pairs of flag and value. A last flag without a value is not read, and
  // an unknown flag is skipped together with its value.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--resources")
      resources = argv[i + 1];
    else if (flag == "--out")
      out = argv[i + 1];
    else if (flag == "--font")
      fontPath = argv[i + 1];
    else if (flag == "--pictures")
      pictures = argv[i + 1];
  }
  if (resources.empty()) {
    std::fprintf(stderr, "usage: lumidell_bundle_packer --resources DIR [--out DIR] [--pictures DIR] [--font FILE]\n");
    return 2;
  }
  if (out.empty()) out = resources;

  Packer packer;
  auto set = PictureSet::Open(pictures);
  if (!set) {
    std::fprintf(stderr, "bundle packer: %s\n", set.message().c_str());
    return 1;
  }
  packer.set = std::move(set).value();
  // The font is opened on every run, even if the set turns out to have each picture, so a missing
  // font file ends the run here.
  auto font = EmojiFont::Open(fontPath);
  if (!font) {
    std::fprintf(stderr, "bundle packer: %s\n", font.message().c_str());
    return 1;
  }
  packer.font = std::move(font).value();

  nlohmann::json iconTable, decoration;
  try {
    // An unreadable file becomes an empty string, which the parser rejects by throwing, so missing
    // and malformed content end in the same catch.
    iconTable = nlohmann::json::parse(lumidell::platform::ReadFileBytes(resources / "icons.json").value_or(""));
    decoration =
        nlohmann::json::parse(lumidell::platform::ReadFileBytes(resources / "DecorateConfig.json").value_or(""));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bundle packer: cannot read the content: %s\n", e.what());
    return 1;
  }
  for (const auto& [key, entry] : iconTable.items()) {
    packer.icons[key] = Icon{entry.value("emoji", ""), FromHex(entry.value("tint", "")), entry};
  }
  // Each event's own icon table: "Event/EV<n>_Icons.json" for the limited-time events, whose
  // items go into the bundle "event<n>", and "SeasonEvent/SSEV<n>_Icons.json" for the season,
  // into "ss_event<n>". Their chains must read apart from the game's and each other's too.
  std::map<std::string, std::map<std::string, Icon>> eventIcons;  // bundle name -> its icons
  struct EventTables {
    const char* folder;
    const char* prefix;
    const char* bundlePrefix;
  };
  for (const EventTables& tables :
       {EventTables{"Event", "EV", "event"}, EventTables{"SeasonEvent", "SSEV", "ss_event"}}) {
    // With the error code a missing folder gives an empty listing instead of an exception, so
    // content without events still builds.
    std::error_code listed;
    // The listing comes in no fixed order; eventIcons sorts by bundle name, which keeps the later
    // work in the same order from run to run.
    for (const auto& file : fs::directory_iterator(resources / tables.folder, listed)) {
      const std::string name = file.path().filename().string();
      const std::string prefix = tables.prefix;
      if (!name.starts_with(prefix) || !name.ends_with("_Icons.json")) continue;
      // Cuts the number out between prefix and ending: "EV12_Icons.json" has 15 characters, less 2
      // and 11 leaves the 2 characters "12".
      const std::string number =
          name.substr(prefix.size(), name.size() - prefix.size() - std::string("_Icons.json").size());
      // At most four digits, so the stoi below can neither throw nor overflow.
      if (number.empty() || number.size() > 4 ||
          !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        continue;
      }
      try {
        const auto table = nlohmann::json::parse(lumidell::platform::ReadFileBytes(file.path()).value_or(""));
        // Going through an integer drops leading zeros: "EV07_Icons.json" fills "event7".
        auto& icons = eventIcons[tables.bundlePrefix + std::to_string(std::stoi(number))];
        for (const auto& [key, entry] : table.items()) {
          icons[key] = Icon{entry.value("emoji", ""), FromHex(entry.value("tint", "")), entry};
        }
      } catch (const std::exception& e) {
        std::fprintf(stderr, "bundle packer: cannot read %s: %s\n", name.c_str(), e.what());
        return 1;
      }
    }
  }
  {
    // A throwaway Packer holding the game's and the events' icons together, so that CheckChains
    // compares across tables while packer.icons stays free of event entries.
    Packer all;
    all.icons = packer.icons;
    for (const auto& [event, icons] : eventIcons) all.icons.insert(icons.begin(), icons.end());
    CheckChains(all);
    // The messages are already printed, but the count would vanish with the temporary, so it is
    // carried over.
    packer.failures += all.failures;
  }
  // Stops before the drawing, which the chain check does not need.
  if (packer.failures > 0) return 1;

  std::map<std::string, std::string> files;  // path below out -> bytes
  // A bundle that cannot be finished gets no entry in files; the versions list below checks for
  // that before it takes checksums.
  const auto finish = [&](const lumidell::platform::BundleWriter& writer, const std::string& path) {
    auto bytes = writer.Finish();
    if (!bytes)
      packer.Fail(bytes.message());
    else
      files[path] = std::move(bytes).value();
  };

  // Item and reward icons: everything in the table that is not a house, room or furniture; and
  // the board's sealed cartons.
  lumidell::platform::BundleWriter iconitem("iconitem");
  for (const auto& [key, icon] : packer.icons) {
    // House, room and furniture entries are drawn in the house loop below, from the same table.
    if (key.starts_with("CH")) continue;
    packer.Add(iconitem, "icon_" + key, ItemIcon(packer.PictureOf(key), kItemIconSize));
  }
  // Names count from 1: the first wood becomes "icon_status_carton_1".
  for (std::size_t k = 0; k < std::size(kCartonWoods); ++k) {
    packer.Add(iconitem, "icon_status_carton_" + std::to_string(k + 1),
               SealedCarton(FromHex(kCartonWoods[k]), kItemIconSize));
  }
  finish(iconitem, "AndroidBundle/iconitem");

  // Each event's item pictures, loaded when its scene is entered.
  for (const auto& [bundleName, icons] : eventIcons) {
    lumidell::platform::BundleWriter bundle(bundleName);
    for (const auto& [key, icon] : icons) {
      // Uses the event's own emoji directly. PictureOf would search packer.icons, which does not
      // hold the event tables.
      packer.Add(bundle, "icon_" + key, ItemIcon(packer.PictureOfEmoji(icon.emoji, key), kItemIconSize));
    }
    finish(bundle, "AndroidBundle/" + bundleName);
  }

  lumidell::platform::BundleWriter avatars("roomavatar");
  // The ordered JSON type keeps keys in the order they are inserted, here and in the layouts.
  nlohmann::ordered_json versions = {{"bundles", nlohmann::ordered_json::array()}};
  for (const auto& house : decoration) {
    const int h = house.value("ID", 0);
    const std::string houseID = "CH" + std::to_string(h);
    // The house number picks the style: 0 and 2 are cottages, 1 and 3 manors.
    const HouseStyle houseStyle = h % 2 == 0 ? HouseStyle::Cottage : HouseStyle::Manor;
    packer.Add(avatars, houseID + "_AVA",
               HouseAvatar(packer.TintOf(houseID, {0.9, 0.9, 0.9, 1}), packer.PictureOf(houseID), kAvatarSize));
    // Counts rooms by position within the house, and the bundle and template names come from it:
    // the second room of house 0 is "room_0_1" with the template "0_1". Reordering rooms in the
    // configuration therefore renames their bundles.
    int r = 0;
    for (const auto& room : house.value("Rooms", nlohmann::json::array())) {
      const std::string roomID = room.value("RoomID", "");
      const std::string bundleName = "room_" + std::to_string(h) + "_" + std::to_string(r);
      const std::string templateName = std::to_string(h) + "_" + std::to_string(r);
      const RoomPalette palette = PaletteOf(packer, roomID + "_AVA");
      // Painted once for two uses: shrunk into the avatar and stored whole as the room's
      // background.
      const PixelImage backdrop = RoomBackdrop(palette, houseStyle, kRoomWidth, kRoomHeight);
      const PixelImage avatar = RoomAvatar(backdrop, palette, packer.PictureOf(roomID + "_AVA"), kAvatarSize);
      packer.Add(avatars, roomID + "_AVA", avatar);
      packer.Add(avatars, roomID + "_AVA_OFF", Greyscale(avatar));

      lumidell::platform::BundleWriter bundle(bundleName);
      const std::string background = templateName + "_BG";
      packer.Add(bundle, background, backdrop);
      nlohmann::ordered_json slots = nlohmann::ordered_json::array();
      nlohmann::ordered_json order = nlohmann::ordered_json::array();
      const auto& furniture = room.value("Furniture", nlohmann::json::array());
      struct Placed {
        std::string id;
        Stand stand;
        Spot spot;
      };
      std::vector<Placed> placed;
      // The next free spot of each kind; declared inside the room loop so that every room starts
      // with empty places.
      std::size_t wall = 0, back = 0, floor = 0;
      for (const auto& slot : furniture) {
        const std::string id = slot.value("ID", "");
        // The slot's "_0" entry says how the piece stands and how large it is. If it is missing,
        // the failure is counted and the piece is treated as a floor piece of normal size.
        const Icon* empty = packer.Find(id + "_0");
        const Stand stand = StandOf(empty ? empty->entry.value("stand", "floor") : "floor");
        // The size factor is held to 0.4..1.4: a "size" of 2 on the first back spot gives 380 *
        // 1.4 = 532 pixels.
        const double scale = empty ? std::clamp(empty->entry.value("size", 1.0), 0.4, 1.4) : 1.0;
        std::optional<Spot> spot;
        // At most one of these three lines applies. It takes the next spot of its kind, and leaves
        // the optional empty once that table is used up.
        if (stand == Stand::Wall && wall < std::size(kWallSpots)) spot = kWallSpots[wall++];
        if (stand == Stand::Back && back < std::size(kBackSpots)) spot = kBackSpots[back++];
        if (stand == Stand::Floor && floor < std::size(kFloorSpots)) spot = kFloorSpots[floor++];
        if (!spot) {
          packer.Fail(roomID + " has more pieces standing like " + id + " than it has places for");
          continue;
        }
        // Scales this slot's copy; the spot tables are shared by all rooms and stay as they are.
        spot->size *= scale;
        placed.push_back({id, stand, *spot});
      }
      // Nearer is lower on screen and drawn later; hung pieces first.
      std::vector<std::size_t> byDepth(placed.size());
      // Slots are sorted by index so that placed keeps the order of the content, which the
      // layout's lists follow.
      for (std::size_t i = 0; i < placed.size(); ++i) byDepth[i] = i;
      const auto depth = [&](std::size_t i) { return placed[i].stand == Stand::Wall ? 0.0 : placed[i].spot.y; };
      // The side spots at the back share y = 965; the stable sort leaves such ties in content
      // order, so the result is the same on each run.
      std::stable_sort(byDepth.begin(), byDepth.end(),
                       [&](std::size_t a, std::size_t b) { return depth(a) < depth(b); });
      std::vector<int> drawOrder(placed.size());
      // Turns the sorted list into a rank for each slot. With a floor, a wall and a back piece in
      // that order, byDepth is {1, 2, 0} and drawOrder becomes {2, 0, 1}: the wall piece first,
      // the floor piece last.
      for (std::size_t d = 0; d < byDepth.size(); ++d) drawOrder[byDepth[d]] = static_cast<int>(d);
      for (std::size_t i = 0; i < placed.size(); ++i) {
        const auto& [id, stand, spot] = placed[i];
        // Sprite and slot both need whole pixels: a wall piece at 0.75 has 172.5 and gets 173.
        const int size = static_cast<int>(std::lround(spot.size));
        // May be null when the entry is missing, so the uses of it below test it first.
        const Icon* first = packer.Find(id + "_1");
        const PixelImage picture = packer.PictureOf(id + "_1");
        // The mark is made from style 1's picture, whichever style is chosen later.
        packer.Add(bundle, id + "_0", PlaceHereMark(picture, stand, size));
        std::vector<PixelImage> looks;
        for (int style = 1; style <= 3; ++style) {
          const std::string name = id + "_" + std::to_string(style);
          const Icon* icon = style == 1 ? first : packer.Find(name);
          // A style has a picture of its own when its emoji differs from style 1's; with the same
          // emoji it is style 1's picture in another tint.
          const bool own = icon && first && style > 1 && icon->emoji != first->emoji;
          const PixelImage stylePicture = own ? packer.PictureOf(name) : picture;
          const Look look{style, icon ? icon->tint : Rgba{0.9, 0.9, 0.9, 1}, own};
          // The looks are kept at one common size because Difference needs pictures of equal size.
          looks.push_back(Piece(stylePicture, look, stand, kIconSize));
          packer.Add(bundle, name, Piece(stylePicture, look, stand, size));
          packer.Add(bundle, name + "_ICON", looks.back());
        }
        for (std::size_t a = 0; a < looks.size(); ++a) {
          for (std::size_t b = a + 1; b < looks.size(); ++b) {
            if (Difference(looks[a], looks[b]) < kStyleDifference) {
              packer.Fail(id + ": styles " + std::to_string(a + 1) + " and " + std::to_string(b + 1) + " look alike");
            }
          }
        }
        // The slot's square: a standing piece's base on its spot, a hung one centred on it.
        const double centreY = stand == Stand::Wall ? spot.y : spot.y - spot.size * 0.435;
        // Positions are those of the square's centre, measured from the room's centre with y
        // upwards. The first back spot at normal size has centreY = 975 - 380 * 0.435 = 809.7, so
        // x is 0 and y is 750 - 809.7 = -59.7.
        slots.push_back({{"ID", id},
                         {"x", spot.x - kRoomWidth / 2.0},
                         {"y", kRoomHeight / 2.0 - centreY},
                         {"width", size},
                         {"height", size},
                         {"order", drawOrder[i]},
                         {"HasDefaultImage", true},
                         {"HasTransactionEffect", true},
                         {"isFirstUnlock", false}});
        // Follows the order of the furniture in the configuration, not the drawing order.
        order.push_back(id);
      }
      const nlohmann::ordered_json layout = {{"RoomID", roomID},
                                             {"width", kRoomWidth},
                                             {"height", kRoomHeight},
                                             {"background", background},
                                             {"slots", slots},
                                             {"ConpleteDefault", nlohmann::ordered_json::array()},
                                             {"CompleteOrderShowing", order}};
      if (auto s = bundle.AddLayout(templateName, layout.dump(1)); !s) packer.Fail(s.message());
      // A room without the field counts as "None" and is built in.
      const bool builtIn = room.value("LinkDownloadAsset", "None") == "None";
      const std::string path = builtIn ? "AndroidBundle/" + bundleName : "RoomBundles/Android/" + bundleName;
      finish(bundle, path);
      // The count guards the lookups below, since files[path] would add an empty file for a bundle
      // that failed to finish. Built-in rooms get no entry in the versions list.
      if (!builtIn && files.count(path)) {
        versions["bundles"].push_back({{"bundleName", bundleName},
                                       {"version", kRoomBundleVersion},
                                       {"crc", lumidell::platform::Crc32(files[path])},
                                       {"sha256", lumidell::platform::Sha256Hex(files[path])}});
      }
      ++r;
    }
  }
  // Finished after the loop because each house and room adds its pictures to this one bundle.
  finish(avatars, "AndroidBundle/roomavatar");

  // Kept loaded for the whole run: the tutorials' pictures.
  lumidell::platform::BundleWriter shared("newbundle");
  (void)shared.AddText("about", "Lumidell shared assets\n");
  AddTutorialPictures(packer, shared);
  finish(shared, "AndroidBundle/newbundle");

  files["RoomBundles/online.txt"] = "online\n";
  // Must come after the house loop, which fills the list of versions.
  files["VersionsAssetBundle.json"] = versions.dump(2) + "\n";

  // The last gate: up to here everything is in memory, so a run with failures leaves the output
  // folder untouched.
  if (packer.failures > 0) return 1;
  std::size_t written = 0;
  for (const auto& [path, bytes] : files) {
    // Stops at the first file that cannot be written. Files earlier in path order are in place by
    // then, and the next run finds them unchanged.
    if (!WriteIfChanged(out / path, bytes)) {
      std::fprintf(stderr, "bundle packer: cannot write %s\n", (out / path).string().c_str());
      return 1;
    }
    // Counts unchanged files too, so the summary gives the size of the whole output.
    written += bytes.size();
  }
  std::string fallbacks;
  for (const std::string& emoji : packer.fromFont) fallbacks += " " + emoji;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // The time goes to the console and into no file, so it does not disturb the repeatable output.
  std::printf(
      "bundle packer: %zu pictures from the 3D set, %zu from the emoji font%s%s; %zu bytes in %zu files, %.1f s\n",
      packer.fromSet.size(), packer.fromFont.size(), fallbacks.empty() ? "" : ":", fallbacks.c_str(), written,
      files.size(), seconds);
  return 0;
}
