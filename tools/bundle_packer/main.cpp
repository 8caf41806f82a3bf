// The bundle packer: builds the game's bundles from the content at build time.
//
//   lumidell_bundle_packer --resources DIR [--out DIR] [--font FILE]
//
// Reads the icon table and the decoration configuration of DIR and writes into --out (DIR when
// not given): the app's bundles "iconitem", "roomavatar", "newbundle" and "room_0_0" in
// "AndroidBundle/", every other room bundle in "RoomBundles/Android/" (the folder the desktop
// game downloads rooms from), the probe page "RoomBundles/online.txt" and the versions text
// "VersionsAssetBundle.json". The output depends only on the input: running it again gives the
// same bytes, and files whose bytes did not change are not rewritten.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/base/file_io.h"
#include "platform/bundle/bundle_file.h"
#include "platform/json/json_value.h"
#include "platform/render/png.h"
#include "tools/bundle_packer/emoji.h"
#include "tools/bundle_packer/paint.h"

namespace fs = std::filesystem;
using lumidell::platform::PixelImage;
using namespace lumidell::packer;

namespace {

// The checksum already changes with every byte of a room, which replaces cached copies; the
// version is there for a change the checksum cannot show (the format's meaning, say).
constexpr std::uint32_t kRoomBundleVersion = 1;
constexpr int kRoomWidth = 1080;
constexpr int kRoomHeight = 1500;
constexpr int kSlotSize = 300;
constexpr int kIconSize = 160;
constexpr int kItemIconSize = 128;
constexpr int kAvatarSize = 256;

struct Icon {
  std::string emoji;
  Rgba tint;
};

struct Anchor {
  double x, y, size;
};
// Where the slots of a room stand, in the order of its configuration: two on the wall beside the
// window, one against the back wall, the rest on the floor, nearer ones lower down.
constexpr Anchor kAnchors[] = {{260, 560, 260}, {820, 560, 260}, {540, 850, 300}, {195, 1060, 300},
                               {885, 1060, 300}, {540, 1175, 320}, {320, 1365, 290}, {760, 1365, 290}};

struct Packer {
  std::map<std::string, Icon> icons;
  std::unique_ptr<EmojiFont> font;
  int failures = 0;

  void Fail(const std::string& message) {
    std::fprintf(stderr, "bundle packer: %s\n", message.c_str());
    ++failures;
  }

  PixelImage EmojiOf(const std::string& key) {
    auto found = icons.find(key);
    if (found == icons.end()) {
      Fail("the icon table has no entry " + key);
      return {};
    }
    auto picture = font->Picture(found->second.emoji);
    if (!picture) {
      Fail(key + ": " + picture.message());
      return {};
    }
    return std::move(picture).value();
  }

  Rgba TintOf(const std::string& key, Rgba fallback) {
    auto found = icons.find(key);
    return found == icons.end() ? fallback : found->second.tint;
  }

  std::string Png(const PixelImage& image) {
    auto png = lumidell::platform::EncodePng(image);
    if (!png) {
      Fail("PNG: " + png.message());
      return {};
    }
    return std::move(png).value();
  }
};

// The emoji centred in a square of `size`, at `scale` of it, with a soft drop shadow.
void DrawEmoji(PixelImage& image, const PixelImage& emoji, double cx, double cy, double box, double shadow = 0.18) {
  if (emoji.empty()) return;
  const double fit = box / std::max(emoji.width, emoji.height);
  const double w = emoji.width * fit, h = emoji.height * fit;
  if (shadow > 0) DrawSilhouette(image, emoji, cx - w / 2 + box * 0.03, cy - h / 2 + box * 0.05, w, h, {0.25, 0.16, 0.1, shadow});
  Draw(image, emoji, cx - w / 2, cy - h / 2, w, h);
}

void Sparkle(PixelImage& image, double cx, double cy, double r, Rgba color) {
  Fill(image, Convex({{cx, cy - r}, {cx + r * 0.28, cy}, {cx, cy + r}, {cx - r * 0.28, cy}}), color);
  Fill(image, Convex({{cx - r, cy}, {cx, cy - r * 0.28}, {cx + r, cy}, {cx, cy + r * 0.28}}), color);
}

// One furniture style: the three styles differ in their shape (cushioned square, round medallion,
// gem-cut hexagon with sparkles) as well as in their tint.
PixelImage StyleTile(int style, const PixelImage& emoji, Rgba tint, int size) {
  PixelImage image = Blank(size, size);
  const double s = size, c = s / 2;
  const Rgba rim = Shade(tint, 0.78);
  Fill(image, Ellipse(c, s * 0.9, s * 0.36, s * 0.06), {0.3, 0.2, 0.12, 0.22});
  if (style == 1) {
    Fill(image, RoundedRect(s * 0.08, s * 0.08, s * 0.92, s * 0.88, s * 0.16), rim);
    FillGradient(image, RoundedRect(s * 0.1, s * 0.1, s * 0.9, s * 0.85, s * 0.14), Shade(tint, 1.25), tint, 0, size);
    Fill(image, RoundedRect(s * 0.16, s * 0.13, s * 0.84, s * 0.2, s * 0.04), {1, 1, 1, 0.35});
  } else if (style == 2) {
    Fill(image, Circle(c, c - s * 0.02, s * 0.42), rim);
    FillGradient(image, Circle(c, c - s * 0.02, s * 0.39), Shade(tint, 1.3), Shade(tint, 0.95), 0, size);
    Fill(image, Offset(Circle(c, c - s * 0.02, s * 0.33), 0), {1, 1, 1, 0.18});
    Fill(image, Circle(c, c - s * 0.02, s * 0.31), Shade(tint, 1.05));
  } else {
    Fill(image, RegularPolygon(c, c - s * 0.02, s * 0.44, 6, M_PI / 6), rim);
    FillGradient(image, RegularPolygon(c, c - s * 0.02, s * 0.405, 6, M_PI / 6), Shade(tint, 1.3), Shade(tint, 0.92), 0, size);
    Sparkle(image, s * 0.2, s * 0.2, s * 0.07, {1, 0.97, 0.8, 0.95});
    Sparkle(image, s * 0.82, s * 0.27, s * 0.05, {1, 0.97, 0.8, 0.9});
    Sparkle(image, s * 0.78, s * 0.8, s * 0.045, {1, 0.97, 0.8, 0.85});
  }
  DrawEmoji(image, emoji, c, c - s * 0.03, s * 0.58);
  return image;
}

// The empty place of a piece not yet bought: a faint outline and a ghost of the piece.
PixelImage EmptyTile(const PixelImage& emoji, int size) {
  PixelImage image = Blank(size, size);
  const double s = size, c = s / 2;
  Fill(image, Ellipse(c, s * 0.9, s * 0.34, s * 0.05), {0.3, 0.2, 0.12, 0.12});
  const auto outer = RoundedRect(s * 0.1, s * 0.1, s * 0.9, s * 0.86, s * 0.16);
  const auto inner = RoundedRect(s * 0.125, s * 0.125, s * 0.875, s * 0.835, s * 0.14);
  Fill(image, [&](double x, double y) { return std::max(outer(x, y), -inner(x, y)); }, {1, 1, 1, 0.75});
  Fill(image, inner, {1, 1, 1, 0.22});
  if (!emoji.empty()) {
    const double fit = s * 0.52 / std::max(emoji.width, emoji.height);
    DrawSilhouette(image, emoji, c - emoji.width * fit / 2, c - s * 0.03 - emoji.height * fit / 2, emoji.width * fit,
                   emoji.height * fit, {0.45, 0.4, 0.38, 0.3});
  }
  return image;
}

struct RoomColours {
  Rgba wall, sideWall, floor, plank, trim, accent;
};

RoomColours ColoursOf(Rgba tint) {
  const Rgba wood{0.70, 0.49, 0.32, 1};
  RoomColours c;
  c.wall = tint;
  c.sideWall = Shade(tint, 0.86);
  c.floor = Shade(Mix(tint, wood, 0.62), 0.95);
  c.plank = Shade(c.floor, 0.82);
  c.trim = Shade(tint, 1.6);
  c.accent = Shade(Mix(tint, Rgba{0.78, 0.42, 0.38, 1}, 0.55), 0.95);
  return c;
}

// A room seen from its door: back wall with striped paper, a curtained window, two side walls,
// a plank floor and a rug, all in the room's own colours.
PixelImage RoomBackdrop(const RoomColours& c) {
  PixelImage image = Blank(kRoomWidth, kRoomHeight);
  const double W = kRoomWidth, H = kRoomHeight, left = 140, right = W - 140, base = 930, corner = 1080;
  const auto backWall = RoundedRect(left, -10, right, base, 0);
  FillGradient(image, backWall, Shade(c.wall, 1.12), c.wall, 0, int(base));
  for (double x = left + 30; x < right; x += 64) {
    Fill(image, RoundedRect(x, -10, x + 26, base, 0), WithAlpha(Shade(c.wall, 0.93), 0.55), int(x), 0, int(x + 27), int(base));
  }
  Fill(image, Convex({{0, -10}, {left, -10}, {left, base}, {0, corner}}), c.sideWall);
  Fill(image, Convex({{W, -10}, {right, -10}, {right, base}, {W, corner}}), c.sideWall);
  // Window with sky, cross bars and curtains.
  const double wx0 = 395, wx1 = 685, wy0 = 140, wy1 = 470;
  Fill(image, RoundedRect(wx0 - 16, wy0 - 16, wx1 + 16, wy1 + 16, 14), c.trim);
  FillGradient(image, RoundedRect(wx0, wy0, wx1, wy1, 6), {0.62, 0.82, 0.95, 1}, {0.9, 0.96, 0.98, 1}, int(wy0), int(wy1));
  Fill(image, Circle(wx0 + 70, wy0 + 70, 34), {1, 0.97, 0.82, 0.9});
  Fill(image, RoundedRect((wx0 + wx1) / 2 - 7, wy0, (wx0 + wx1) / 2 + 7, wy1, 2), c.trim);
  Fill(image, RoundedRect(wx0, (wy0 + wy1) / 2 - 7, wx1, (wy0 + wy1) / 2 + 7, 2), c.trim);
  Fill(image, RoundedRect(wx0 - 20, wy1 + 10, wx1 + 20, wy1 + 34, 8), Shade(c.trim, 0.9));
  Fill(image, Convex({{wx0 - 60, wy0 - 40}, {wx0 + 20, wy0 - 40}, {wx0 - 10, wy1 + 40}, {wx0 - 70, wy1 + 40}}), c.accent);
  Fill(image, Convex({{wx1 - 20, wy0 - 40}, {wx1 + 60, wy0 - 40}, {wx1 + 70, wy1 + 40}, {wx1 + 10, wy1 + 40}}), c.accent);
  Fill(image, RoundedRect(wx0 - 90, wy0 - 58, wx1 + 90, wy0 - 42, 8), Shade(c.accent, 0.7));
  // Floor, planks and skirting.
  const auto floor = Convex({{0, corner}, {left, base}, {right, base}, {W, corner}, {W, H + 10}, {0, H + 10}});
  FillGradient(image, floor, Shade(c.floor, 0.92), Shade(c.floor, 1.08), int(base), int(H));
  for (double y = base + 26, step = 26; y < H; step *= 1.16, y += step) {
    const auto line = RoundedRect(-10, y, W + 10, y + 3, 0);
    Fill(image, [&](double x, double yy) { return std::max(line(x, yy), floor(x, yy)); }, WithAlpha(c.plank, 0.7), 0,
         int(y) - 1, kRoomWidth - 1, int(y) + 4);
  }
  Fill(image, RoundedRect(left, base - 26, right, base, 0), c.trim);
  Fill(image, Convex({{0, corner - 26}, {left, base - 26}, {left, base}, {0, corner}}), Shade(c.trim, 0.9));
  Fill(image, Convex({{W, corner - 26}, {right, base - 26}, {right, base}, {W, corner}}), Shade(c.trim, 0.9));
  // Rug.
  Fill(image, Ellipse(W / 2, 1235, 360, 118), Shade(c.accent, 0.85));
  Fill(image, Ellipse(W / 2, 1235, 330, 100), c.accent);
  Fill(image, Ellipse(W / 2, 1235, 250, 70), WithAlpha(Shade(c.accent, 1.35), 0.8));
  return image;
}

PixelImage RoomAvatar(const RoomColours& c, const PixelImage& emoji) {
  PixelImage image = Blank(kAvatarSize, kAvatarSize);
  const double s = kAvatarSize;
  const auto frame = RoundedRect(s * 0.04, s * 0.04, s * 0.96, s * 0.96, s * 0.16);
  Fill(image, frame, Shade(c.trim, 0.95));
  const auto inside = RoundedRect(s * 0.08, s * 0.08, s * 0.92, s * 0.92, s * 0.13);
  Fill(image, [&](double x, double y) { return std::max(inside(x, y), y - s * 0.64); }, c.wall);
  Fill(image, [&](double x, double y) { return std::max(inside(x, y), s * 0.64 - y); }, c.floor);
  Fill(image, Ellipse(s / 2, s * 0.76, s * 0.3, s * 0.07), c.accent);
  DrawEmoji(image, emoji, s / 2, s * 0.52, s * 0.5);
  return image;
}

PixelImage HouseAvatar(Rgba tint, const PixelImage& emoji) {
  PixelImage image = Blank(kAvatarSize, kAvatarSize);
  const double s = kAvatarSize;
  Fill(image, Circle(s / 2, s / 2, s * 0.46), Shade(tint, 0.8));
  FillGradient(image, Circle(s / 2, s / 2, s * 0.43), Shade(tint, 1.3), tint, 0, kAvatarSize);
  DrawEmoji(image, emoji, s / 2, s * 0.5, s * 0.6);
  return image;
}

PixelImage ItemIcon(Rgba tint, const PixelImage& emoji) {
  PixelImage image = Blank(kItemIconSize, kItemIconSize);
  const double s = kItemIconSize;
  FillGradient(image, Circle(s / 2, s / 2, s * 0.47), Shade(tint, 1.2), tint, 0, kItemIconSize);
  DrawEmoji(image, emoji, s / 2, s / 2, s * 0.72, 0.14);
  return image;
}

bool WriteIfChanged(const fs::path& path, const std::string& bytes) {
  if (auto old = lumidell::platform::ReadFileBytes(path); old && *old == bytes) return true;
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  return static_cast<bool>(lumidell::platform::WriteFileAtomic(path, bytes));
}

}  // namespace

int main(int argc, char** argv) {
  fs::path resources, out;
  std::string fontPath = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--resources") resources = argv[i + 1];
    else if (flag == "--out") out = argv[i + 1];
    else if (flag == "--font") fontPath = argv[i + 1];
  }
  if (resources.empty()) {
    std::fprintf(stderr, "usage: lumidell_bundle_packer --resources DIR [--out DIR] [--font FILE]\n");
    return 2;
  }
  if (out.empty()) out = resources;

  Packer packer;
  auto font = EmojiFont::Open(fontPath);
  if (!font) {
    std::fprintf(stderr, "bundle packer: %s\n", font.message().c_str());
    return 1;
  }
  packer.font = std::move(font).value();

  nlohmann::json iconTable, decoration;
  try {
    iconTable = nlohmann::json::parse(lumidell::platform::ReadFileBytes(resources / "icons.json").value_or(""));
    decoration = nlohmann::json::parse(lumidell::platform::ReadFileBytes(resources / "DecorateConfig.json").value_or(""));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bundle packer: cannot read the content: %s\n", e.what());
    return 1;
  }
  for (const auto& [key, entry] : iconTable.items()) {
    packer.icons[key] = Icon{entry.value("emoji", ""), FromHex(entry.value("tint", ""))};
  }

  std::map<std::string, std::string> files;  // path below out -> bytes
  const auto finish = [&](const lumidell::platform::BundleWriter& writer, const std::string& path) {
    auto bytes = writer.Finish();
    if (!bytes) packer.Fail(bytes.message());
    else files[path] = std::move(bytes).value();
  };

  // Item and reward icons: everything in the table that is not a house, room or furniture.
  lumidell::platform::BundleWriter iconitem("iconitem");
  for (const auto& [key, icon] : packer.icons) {
    if (key.starts_with("CH")) continue;
    if (auto s = iconitem.AddSprite("icon_" + key, packer.Png(ItemIcon(icon.tint, packer.EmojiOf(key)))); !s) {
      packer.Fail(s.message());
    }
  }
  finish(iconitem, "AndroidBundle/iconitem");

  lumidell::platform::BundleWriter avatars("roomavatar");
  nlohmann::ordered_json versions = {{"bundles", nlohmann::ordered_json::array()}};
  for (const auto& house : decoration) {
    const int h = house.value("ID", 0);
    const std::string houseID = "CH" + std::to_string(h);
    (void)avatars.AddSprite(houseID + "_AVA",
                            packer.Png(HouseAvatar(packer.TintOf(houseID, {0.9, 0.9, 0.9, 1}), packer.EmojiOf(houseID))));
    int r = 0;
    for (const auto& room : house.value("Rooms", nlohmann::json::array())) {
      const std::string roomID = room.value("RoomID", "");
      const std::string bundleName = "room_" + std::to_string(h) + "_" + std::to_string(r);
      const std::string templateName = std::to_string(h) + "_" + std::to_string(r);
      const RoomColours colours = ColoursOf(packer.TintOf(roomID + "_AVA", {0.95, 0.9, 0.84, 1}));
      const PixelImage roomEmoji = packer.EmojiOf(roomID + "_AVA");
      const PixelImage avatar = RoomAvatar(colours, roomEmoji);
      (void)avatars.AddSprite(roomID + "_AVA", packer.Png(avatar));
      (void)avatars.AddSprite(roomID + "_AVA_OFF", packer.Png(Greyscale(avatar)));

      lumidell::platform::BundleWriter bundle(bundleName);
      const std::string background = templateName + "_BG";
      (void)bundle.AddSprite(background, packer.Png(RoomBackdrop(colours)));
      nlohmann::ordered_json slots = nlohmann::ordered_json::array();
      nlohmann::ordered_json order = nlohmann::ordered_json::array();
      const auto& furniture = room.value("Furniture", nlohmann::json::array());
      if (furniture.size() > std::size(kAnchors)) {
        packer.Fail(roomID + " has more slots than a room has places for");
        continue;
      }
      // Lower on screen is nearer, so it is drawn later.
      std::vector<std::size_t> byDepth;
      for (std::size_t i = 0; i < furniture.size(); ++i) byDepth.push_back(i);
      std::stable_sort(byDepth.begin(), byDepth.end(), [&](std::size_t a, std::size_t b) {
        return kAnchors[a].y < kAnchors[b].y;
      });
      std::vector<int> drawOrder(furniture.size());
      for (std::size_t d = 0; d < byDepth.size(); ++d) drawOrder[byDepth[d]] = static_cast<int>(d);
      for (std::size_t i = 0; i < furniture.size(); ++i) {
        const std::string id = furniture[i].value("ID", "");
        const Anchor anchor = kAnchors[i];
        const PixelImage emoji = packer.EmojiOf(id + "_1");
        (void)bundle.AddSprite(id + "_0", packer.Png(EmptyTile(emoji, kSlotSize)));
        for (int style = 1; style <= 3; ++style) {
          const std::string name = id + "_" + std::to_string(style);
          const Rgba tint = packer.TintOf(name, {0.9, 0.9, 0.9, 1});
          const PixelImage styleEmoji = packer.EmojiOf(name);
          (void)bundle.AddSprite(name, packer.Png(StyleTile(style, styleEmoji, tint, kSlotSize)), 0.5, 0.5);
          (void)bundle.AddSprite(name + "_ICON", packer.Png(StyleTile(style, styleEmoji, tint, kIconSize)));
        }
        slots.push_back({{"ID", id},
                         {"x", anchor.x - kRoomWidth / 2.0},
                         {"y", kRoomHeight / 2.0 - anchor.y},
                         {"width", anchor.size},
                         {"height", anchor.size},
                         {"order", drawOrder[i]},
                         {"HasDefaultImage", true},
                         {"HasTransactionEffect", true},
                         {"isFirstUnlock", false}});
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
      const bool builtIn = room.value("LinkDownloadAsset", "None") == "None";
      const std::string path = builtIn ? "AndroidBundle/" + bundleName : "RoomBundles/Android/" + bundleName;
      finish(bundle, path);
      if (!builtIn && files.count(path)) {
        versions["bundles"].push_back({{"bundleName", bundleName},
                                       {"version", kRoomBundleVersion},
                                       {"crc", lumidell::platform::Crc32(files[path])}});
      }
      ++r;
    }
  }
  finish(avatars, "AndroidBundle/roomavatar");

  // Kept loaded for the whole run; nothing looks anything up in it by name yet.
  lumidell::platform::BundleWriter shared("newbundle");
  (void)shared.AddText("about", "Lumidell shared assets\n");
  finish(shared, "AndroidBundle/newbundle");

  files["RoomBundles/online.txt"] = "online\n";
  files["VersionsAssetBundle.json"] = versions.dump(2) + "\n";

  if (packer.failures > 0) return 1;
  for (const auto& [path, bytes] : files) {
    if (!WriteIfChanged(out / path, bytes)) {
      std::fprintf(stderr, "bundle packer: cannot write %s\n", (out / path).string().c_str());
      return 1;
    }
  }
  return 0;
}
