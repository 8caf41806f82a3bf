/*
 * Packs small room bundles in memory and runs the real data controller, bundle manager and room
 * view on them, frame by frame. The constructor writes room 0 to the packaged folder and keeps the
 * others in `served`, from which SetOnline makes the HTTP replies and MakeBundles the version
 * list. A test that changes settings or bundles does so before MakeView, which calls MakeBundles
 * itself. Slot and Picture need a view that already shows its room.
 */
#include "tests/decoration/room_rig.h"

#include <chrono>
#include <thread>

namespace lumidell::roomtest {

// The names must agree across bundle, layout and configuration. For h 0, r 1 and two slots this
// gives bundle room_0_1, layout 0_1, background 0_1_BG, room id CH0_ROOM1 and slots CH0_ROOM1_1
// and CH0_ROOM1_2.
std::string RoomBundle(int h, int r, int slots, const std::string& extraSlotJson) {
  const std::string room = "CH" + std::to_string(h) + "_ROOM" + std::to_string(r);
  platform::BundleWriter writer("room_" + std::to_string(h) + "_" + std::to_string(r));
  std::string list;
  for (int n = 1; n <= slots; ++n) {
    const std::string id = room + "_" + std::to_string(n);
    for (const char* end : {"_0", "_1", "_2", "_3", "_1_ICON", "_2_ICON", "_3_ICON"}) {
      (void)writer.AddSprite(id + end, testing_bundles::FakePng(40, 30), 0.5, 0.5);
    }
    if (!list.empty()) list += ",";
    // Slots stand 100 apart, so slots 1, 2 and 3 get x -200, -100 and 0. Slot 1 alone has a
    // default image and slot 2 alone a transaction effect. Extra JSON lands just before the
    // closing brace, so it must begin with a comma.
    list += R"({"ID":")" + id + R"(","x":)" + std::to_string(n * 100 - 300) +
            R"(,"y":0,"width":200,"height":150,"order":)" + std::to_string(n) + R"(,"HasDefaultImage":)" +
            (n == 1 ? "true" : "false") + R"(,"HasTransactionEffect":)" + (n == 2 ? "true" : "false") + extraSlotJson +
            "}";
  }
  (void)writer.AddSprite(std::to_string(h) + "_" + std::to_string(r) + "_BG", testing_bundles::FakePng(108, 150), 0.5,
                         0.5);
  (void)writer.AddLayout(std::to_string(h) + "_" + std::to_string(r),
                         R"({"RoomID":")" + room + R"(","width":1080,"height":1500,"background":")" +
                             std::to_string(h) + "_" + std::to_string(r) + R"(_BG","slots":[)" + list + "]}");
  return writer.Finish().value();
}

// Furniture counts match the slot counts packed by the constructor (3, 2, 1, 1), and the download
// names match the keys of `served`. The unlock condition appears as "None", as empty, as a
// furniture id and left out, and one price has a fraction.
std::string DecorateConfig() {
  return R"([{"HouseID":"CH0","ID":0,"Rooms":[
    {"RoomID":"CH0_ROOM0","Furniture":[
      {"ID":"CH0_ROOM0_1","UnlockCost":{"Key":"0","Value":"50"},"UnlockCondition":"None"},
      {"ID":"CH0_ROOM0_2","UnlockCost":{"Key":"1","Value":"30"},"UnlockCondition":""},
      {"ID":"CH0_ROOM0_3","UnlockCost":{"Key":"0","Value":"120.7"},"UnlockCondition":"CH0_ROOM0_1"}],
     "LinkDownloadAsset":"None"},
    {"RoomID":"CH0_ROOM1","Furniture":[{"ID":"CH0_ROOM1_1","UnlockCost":{"Key":"0","Value":"10"}},
                                       {"ID":"CH0_ROOM1_2","UnlockCost":{"Key":"0","Value":"10"}}],
     "LinkDownloadAsset":"room_0_1"},
    {"RoomID":"CH0_ROOM2","Furniture":[{"ID":"CH0_ROOM2_1","UnlockCost":{"Key":"0","Value":"10"}}],
     "LinkDownloadAsset":"room_0_2"},
    {"RoomID":"CH0_ROOM3","Furniture":[{"ID":"CH0_ROOM3_1","UnlockCost":{"Key":"0","Value":"10"}}],
     "LinkDownloadAsset":"room_0_3"}]}])";
}

RoomRig::RoomRig(platform::IHttpClient* client, ITaskEngine* engine) {
  fs::create_directories(dir.path() / "app");
  testkit::WriteFile(dir.path() / "app" / "room_0_0", RoomBundle(0, 0, 3));
  served["room_0_1"] = RoomBundle(0, 1, 2);
  served["room_0_2"] = RoomBundle(0, 2, 1);
  served["room_0_3"] = RoomBundle(0, 3, 1);
  settings.packagedFolder = dir.path() / "app";
  settings.dataFolder = dir.path() / "data";
  settings.BundlesBaseUrl = "https://rooms.test";
  settings.forceDownloadFolder = "https://fallback.test/Android/";
  settings.probeUrl = "https://rooms.test/online.txt";
  settings.wellKnownUrls = {settings.probeUrl, settings.probeUrl};
  settings.downloadStallSeconds = 1.0;
  http = client ? client : &fake;
  // Comes after the probe address and the bundles are set, because it reads both.
  SetOnline(true);
  data.texts.texts["DecorateConfig"] = DecorateConfig();
  dataController = &world.CreateGameObject("DataController")
                        .AddComponent<DataController>(
                            dir.path() / "data",
                            data.Services(engine ? *engine : data.taskEngine, nullptr, nullptr, &world.parts()));
  fs::create_directories(dir.path() / "data");
  shellPlug = world.parts().Plug<IRoomShell>(shell);
}

// Starts from no replies, so replies a test added by hand are lost as well. It copies `served` as
// it is now; bundles added later need another call. The fallback folder gets no reply here, and a
// client passed to the constructor is not affected.
void RoomRig::SetOnline(bool online) {
  fake.replies.clear();
  if (!online) return;
  fake.replies[settings.probeUrl] = {200, "online"};
  for (const auto& [name, bytes] : served) fake.replies["https://rooms.test/Android/" + name] = {200, bytes};
}

Bundlewick& RoomRig::MakeBundles() {
  // A second call returns the existing manager without rebuilding the version list, so later
  // changes to `served` do not reach it.
  if (bundles) return *bundles;
  bundles = &world.CreateGameObject("Bundlewick")
                 .AddComponent<Bundlewick>(
                     settings, BundlewickServices{.preferences = preferences, .http = *http, .random = random});
  std::string versions;
  for (const auto& [name, bytes] : served) {
    if (!versions.empty()) versions += ",";
    // The checksum is taken from the very bytes that are served, so a download passes the check as
    // long as `served` stays unchanged.
    versions += R"({"bundleName":")" + name + R"(","version":1,"crc":)" + std::to_string(platform::Crc32(bytes)) + "}";
  }
  bundles->ApplyVersionsText(R"({"bundles":[)" + versions + "]}");
  return *bundles;
}

DecoController& RoomRig::MakeView() {
  MakeBundles();
  view = &BuildRoomView(world.scenes().GetActiveScene(),
                        DecoControllerServices{.texts = data.texts, .packaged = nullptr, .storage = &storage});
  Frames(2);
  // Runs 0.1 s past the view's start wait, so that the wait is surely over on return.
  Seconds(DecoController::kStartWait + 0.1);
  return *view;
}

// The limit is 15 s of real time, while each frame moves the manual clock by 1/60 s after a real
// pause of at least 1 ms. Simulated time can thus run far ahead: a 400 ms answer may span up to
// 400 frames, about 6.7 simulated seconds. A condition that already holds returns without running
// a frame.
bool RoomRig::RunUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    loop.RunFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

ItemDecoController& RoomRig::Slot(const std::string& id) {
  ItemDecoController* slot = view->dcr ? view->dcr->GetItemDecoControllerByID(id) : nullptr;
  EXPECT_NE(slot, nullptr) << id;
  return *slot;
}

// An empty name means that the slot shows no sprite.
std::string RoomRig::Picture(const std::string& id) {
  auto sprite = Slot(id).CurrentSprite();
  return sprite ? sprite->name : "";
}

}  // namespace lumidell::roomtest
