/*
 * Maps plain names to files in the data folder and passes reading, writing and keeping of damaged
 * files on to the platform layer. Each file call goes through DataPath first and treats an empty
 * path as a refused name. The rest reads text resources, makes install identifiers and forwards
 * integer settings.
 */
#include "publisher_kit/kit_files.h"

#include <cstdio>
#include <random>

#include "platform/log/log.h"
#include "platform/resources/resources.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/settings_store.h"
#include "platform/storage/text_file.h"

namespace novari_files {

std::string DataPath(const std::string& name) {
  return platform::JoinPath(platform::DataFolder::Path(), name).value_or(std::string());
}

bool Exists(const std::string& name) {
  const std::string path = DataPath(name);
  return !path.empty() && platform::FileExists(path);
}

std::optional<std::string> Read(const std::string& name) {
  const std::string path = DataPath(name);
  if (path.empty()) return std::nullopt;
  if (platform::FileLargerThan(path, platform::MAX_STORED_FILE_BYTES)) {
    // Read as damaged text (callers keep it aside), never loaded whole.
    platform::LogWarning("Kit file ", path, " is larger than ", platform::MAX_STORED_FILE_BYTES,
                         " bytes; not read");
    // The key has no quotes, so this is not valid JSON and takes the caller's path for damaged
    // text.
    return std::string("{too large}");
  }
  return platform::ReadTextFile(path);
}

bool Write(const std::string& name, const std::string& text) {
  const std::string path = DataPath(name);
  if (path.empty()) return false;
  return platform::WriteTextFileAtomic(path, text);
}

std::string KeepDamaged(const std::string& name) {
  const std::string path = DataPath(name);
  if (path.empty() || !platform::FileExists(path)) return std::string();
  return platform::KeepDamagedCopy(path).value_or(std::string());
}

std::string MoveDamagedAside(const std::string& name) {
  const std::string aside = KeepDamaged(name);
  // The original is removed only once a copy exists, so a failed copy never costs the data.
  if (!aside.empty()) std::remove(DataPath(name).c_str());
  return aside;
}

std::optional<std::string> ReadResource(const std::string& name) {
  // Names that are not plain are refused before the resource lookup.
  if (!platform::IsPlainName(name)) return std::nullopt;
  return platform::Resources::LoadText(name);
}

std::string NewInstallId() {
  std::random_device device;
  std::uniform_int_distribution<unsigned> pick(0, 15);
  static const char* HEX = "0123456789abcdef";
  std::string id;
  // Each digit carries 4 bits, so 32 of them make 128 bits. The range 0 to 15 includes both ends
  // and matches the 16 characters of HEX.
  for (int i = 0; i < 32; ++i) id += HEX[pick(device)];
  return id;
}

int ReadIntSetting(const std::string& key, int defaultValue) {
  return platform::Settings::GetInt(key, defaultValue);
}

void WriteIntSetting(const std::string& key, int value) { platform::Settings::SetInt(key, value); }

}  // namespace novari_files
