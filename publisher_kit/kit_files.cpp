#include "publisher_kit/kit_files.h"

#include <map>
#include <random>

#include "platform/log/log.h"
#include "platform/storage/data_folder.h"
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
  return platform::ReadTextFile(path);
}

bool Write(const std::string& name, const std::string& text) {
  const std::string path = DataPath(name);
  if (path.empty()) return false;
  return platform::WriteTextFileAtomic(path, text);
}

std::optional<std::string> ReadResource(const std::string& name) {
  (void)name;
  return std::nullopt;
}

std::string NewInstallId() {
  std::random_device device;
  std::uniform_int_distribution<unsigned> pick(0, 15);
  static const char* HEX = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) id += HEX[pick(device)];
  return id;
}

namespace {
std::map<std::string, int>& Settings() {
  static std::map<std::string, int> settings;
  return settings;
}
}  // namespace

int ReadIntSetting(const std::string& key, int defaultValue) {
  auto it = Settings().find(key);
  return it == Settings().end() ? defaultValue : it->second;
}

void WriteIntSetting(const std::string& key, int value) { Settings()[key] = value; }

}  // namespace novari_files
