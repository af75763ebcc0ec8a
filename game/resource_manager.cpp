/*
 * Answers ingredient questions from the lists that FromJson fills: template names are looked up in
 * the template registry at each call, and icons are searched in list order. Matching a template to
 * a type goes through one reader function shared by all callers, so SetIngredientTypeReader has to
 * run before CreateIngredient can return anything but null.
 */
#include "game/resource_manager.h"

#include <utility>

#include "platform/events/test_reset.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template_registry.h"
#include "platform/storage/json.h"

namespace {

// The reader is a function-local static, built on first use, so it can be installed from anywhere
// without depending on static initialisation order. That first call also registers the test reset,
// which empties the reader again; `registered` exists only to make this happen once.
ResourceManager::IngredientTypeReader& Reader() {
  static ResourceManager::IngredientTypeReader reader;
  static const bool registered = [] {
    platform::RegisterTestReset([] { reader = nullptr; });
    return true;
  }();
  (void)registered;
  return reader;
}

}  // namespace

void ResourceManager::SetIngredientTypeReader(IngredientTypeReader reader) {
  Reader() = std::move(reader);
}

std::vector<platform::GameObject*> ResourceManager::Ingredients() const {
  std::vector<platform::GameObject*> templates;
  for (const std::string& name : ingredients)
    if (platform::GameObject* templ = platform::TemplateRegistry::Find(name))
      templates.push_back(templ);
  return templates;
}

platform::GameObject* ResourceManager::CreateIngredient(IngredientType type,
                                                        platform::Transform* parent) const {
  const IngredientTypeReader& reader = Reader();
  if (!reader) return nullptr;
  for (platform::GameObject* templ : Ingredients())
    if (reader(*templ) == type) return platform::Instantiate(*templ, parent);
  return nullptr;
}

bool ResourceManager::TryGetIngredientSprite(IngredientType type, std::string& sprite) const {
  for (const IngredientSpriteInfo& info : ingredientsSprites) {
    if (info.type == type) {
      sprite = info.sprite;
      return true;
    }
  }
  // Cleared on a miss, so a caller that reuses its string does not keep the icon of an earlier
  // lookup.
  sprite.clear();
  return false;
}

bool ResourceManager::FromJson(const nlohmann::json& json) {
  constexpr const char* CONTEXT = "ResourceManager";
  if (!json.is_object()) {
    platform::LogError(CONTEXT, ": the design data is not an object");
    return false;
  }
  platform::ReadField(json, "strings", strings, std::vector<std::string>(), CONTEXT);
  platform::ReadField(json, "ingredients", ingredients, std::vector<std::string>(), CONTEXT);
  // The loop below appends, so without this a second load would add its icons behind the old ones,
  // and the old ones would win every lookup.
  ingredientsSprites.clear();
  platform::Json list;
  if (platform::ReadField(json, "ingredientsSprites", list, platform::Json::array(), CONTEXT) &&
      list.is_array()) {
    for (const platform::Json& entry : list) {
      IngredientSpriteInfo info;
      if (!entry.is_object()) {
        platform::LogError(CONTEXT, ": an ingredient sprite entry is not an object; skipped");
        continue;
      }
      platform::ReadField(entry, "type", info.type, IngredientType::None, CONTEXT);
      platform::ReadField(entry, "sprite", info.sprite, std::string(), CONTEXT);
      ingredientsSprites.push_back(std::move(info));
    }
  }
  return true;
}
