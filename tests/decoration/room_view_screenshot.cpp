// The rooms as the packer ships them, drawn by the software renderer: the first room empty, half
// furnished (with a locked slot's price card, and in change-furniture mode), finished, and with a
// slot's style picker open; and a room of the second house. The probes read what the pictures
// show: a placed piece changes the room where it stands, it stands there without a frame, the
// three styles of a slot differ, and the second house does not look like the first.
// LUMIDELL_SHOT_DIR keeps the pictures; the ones in tests/decoration/shots are those the probes
// were set against.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/app/language.h"
#include "platform/base/asset_store.h"
#include "platform/render/png.h"
#include "platform/render/sdl_renderer.h"
#include "platform/ui/canvas_renderer.h"
#include "platform/ui/image.h"
#include "tests/decoration/room_rig.h"
#include "tests/testkit/pictures.h"

namespace lumidell::roomtest {
namespace {

std::string SourceResources() {
  const char* env = std::getenv("LUMIDELL_RESOURCES");
  return env ? env : "resources";
}

class RoomScreenshot : public RoomRig {
 protected:
  RoomScreenshot() {
    auto made = platform::CreateOffscreenRenderer({540, 960});
    EXPECT_TRUE(made.ok()) << made.message();
    renderer = std::move(made.value());
    world.services().Set<platform::IRenderer>(renderer.get());
    auto opened = platform::OpenAssetStore(std::nullopt);
    EXPECT_TRUE(opened.ok()) << opened.message();
    assets = std::make_unique<platform::AssetStore>(std::move(opened.value()));
    world.services().Set<platform::IAssetSource>(assets.get());
    settings.packagedFolder = fs::path(SourceResources()) / "AndroidBundle";
    auto config = assets->LoadText("DecorateConfig");
    EXPECT_TRUE(config.ok());
    data.texts.texts["DecorateConfig"] = config.value_or("[]");
    SetOnline(false);
    bundles = &world.CreateGameObject("Bundlewick")
                   .AddComponent<Bundlewick>(
                       settings,
                       BundlewickServices{
                           .preferences = preferences, .http = *http, .random = random, .renderer = renderer.get()});
    Language::Of(world).LoadLanguageFile(Languages::en);
  }
  ~RoomScreenshot() override {
    world.services().Remove<platform::IAssetSource>();
    world.services().Remove<platform::IRenderer>();
  }

  void Furnish(const std::vector<std::pair<std::string, int>>& styles) {
    for (const auto& [id, style] : styles) {
      Slot(id).UnlockStyle(style);
      Seconds(1.2);
    }
  }

  // Draws the scene and keeps the picture.
  void Shoot(const std::string& name) {
    platform::CanvasRenderer(world, *renderer).Render();
    auto shot = renderer->Capture();
    EXPECT_EQ(testkit::MissingPictures(world), std::vector<std::string>{}) << "pictures that did not come";
    ASSERT_TRUE(shot.ok()) << shot.message();
    ASSERT_TRUE(platform::SavePng(shot.value(), dir.path() / (name + ".png")).ok());
    if (const char* keep = std::getenv("LUMIDELL_SHOT_DIR")) {
      (void)platform::SavePng(shot.value(), std::string(keep) + "/" + name + ".png");
    }
    shots.push_back(shot.value().rgba);
    pictures[name] = shot.value();
  }

  // An object's rectangle in screen pixels, shrunk by `inset` of its size on every side.
  struct Box {
    int x0, y0, x1, y1;
  };
  Box ScreenBox(const platform::GameObject& go, double inset = 0.0) const {
    const platform::Rect r = go.WorldRect();
    const platform::Vec2 a = renderer->viewport().CanvasToScreen({r.x + r.width * inset, r.y + r.height * inset});
    const platform::Vec2 b =
        renderer->viewport().CanvasToScreen({r.x + r.width * (1 - inset), r.y + r.height * (1 - inset)});
    return {static_cast<int>(std::min(a.x, b.x)), static_cast<int>(std::min(a.y, b.y)),
            static_cast<int>(std::max(a.x, b.x)), static_cast<int>(std::max(a.y, b.y))};
  }
  static bool Differs(const std::uint8_t* a, const std::uint8_t* b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24;
  }
  // The share of pixels of `box` that differ between two pictures; with `ring` only those of the
  // band between the box and `ring` (the inner box).
  static double Changed(const platform::PixelImage& a, const platform::PixelImage& b, Box box,
                        std::optional<Box> ring = std::nullopt) {
    int changed = 0, total = 0;
    for (int y = std::max(box.y0, 0); y < std::min(box.y1, a.height); ++y) {
      for (int x = std::max(box.x0, 0); x < std::min(box.x1, a.width); ++x) {
        if (ring && x >= ring->x0 && x < ring->x1 && y >= ring->y0 && y < ring->y1) continue;
        ++total;
        changed += Differs(a.PixelAt(x, y), b.PixelAt(x, y)) ? 1 : 0;
      }
    }
    return total ? double(changed) / total : 0.0;
  }
  // Mean colour of a box.
  static std::array<double, 3> Mean(const platform::PixelImage& shot, Box box) {
    std::array<double, 3> sum{};
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y) {
      for (int x = box.x0; x < box.x1; ++x) {
        for (int k = 0; k < 3; ++k) sum[k] += shot.PixelAt(x, y)[k];
        ++n;
      }
    }
    for (double& v : sum) v /= std::max(n, 1);
    return sum;
  }
  static double Distance(std::array<double, 3> a, std::array<double, 3> b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
  }
  // A slot's square (its picture may be mid-bounce; the square is not).
  platform::GameObject& Picture(const std::string& slot) { return Slot(slot).gameObject(); }
  // The room with every slot's picture hidden: the bare backdrop.
  platform::PixelImage Backdrop() {
    std::vector<platform::GameObject*> hidden;
    for (const auto& ref : view->dcr->itemDecoControllers) {
      ItemDecoController* slot = ref.get();
      if (!slot) continue;
      platform::GameObject& go = slot->ImgItem.get()->gameObject();
      if (go.activeSelf()) hidden.push_back(&go);
      go.SetActive(false);
    }
    platform::CanvasRenderer(world, *renderer).Render();
    auto shot = renderer->Capture();
    EXPECT_TRUE(shot.ok());
    for (platform::GameObject* go : hidden) go->SetActive(true);
    return shot.value_or(platform::PixelImage{});
  }

  std::unique_ptr<platform::IRenderer> renderer;
  std::unique_ptr<platform::AssetStore> assets;
  std::vector<std::vector<std::uint8_t>> shots;
  std::map<std::string, platform::PixelImage> pictures;
};

TEST_F(RoomScreenshot, TheFirstRoomEmptyHalfFurnishedFinishedAndWithItsPickerOpen) {
  DecoController& deco = MakeView();
  ASSERT_TRUE(deco.dcr);
  ASSERT_EQ(deco.dcr->itemDecoControllers.size(), 6u);
  Shoot("room_empty");

  Furnish({{"CH0_ROOM0_1", 0}, {"CH0_ROOM0_2", 1}, {"CH0_ROOM0_4", 0}});
  Shoot("room_half");
  Slot("CH0_ROOM0_3").OnItemCLick();
  Seconds(0.6);
  Shoot("room_price_card");
  Slot("CH0_ROOM0_3").OnItemCLick();
  deco.ShowChangeFurniture(true);
  Seconds(0.6);
  Shoot("room_change_mode");
  deco.HideChangeFurniture();
  Seconds(1.0);

  Furnish({{"CH0_ROOM0_3", 2}, {"CH0_ROOM0_5", 0}, {"CH0_ROOM0_6", 1}, {"CH0_ROOM0_1", 1}, {"CH0_ROOM0_1", 2}});
  Shoot("room_finished");

  Slot("CH0_ROOM0_1").OnItemCLick();
  Seconds(0.6);
  Shoot("room_picker");

  ASSERT_EQ(shots.size(), 6u);
  for (std::size_t a = 0; a < shots.size(); ++a) {
    for (std::size_t b = a + 1; b < shots.size(); ++b) EXPECT_NE(shots[a], shots[b]) << a << " and " << b;
  }

  // A placed piece changes the room where it stands, a slot not yet furnished does not change.
  const auto& empty = pictures["room_empty"];
  const auto& half = pictures["room_half"];
  EXPECT_GT(Changed(empty, half, ScreenBox(Picture("CH0_ROOM0_2"), 0.2)), 0.3) << "the sofa stands in the room";
  EXPECT_LT(Changed(empty, half, ScreenBox(Picture("CH0_ROOM0_6"), 0.2)), 0.1) << "the plant's place is unchanged";
  // The empty place is marked: its mark differs from the bare room.
  Slot("CH0_ROOM0_1").OnCancelPanelSelectItemClick();
  Seconds(0.6);
  const platform::PixelImage bare = Backdrop();
  EXPECT_GT(Changed(bare, empty, ScreenBox(Picture("CH0_ROOM0_6"))), 0.05) << "the empty place has its mark";

  // A finished room holds no frame: a tile, a medallion or any frame round a piece covers the
  // arc above it inside the piece's square, where the piece alone (which never reaches its
  // square's top) lets the room show through.
  const auto& finished = pictures["room_finished"];
  for (const auto& ref : view->dcr->itemDecoControllers) {
    ItemDecoController* slot = ref.get();
    ASSERT_NE(slot, nullptr);
    const Box box = ScreenBox(slot->gameObject());
    const double cx = (box.x0 + box.x1) / 2.0, cy = (box.y0 + box.y1) / 2.0, r = (box.x1 - box.x0) * 0.43;
    int covered = 0, samples = 0;
    for (int a = 240; a <= 300; a += 2, ++samples) {
      const int x = static_cast<int>(cx + r * std::cos(a * M_PI / 180)),
                y = static_cast<int>(cy + r * std::sin(a * M_PI / 180));
      covered += Differs(bare.PixelAt(x, y), finished.PixelAt(x, y)) ? 1 : 0;
    }
    EXPECT_LT(covered, samples / 3) << slot->ID << " stands in a frame";
  }

  // The picker shows the slot's three styles side by side, and they differ at a glance.
  const auto& picker = pictures["room_picker"];
  std::array<std::array<double, 3>, 3> styles{};
  for (int k = 0; k < 3; ++k) {
    platform::Image* icon = Slot("CH0_ROOM0_1").imgSelectIcon[static_cast<std::size_t>(k)].get();
    ASSERT_NE(icon, nullptr);
    styles[static_cast<std::size_t>(k)] = Mean(picker, ScreenBox(icon->gameObject(), 0.25));
  }
  EXPECT_GT(Distance(styles[0], styles[1]), 20.0) << "styles 1 and 2";
  EXPECT_GT(Distance(styles[0], styles[2]), 20.0) << "styles 1 and 3";
  EXPECT_GT(Distance(styles[1], styles[2]), 20.0) << "styles 2 and 3";
}

// Every room in its own palette, downloaded as a player would get it, and the music room of the
// second house, built in its house's own way, half furnished.
TEST_F(RoomScreenshot, EveryRoomHasItsOwnColoursAndTheSecondHouseItsOwnLook) {
  DecoController& deco = MakeView();
  ASSERT_TRUE(deco.dcr);
  // Patches of the back wall left of the window and of the floor at the front, clear of every
  // piece.
  const auto colours = [&](const platform::PixelImage& shot) {
    const Box room = ScreenBox(deco.dcr->gameObject());
    const int w = room.x1 - room.x0, h = room.y1 - room.y0;
    const auto wall =
        Mean(shot, {room.x0 + w * 20 / 100, room.y0 + h * 22 / 100, room.x0 + w * 30 / 100, room.y0 + h * 27 / 100});
    const auto floor =
        Mean(shot, {room.x0 + w * 3 / 100, room.y0 + h * 96 / 100, room.x0 + w * 10 / 100, room.y0 + h * 99 / 100});
    return std::array<std::array<double, 3>, 2>{wall, floor};
  };
  std::map<std::string, std::array<std::array<double, 3>, 2>> rooms;
  Shoot("room_0_0_bare");
  rooms["CH0_ROOM0"] = colours(pictures["room_0_0_bare"]);

  const fs::path folder = fs::path(SourceResources()) / "RoomBundles" / "Android";
  for (const char* name : {"room_0_1", "room_0_2", "room_1_0", "room_1_1"})
    served[name] = testkit::ReadFile(folder / name);
  bundles->ApplyVersionsText(testkit::ReadFile(fs::path(SourceResources()) / "VersionsAssetBundle.json"));
  SetOnline(true);
  for (const auto& [h, r] : std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {1, 0}, {1, 1}}) {
    const std::string id = "CH" + std::to_string(h) + "_ROOM" + std::to_string(r);
    deco.InitRoom(h, r);
    ASSERT_TRUE(RunUntil([&] { return deco.dcr && deco.dcr->RoomID == id; })) << id << " is shown";
    Seconds(1.0);
    const std::string name = "room_" + std::to_string(h) + "_" + std::to_string(r) + "_bare";
    Shoot(name);
    rooms[id] = colours(pictures[name]);
  }
  for (auto a = rooms.begin(); a != rooms.end(); ++a) {
    for (auto b = std::next(a); b != rooms.end(); ++b) {
      const double apart = Distance(a->second[0], b->second[0]) + Distance(a->second[1], b->second[1]);
      EXPECT_GT(apart, 40.0) << a->first << " and " << b->first << " share their colours";
    }
  }

  Slot("CH1_ROOM1_1").UnlockStyle(0);
  Seconds(1.2);
  Slot("CH1_ROOM1_5").UnlockStyle(1);
  Seconds(1.2);
  Shoot("room_house1");
}

}  // namespace
}  // namespace lumidell::roomtest
