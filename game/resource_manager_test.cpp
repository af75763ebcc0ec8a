/*
 * Loads the ingredient table from embedded JSON and checks name lookup, creation by type and icon
 * lookup. The order of the steps is part of the test: the embedded text is registered before
 * Instance() is called, and the null result of the first CreateIngredient holds only because no
 * reader is installed until after it.
 */
#include "game/resource_manager.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/resources/resources.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template_registry.h"
#include "platform/storage/test_folder.h"

namespace {

// Only the embedded text counts: the design data folder is an empty one.
class ResourceManagerTest : public platform::EngineFixture {
 protected:
  ResourceManagerTest() { platform::Resources::SetAssetsFolder(_noAssets.Path()); }
  ~ResourceManagerTest() override { platform::Resources::ResetForTests(); }

 private:
  platform::TestFolder _noAssets;
};

}  // namespace

TEST_F(ResourceManagerTest, IngredientsByTypeAndIcons) {
  for (const char* name : {"Tomato", "Carrot", "Tomato2"}) {
    platform::TemplateRegistry::Register(
        name, [name] { return platform::GameObject::CreateTemplate(name); });
  }
  // Ghost is never registered as a template, so the four names give three templates and one log
  // entry. Both icon entries share a type but differ in sprite, which shows that the earlier one
  // wins.
  platform::Resources::RegisterEmbedded("ResourceManager", R"({
    "ingredients": ["Tomato", "Ghost", "Carrot", "Tomato2"],
    "ingredientsSprites": [{"type": 6, "sprite": "carrot_icon"}, {"type": 6, "sprite": "other"}]
  })");
  platform::LogCapture log;
  const ResourceManager& resources = *ResourceManager::Instance();
  EXPECT_EQ(resources.Ingredients().size(), 3u);
  EXPECT_TRUE(log.Contains("Ghost"));
  // No reader yet: nothing can be matched.
  EXPECT_EQ(resources.CreateIngredient(IngredientType::Carrot, nullptr), nullptr);

  // Tomato and Tomato2 both read as Tomato here, so the creation below must pick the name that
  // comes first in the list.
  ResourceManager::SetIngredientTypeReader([](const platform::GameObject& templ) {
    if (templ.Name().rfind("Tomato", 0) == 0) return IngredientType::Tomato;
    return templ.Name() == "Carrot" ? IngredientType::Carrot : IngredientType::None;
  });
  platform::GameObject* parent = platform::GameObject::Create("Board");
  platform::GameObject* tomato =
      resources.CreateIngredient(IngredientType::Tomato, &parent->GetTransform());
  ASSERT_NE(tomato, nullptr);
  EXPECT_EQ(tomato->Name(), "Tomato");
  EXPECT_EQ(tomato->GetTransform().Parent(), &parent->GetTransform());
  EXPECT_EQ(resources.CreateIngredient(IngredientType::Fish, nullptr), nullptr);

  std::string sprite;
  EXPECT_TRUE(resources.TryGetIngredientSprite(IngredientType::Carrot, sprite));
  EXPECT_EQ(sprite, "carrot_icon");
  EXPECT_FALSE(resources.TryGetIngredientSprite(IngredientType::Leek, sprite));
}
