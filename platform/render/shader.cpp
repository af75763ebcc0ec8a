/*
 * Keeps one process-wide registry, behind a single mutex, that gives one shared Shader per name
 * and one integer id per property name. An id is the name's index in a list that only grows, so
 * ids stay valid and can be turned back into names.
 */
#include "platform/render/shader.h"

#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/log/log.h"

namespace platform {

namespace {
struct Registry {
  std::mutex mutex;
  std::unordered_map<std::string, std::shared_ptr<Shader>> shaders;
  std::unordered_map<std::string, int> ids;
  std::vector<std::string> names;
};

Registry& Reg() {
  static Registry r;
  return r;
}
}  // namespace

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
  if (name.empty()) {
    LogError("Shader::Find: empty shader name");
    return nullptr;
  }
  Registry& r = Reg();
  std::lock_guard lock(r.mutex);
  auto [it, inserted] = r.shaders.try_emplace(std::string(name));
  if (inserted) it->second = std::make_shared<Shader>(std::string(name));
  return it->second;
}

int Shader::PropertyToID(std::string_view name) {
  Registry& r = Reg();
  std::lock_guard lock(r.mutex);
  // The next id is the current list length, so the first name gets 0 and the second 1; a known
  // name keeps its id.
  auto [it, inserted] = r.ids.try_emplace(std::string(name), static_cast<int>(r.names.size()));
  if (inserted) r.names.emplace_back(name);
  return it->second;
}

std::string Shader::PropertyName(int id) {
  Registry& r = Reg();
  std::lock_guard lock(r.mutex);
  if (id < 0 || id >= static_cast<int>(r.names.size())) return {};
  return r.names[static_cast<std::size_t>(id)];
}

}  // namespace platform
