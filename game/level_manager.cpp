/*
 * Chooses a level template by number, instantiates it and passes the new level to a callback; it
 * also loads and saves the list of template names. That list is the only state here. Level numbers
 * wrap around its length, so an entry skipped on loading moves the later ones up and changes which
 * template a number gets.
 */
#include "game/level_manager.h"

#include "game/level.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template_registry.h"

int LevelManager::TemplateIndex(int levelNumber) const {
  const int count = static_cast<int>(levels.size());
  if (count == 0) return -1;
  // The remainder takes the sign of the level number: with 3 templates, 7 gives 1, while -1 gives
  // -1, which is then lifted to 2.
  const int index = levelNumber % count;
  return index < 0 ? index + count : index;
}

bool LevelManager::TryBuildLevel(const NewLevelInfo& info,
                                 const std::function<void(Level*)>& callback) {
  const int index = TemplateIndex(info.levelNumber);
  if (index < 0) {
    platform::LogError("LevelManager: no level templates to build level ", info.levelNumber);
    return false;
  }
  const std::string& name = levels[static_cast<std::size_t>(index)];
  platform::GameObject* levelTemplate = platform::TemplateRegistry::Find(name);
  if (!levelTemplate) {
    platform::LogError("LevelManager: level template '", name, "' is missing");
    return false;
  }
  platform::GameObject* object = platform::Instantiate(*levelTemplate);
  Level* level = object ? object->GetComponent<Level>() : nullptr;
  if (!level) {
    platform::LogError("LevelManager: level template '", name, "' holds no Level");
    // The object already exists at this point, so it is removed rather than left behind without a
    // level.
    if (object) platform::Destroy(object);
    return false;
  }
  if (callback) callback(level);
  return true;
}

bool LevelManager::FromJson(const nlohmann::json& json) {
  if (!json.is_object()) return false;
  // A non-object was refused above and keeps the old list; from here on a missing or malformed
  // "levels" leaves it empty.
  levels.clear();
  auto it = json.find("levels");
  if (it == json.end()) return true;
  if (!it->is_array()) {
    platform::LogError("LevelManager: \"levels\" is not a list");
    return false;
  }
  for (const nlohmann::json& entry : *it) {
    if (entry.is_string() && !entry.get<std::string>().empty()) {
      levels.push_back(entry.get<std::string>());
    } else {
      platform::LogError("LevelManager: skipped a level entry that is not a template name");
    }
  }
  return true;
}

nlohmann::json LevelManager::ToJson() const { return nlohmann::json{{"levels", levels}}; }
