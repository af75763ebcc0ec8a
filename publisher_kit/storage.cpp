/*
 * Keeps the kit's few persistent flags in one in-memory record and moves them to and from a JSON
 * file. The first instance() call creates the object and loads the file; save() writes the record
 * back. PlainFields() is the single source for both the file text and the log text, so the two
 * differ only by the identifier that LoggableJson() removes.
 */
#include "publisher_kit/storage.h"

#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/storage/json.h"
#include "publisher_kit/json_fields.h"
#include "publisher_kit/kit_files.h"

namespace {

// The keys here must match those read in FromJson(), or a saved value will not come back. A field
// added here also reaches the log unless LoggableJson() erases it.
nlohmann::json PlainFields(const StorageData& data) {
  return {{"idfv", data.idfv},
          {"consetWasGranted", data.consetWasGranted},
          {"rateAppPopupWasShowed", data.rateAppPopupWasShowed},
          {"isPremium", data.isPremium}};
}

// The record as it may appear in the log: without the device identifier.
std::string LoggableJson(const StorageData& data) {
  nlohmann::json fields = PlainFields(data);
  fields.erase("idfv");
  return platform::ToJsonText(fields);
}

std::unique_ptr<Storage>& InstanceSlot() {
  static std::unique_ptr<Storage> instance;
  return instance;
}

}  // namespace

std::string StorageData::ToJson() const { return platform::ToJsonText(PlainFields(*this)); }

bool StorageData::FromJson(const std::string& text, StorageData& out) {
  std::optional<nlohmann::json> root = novari_json::ParseObject(text);
  if (!root) return false;
  // Reading goes into a fresh record that replaces `out` only at the end. On success this also
  // empties the two period dictionaries in `out`.
  StorageData data;
  novari_json::ReadField(*root, "idfv", data.idfv);
  novari_json::ReadField(*root, "consetWasGranted", data.consetWasGranted);
  novari_json::ReadField(*root, "rateAppPopupWasShowed", data.rateAppPopupWasShowed);
  novari_json::ReadField(*root, "isPremium", data.isPremium);
  out = std::move(data);
  return true;
}

Storage& Storage::instance() {
  auto& slot = InstanceSlot();
  if (!slot) {
    slot = std::make_unique<Storage>();
    slot->InitDataFromFile();
  }
  return *slot;
}

// Unsaved changes are lost, and references obtained from instance() earlier dangle afterwards.
void Storage::ResetInstance() { InstanceSlot().reset(); }

void Storage::InitDataFromFile() {
  // Defaults come first, so each early return below leaves a usable record. A missing file is a
  // normal first run and logs nothing.
  _data = StorageData{};
  if (!novari_files::Exists(FILE_NAME)) return;
  std::optional<std::string> text = novari_files::Read(FILE_NAME);
  if (!text) {
    platform::LogWarning("Novari storage init exception: cannot read ", FILE_NAME);
    return;
  }
  if (!StorageData::FromJson(*text, _data)) {
    // The install id and the flags are in there: keep the text before a save replaces it.
    const std::string aside = novari_files::KeepDamaged(FILE_NAME);
    platform::LogWarning("Novari storage init exception: damaged ", FILE_NAME,
                         aside.empty() ? std::string() : ", kept as " + aside,
                         ", starting from defaults");
    return;
  }
  platform::LogInfo("Loaded Novari storage config ", LoggableJson(_data));
}

bool Storage::save() {
  const std::string path = novari_files::DataPath(FILE_NAME);
  if (!novari_files::Write(FILE_NAME, _data.ToJson())) {
    platform::LogError("Novari storage save exception: cannot write ", path);
    return false;
  }
  platform::LogInfo("Saving Novari storage config ", LoggableJson(_data), " to ", path);
  return true;
}
