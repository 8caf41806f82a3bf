/*
 * Answers the calls of a DataController from plain fields and notes them in counters and lists. A
 * test sets the fields, builds a controller with Make or from Services, lets it act and then reads
 * what was noted. The services refer to the rig's own members, so a field changed later is seen by
 * a controller that already exists, and controllers made from one rig share its state and folder.
 * The rig must therefore outlive them. Differences stands apart from this and compares records
 * that were already flattened into lines.
 */
#include "tests/core/core_fakes.h"

#include <algorithm>
#include <utility>

namespace lumidell::testing {

// Server time and local time are separate fields and neither moves by itself, so a test can set
// them apart. The server field starts at 0.
double ManualGameClock::GetUnixTimeStampNow(bool serverTime) const { return serverTime ? server : now; }
void ManualGameClock::ClearTimers() { ++clears; }

platform::Result<std::string> MapConfigTexts::GetText(std::string_view key) {
  // The key is noted before the lookup, so asked also holds the keys that had no text.
  asked.emplace_back(key);
  auto it = texts.find(std::string(key));
  if (it == texts.end()) return platform::Error{"no text " + std::string(key), platform::ErrorKind::NotFound};
  return it->second;
}

// The date is ignored: the answer is the same pair on every day.
std::array<std::string, 2> RecordingShopRules::NewPlayerSaleOfTheDayPack(const platform::CalendarTime&) {
  return {"starter_pack_1", "item_pack_2"};
}
void RecordingShopRules::SetUpIAPData(IAPData&) { ++setUps; }

void RecordingCloudCopy::PostData(const GameData& gameData) { posted.push_back(gameData.SaveTime); }

void ScriptedTaskEngine::AddGameDataCurrentTask(DataController& data, const std::string& TaskID) {
  inner.AddGameDataCurrentTask(data, TaskID);
}
// The rebuild is counted even when it is told to fail. A failure returns before the inner engine
// is reached, so the inner engine changes nothing in the data.
platform::Status ScriptedTaskEngine::ReSetListGameCurrentTasks(DataController& data) {
  ++rebuilds;
  if (failWith) return platform::Error{*failWith};
  return inner.ReSetListGameCurrentTasks(data);
}
// Only counts the call and reports success; the inner engine isn't asked, so no task changes here.
platform::Status ScriptedTaskEngine::ReCheckGameTask(DataController&) {
  ++rechecks;
  return platform::Status::Ok();
}

void RecordingGameAnalytics::FASetEvent(std::string_view name, const AnalyticsParameters& parameters) {
  calls.push_back({std::string(name), parameters, std::nullopt});
}
void RecordingGameAnalytics::FALogEvent(std::string_view name) {
  calls.push_back({std::string(name), {}, std::nullopt});
}
// Properties go into the same list as events, which keeps the order between the two. An event has
// no property value, and that is how they are told apart.
void RecordingGameAnalytics::FASetUserProperty(std::string_view name, std::string_view property) {
  calls.push_back({std::string(name), {}, std::string(property)});
}
std::optional<std::string> RecordingGameAnalytics::Property(const std::string& name) const {
  // Searching from the end finds the latest setting. An event of the same name has no property and
  // is passed over.
  for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
    if (it->name == name && it->property) return it->property;
  }
  return std::nullopt;
}
// Counts events and property settings alike, so a name used for both is counted for both.
int RecordingGameAnalytics::Count(const std::string& name) const {
  return static_cast<int>(
      std::count_if(calls.begin(), calls.end(), [&](const AnalyticsCall& c) { return c.name == name; }));
}

void CountingAdsRules::InitAds() { ++inits; }
void CountingAdsRules::ShowInterstitial(int trigger) { interstitials.push_back(trigger); }

void CountingReminders::SetUpNotification() { ++setUps; }
// Leaves no trace, so setUps stays the number of SetUpNotification calls alone.
void CountingReminders::ResetSetPush830() {}

void CountingPlayerClassify::LoadData() { ++loads; }
int CountingPlayerClassify::GetPlayerClassifyLevel() { return 0; }
AdsSettings CountingPlayerClassify::GetAdsSettings() { return {}; }
AdsFullCondition CountingPlayerClassify::GetAdsFullCondition() { return {}; }
const PlayerClassifyData& CountingPlayerClassify::playerClassifyData() const { return data; }

void FakeBundleCache::StartPrepareBundle() { ++starts; }
// The answer depends only on the names a test put in cached; StartPrepareBundle adds none.
bool FakeBundleCache::HasPredownload(std::string_view name) const {
  return std::find(cached.begin(), cached.end(), name) != cached.end();
}

// The two ways to load share one list and differ in the second field: true here, false for a
// direct load, whose save flag is also false.
void RecordingScenes::LoadScene(const std::string& sceneName, bool saveData) {
  requests.push_back({sceneName, true, saveData});
}
void RecordingScenes::LoadSceneDirect(const std::string& sceneName) { requests.push_back({sceneName, false, false}); }

void RecordingDisplay::SetTextEnergy() { calls.push_back("SetTextEnergy"); }
void RecordingDisplay::SetTextGold() { calls.push_back("SetTextGold"); }
void RecordingDisplay::SetTextGem() { calls.push_back("SetTextGem"); }
void RecordingDisplay::UpdateEXP(bool playSound) {
  calls.push_back(playSound ? "UpdateEXP(true)" : "UpdateEXP(false)");
}
void RecordingDisplay::UpdateTextEnergyCountTime(bool, const std::string&) {
  calls.push_back("UpdateTextEnergyCountTime");
}
platform::Status RecordingDisplay::SpawnReward(const std::string&, const platform::GameObject&, bool) {
  calls.push_back("SpawnReward");
  return platform::Status::Ok();
}
void RecordingDisplay::SpawnRewardCoin(int, const platform::GameObject&, bool) { calls.push_back("SpawnRewardCoin"); }
void RecordingDisplay::SpawnRewardGem(int, const platform::GameObject&, bool) { calls.push_back("SpawnRewardGem"); }
void RecordingDisplay::SpawnRewardEnergy(int, const platform::GameObject&, bool) {
  calls.push_back("SpawnRewardEnergy");
}
void RecordingDisplay::SpawnRewardEXP(int, const platform::GameObject&, bool) { calls.push_back("SpawnRewardEXP"); }
// The reference is empty, so a caller that asks for the holder gets no object.
platform::WeakRef<platform::GameObject> RecordingDisplay::InQueueHolder() const { return {}; }

DataControllerRig::DataControllerRig(std::filesystem::path folder) : dataFolder(std::move(folder)) {}
DataControllerRig::~DataControllerRig() = default;

DataControllerServices DataControllerRig::Services() { return Services(taskEngine); }
DataControllerServices DataControllerRig::Services(ITaskEngine& engine, platform::IRandom* random,
                                                   const platform::IDeviceInfo* device,
                                                   const platform::PartRegistry* onParts, ICloudCopy* onCloud) {
  // Designated initialisers must follow the order in which DataControllerServices declares its
  // fields, so a new service goes in at its declared place. A null onCloud or onParts picks the
  // rig's own, while random and device are passed on as they are, null included.
  return DataControllerServices{
      .gameClock = gameClock,
      .deviceClock = deviceClock,
      .guids = guids,
      .preferences = preferences,
      .configTexts = texts,
      .analytics = analytics,
      .taskEngine = engine,
      .shopRules = shop,
      .adsRules = ads,
      .cloudCopy = onCloud ? *onCloud : cloud,
      .bundles = bundles,
      .scenes = scenes,
      .parts = onParts ? *onParts : parts,
      .reminders = reminders,
      .playerClassify = classify,
      .random = random,
      .device = device,
  };
}
std::unique_ptr<DataController> DataControllerRig::Make() {
  return std::make_unique<DataController>(dataFolder, Services());
}

// Lines are compared by position. A list with one more element changes its size line and also
// shifts the lines after it, so a single extra element can show up as several differences.
std::vector<std::string> Differences(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const std::string left = i < a.size() ? a[i] : "(none)";
    const std::string right = i < b.size() ? b[i] : "(none)";
    if (left != right) out.push_back(left + "  !=  " + right);
    // Five differences end the search, so a result of five means five or more.
    if (out.size() == 5) break;
  }
  return out;
}

}  // namespace lumidell::testing
