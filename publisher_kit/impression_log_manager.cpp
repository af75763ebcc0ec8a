/*
 * Keeps a JSON log of shown ads and turns its totals into milestone names that go out as events.
 * SaveNewImpression stamps and appends a record, writes the file and calls CheckImpressionStates,
 * which reads the file back, has GenerateStates build the names, sends those that are both asked
 * for and not yet in AnalyzedEvents, and writes the file again. One lock guards both the record
 * and the file. It is not recursive, so a method must release it before calling another that takes
 * it. Hooks have to be set before Init, because Init stamps the first start with their clock.
 */
#include "publisher_kit/impression_log_manager.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/log/log.h"
#include "platform/storage/json.h"
#include "publisher_kit/json_fields.h"
#include "publisher_kit/kit_files.h"

using novari_json::ReadField;

std::string ImpressionData::ToJson() const {
  nlohmann::json data = nlohmann::json::array();
  for (const ImpressionObject& impression : Data)
    data.push_back(
        {{"Type", impression.Type}, {"Timestamp", impression.Timestamp}, {"CPM", impression.CPM}});
  nlohmann::json root = {{"FirstStartTimestamp", FirstStartTimestamp},
                         {"Data", std::move(data)},
                         {"AnalyzedEvents", AnalyzedEvents}};
  return platform::ToJsonText(root);
}

bool ImpressionData::FromJson(const std::string& text, ImpressionData& out) {
  std::optional<nlohmann::json> root = novari_json::ParseObject(text);
  if (!root) return false;
  // Fields are gathered in a local record and moved out at the end, so a text that is not an
  // object leaves `out` untouched.
  ImpressionData data;
  ReadField(*root, "FirstStartTimestamp", data.FirstStartTimestamp);
  if (const nlohmann::json* items = novari_json::Array(*root, "Data")) {
    for (const nlohmann::json& item : *items) {
      ImpressionObject impression;
      // Type and Timestamp are required, and an entry without them is dropped. CPM is optional and
      // stays at -1.
      if (!item.is_object() || !ReadField(item, "Type", impression.Type) ||
          !ReadField(item, "Timestamp", impression.Timestamp))
        continue;
      ReadField(item, "CPM", impression.CPM);
      data.Data.push_back(std::move(impression));
    }
  }
  if (const nlohmann::json* events = novari_json::Array(*root, "AnalyzedEvents")) {
    for (const nlohmann::json& event : *events)
      if (event.is_string()) data.AnalyzedEvents.push_back(event.get<std::string>());
  }
  out = std::move(data);
  return true;
}

namespace {
std::unique_ptr<ImpressionLogManager>& InstanceSlot() {
  static std::unique_ptr<ImpressionLogManager> instance;
  return instance;
}
}  // namespace

ImpressionLogManager& ImpressionLogManager::Instance() {
  auto& slot = InstanceSlot();
  // An instance made after a reset has neither hooks nor data, so SetHooks and Init must run
  // again.
  if (!slot) slot = std::make_unique<ImpressionLogManager>();
  return *slot;
}

void ImpressionLogManager::ResetInstance() { InstanceSlot().reset(); }

int64_t ImpressionLogManager::Now() const {
  if (_hooks.now) return _hooks.now();
  using namespace std::chrono;
  // The cast truncates, so adding half a second first rounds to the nearest second: 10.6 s becomes
  // 11.1 s and then 11.
  return duration_cast<seconds>(system_clock::now().time_since_epoch() + milliseconds(500)).count();
}

void ImpressionLogManager::Init() {
  if (novari_files::Exists(FILE_NAME)) {
    ImpressionData data = ReadAllImpressions();
    // Nothing usable (an empty or damaged log, kept aside): it starts anew on disk at once.
    const bool usable = data.FirstStartTimestamp != 0 || !data.Data.empty();
    {
      std::lock_guard<std::mutex> guard(_lock);
      _data = std::move(data);
      // A usable log is taken as it stands and not rewritten.
      if (usable) return;
      _data.FirstStartTimestamp = Now();
    }
    // Called after the guarded block has ended, because SaveImpressionData takes the same lock.
    SaveImpressionData();
    return;
  }
  {
    std::lock_guard<std::mutex> guard(_lock);
    _data = ImpressionData{};
    _data.FirstStartTimestamp = Now();
  }
  SaveImpressionData();
}

ImpressionData ImpressionLogManager::ReadAllImpressions() {
  std::lock_guard<std::mutex> guard(_lock);
  ImpressionData data;
  std::optional<std::string> text = novari_files::Read(FILE_NAME);
  if (!text) {
    platform::LogWarning("ReadAllImpressions error: cannot read ", FILE_NAME);
    return data;
  }
  // An empty file gives the default record with no warning and no copy kept aside.
  if (!text->empty() && !ImpressionData::FromJson(*text, data)) {
    // The copy has to be made here, before the next save overwrites the damaged text.
    const std::string aside = novari_files::KeepDamaged(FILE_NAME);
    platform::LogWarning("ReadAllImpressions error: damaged impression log",
                         aside.empty() ? std::string() : ", kept as " + aside, ", starting anew");
    data = ImpressionData{};
  }
  return data;
}

void ImpressionLogManager::SaveImpressionData() {
  std::lock_guard<std::mutex> guard(_lock);
  if (!novari_files::Write(FILE_NAME, _data.ToJson()))
    platform::LogError("SaveImpressionData error: cannot write ", FILE_NAME);
}

void ImpressionLogManager::SaveNewImpression(ImpressionObject impression,
                                             const std::string& extra) {
  // The caller's Timestamp and CPM are replaced, so only Type is taken from the argument.
  impression.Timestamp = Now();
  impression.CPM = -1;
  if (std::optional<nlohmann::json> details = novari_json::ParseObject(extra)) {
    // The mediation may report a fractional CPM; the whole part counts.
    double cpm = 0.0;
    // The bounds are exclusive and one beyond the int range, so each accepted value truncates to a
    // valid int: 1.9 gives 1 and 2147483647.5 gives 2147483647. NaN fails the comparison and
    // leaves -1.
    if (ReadField(*details, "cpm", cpm) && cpm > -2147483649.0 && cpm < 2147483648.0) {
      impression.CPM = static_cast<int>(cpm);
    }
  }
  {
    std::lock_guard<std::mutex> guard(_lock);
    _data.Data.push_back(std::move(impression));
  }
  // The save must come before the check, which replaces the record in memory with what it reads
  // from the file.
  SaveImpressionData();
  CheckImpressionStates();
}

std::vector<std::string> ImpressionLogManager::GenerateStates() const {
  std::lock_guard<std::mutex> guard(_lock);
  std::vector<std::string> states;
  if (_data.Data.empty()) return states;
  // Sums saturate: the log is read from a file and may hold any numbers.
  int64_t count = 0;
  // Held at half the 64-bit maximum, so adding one more int can never overflow.
  int64_t cpmSum = 0;
  int64_t first = INT64_MAX;
  int64_t last = INT64_MIN;
  for (const ImpressionObject& impression : _data.Data) {
    // A reward counts as two impressions and an unknown type as none: "i", "i", "r" makes 4.
    count += impression.Type == "r" ? 2 : (impression.Type == "i" ? 1 : 0);
    // -1 means unknown, not a negative value.
    if (impression.CPM > 0) cpmSum = std::min<int64_t>(cpmSum + impression.CPM, INT64_MAX / 2);
    first = std::min(first, impression.Timestamp);
    last = std::max(last, impression.Timestamp);
  }
  // Without a stored first start, one second before the earliest impression stands in, so a lone
  // impression falls on day 1 and not day 0. INT64_MIN has nothing below it and is used as is.
  const int64_t firstStart = _data.FirstStartTimestamp != 0 ? _data.FirstStartTimestamp
                             : first == INT64_MIN           ? first
                                                            : first - 1;
  int64_t day = 0;
  if (last > firstStart) {
    // Unsigned difference: no overflow for any pair of timestamps.
    const uint64_t elapsed = static_cast<uint64_t>(last) - static_cast<uint64_t>(firstStart);
    // Days are rounded up: 3600 s and 86400 s are day 1, 86401 s is day 2.
    day = static_cast<int64_t>(elapsed / 86400 + (elapsed % 86400 != 0 ? 1 : 0));
  }
  const std::string dayText = std::to_string(day);
  const int64_t imps = std::min<int64_t>(count, MAX_MILESTONES);
  // All names carry the day of the latest impression, so the whole run from 1 up is renamed when
  // the day advances.
  for (int64_t n = 1; n <= imps; ++n) states.push_back("imp_d" + dayText + "_" + std::to_string(n));
  // One LTV step for each full thousand of the CPM sum: 2100 gives 2.
  const int64_t ltv = std::min<int64_t>(cpmSum / 1000, MAX_MILESTONES);
  for (int64_t k = 1; k <= ltv; ++k) states.push_back("ltv_d" + dayText + "_" + std::to_string(k));
  return states;
}

void ImpressionLogManager::CheckImpressionStates() {
  ImpressionData reloaded = ReadAllImpressions();
  {
    std::lock_guard<std::mutex> guard(_lock);
    // A log that could not be read keeps the record in memory rather than losing it.
    if (!reloaded.Data.empty() || reloaded.FirstStartTimestamp != 0) _data = std::move(reloaded);
  }
  const std::string ping = _hooks.pingEvents ? _hooks.pingEvents() : std::string();
  if (ping.empty()) {
    platform::LogInfo("ImpressionLogManager. Server events not found");
    return;
  }
  std::set<std::string> wanted;
  // The bound is inclusive so that a last piece after a trailing comma is still visited. Such a
  // piece is empty and gets dropped below.
  for (size_t start = 0; start <= ping.size();) {
    size_t comma = ping.find(',', start);
    if (comma == std::string::npos) comma = ping.size();
    std::string name = ping.substr(start, comma - start);
    name.erase(0, name.find_first_not_of(' '));
    // For a name of spaces only, the line above has already emptied it. Here npos + 1 wraps to 0,
    // so erase stays in range.
    name.erase(name.find_last_not_of(' ') + 1);
    if (!name.empty()) wanted.insert(name);
    start = comma + 1;
  }
  std::vector<std::string> toSend;
  // GenerateStates locks and unlocks by itself before the loop body takes the lock.
  for (const std::string& state : GenerateStates()) {
    std::lock_guard<std::mutex> guard(_lock);
    if (!wanted.count(state)) continue;
    if (std::find(_data.AnalyzedEvents.begin(), _data.AnalyzedEvents.end(), state) !=
        _data.AnalyzedEvents.end())
      continue;
    _data.AnalyzedEvents.push_back(state);
    toSend.push_back(state);
  }
  // Events go out with the lock released, so a hook may call back into this class without a
  // deadlock.
  for (const std::string& state : toSend)
    if (_hooks.sendEvent) _hooks.sendEvent(state);
  SaveImpressionData();
}
