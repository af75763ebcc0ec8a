// Test doubles of the kitchen framework: a scriptable stage, a scriptable utensil, a recipe
// stage of any kind and an engine fixture that builds recipes, stage templates and levels.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/level.h"
#include "game/level_manager.h"
#include "game/level_stage.h"
#include "game/model/recipe.h"
#include "game/model/recipe_stage.h"
#include "game/tableware_container.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template_registry.h"

namespace kitchen_test {

class TestRecipeStage : public RecipeStage {
 public:
  explicit TestRecipeStage(LevelStageType type = LevelStageType::None) : _type(type) {}
  LevelStageType CurrentLevelStageType() const override { return _type; }
  std::string KindName() const override { return "TestRecipeStage"; }

 private:
  LevelStageType _type;
};

// A utensil whose unloading is driven by the test: it keeps the target and the callback.
class TestUtensil : public TablewareContainer {
  PLATFORM_COMPONENT(TestUtensil)

 public:
  TestUtensil() = default;
  TestUtensil(const TestUtensil&) = default;

  void UnloadCookedObjects(ITablewareContainer* target, Callback onFinishCallback) override {
    ++unloadCalls;
    unloadTarget = target;
    unloadDone = std::move(onFinishCallback);
  }

  using TablewareContainer::Objects;

  int unloadCalls = 0;
  ITablewareContainer* unloadTarget = nullptr;
  Callback unloadDone;
};

// A stage whose hooks either call back at once or keep the callback for the test.
class TestStage : public LevelStage {
  PLATFORM_COMPONENT(TestStage)

 public:
  TestStage() = default;
  TestStage(const TestStage&) = default;

  LevelStageType type = LevelStageType::PlateStage;
  bool autoStart = true;
  bool autoFinish = true;
  bool requestsAdvert = true;
  // Runs inside the hooks, before the callback is kept or called.
  std::function<void()> onStartHook;
  std::function<void()> onFinishHook;

  int startCalls = 0;
  int finishCalls = 0;
  int clearCalls = 0;
  Callback pendingStart;
  Callback pendingFinish;
  ::RecipeStage* keptRecipeStage = nullptr;
  ILevelStage* initPrev = nullptr;
  ILevelStage* initNext = nullptr;
  ::PlayerController* keptPlayer = nullptr;
  std::size_t customizedWith = 0;

  LevelStageType StageType() const override { return type; }
  ::RecipeStage* RecipeStage() const override { return keptRecipeStage; }
  void Initialize(Level* level, ::Recipe* recipe, ::RecipeStage* recipeStage, ILevelStage* prev,
                  ILevelStage* next) override {
    LevelStage::Initialize(level, recipe, recipeStage, prev, next);
    keptRecipeStage = recipeStage;
    initPrev = prev;
    initNext = next;
  }
  void SetPlayerController(::PlayerController* player) override {
    LevelStage::SetPlayerController(player);
    keptPlayer = player;
  }
  void Customize(const std::vector<ShopItemBase*>& items) override {
    customizedWith = items.size() + 1;  // 0 means never called
  }

  void CompleteStart() { Take(pendingStart)(); }
  void CompleteFinish() { Take(pendingFinish)(); }

 protected:
  void StartStateInternal(LevelStage*, Callback cb) override {
    ++startCalls;
    if (onStartHook) onStartHook();
    if (autoStart) {
      cb();
    } else {
      pendingStart = std::move(cb);
    }
  }
  void FinishStateInternal(LevelStage*, Callback cb) override {
    ++finishCalls;
    if (onFinishHook) onFinishHook();
    if (autoFinish) {
      cb();
    } else {
      pendingFinish = std::move(cb);
    }
  }
  void ClearStateInternal(Callback cb) override {
    ++clearCalls;
    cb();
  }
  bool RequestsStageCompleteAdvert() const override { return requestsAdvert; }

 private:
  static Callback Take(Callback& c) {
    Callback out = std::move(c);
    c = nullptr;
    return out ? out : [] {};
  }
};

class KitchenFixture : public platform::EngineFixture {
 protected:
  // A stage template of `type` and `width`, registered under `name`.
  TestStage* MakeStageTemplate(const std::string& name, LevelStageType type, float width = 10.0f) {
    auto root = platform::GameObject::CreateTemplate(name);
    auto* stage = root->AddComponent<TestStage>();
    stage->type = type;
    stage->width = width;
    platform::TemplateRegistry::Add(name, std::move(root));
    return stage;
  }

  // A level template holding the given stage templates, registered under `name`.
  Level* MakeLevelTemplate(const std::string& name, const std::vector<TestStage*>& stages) {
    auto root = platform::GameObject::CreateTemplate(name);
    auto* level = root->AddComponent<Level>();
    for (TestStage* s : stages) level->stageTemplates.emplace_back(s);
    platform::TemplateRegistry::Add(name, std::move(root));
    return level;
  }

  std::unique_ptr<Recipe> MakeRecipe(const std::vector<LevelStageType>& kinds) {
    auto recipe = std::make_unique<Recipe>();
    recipe->recipeKey = "1";
    for (LevelStageType k : kinds) recipe->stages.push_back(std::make_unique<TestRecipeStage>(k));
    return recipe;
  }

  // A live level made from a new template of the given stages, initialised for `recipe`.
  Level* BuildLevel(const std::vector<TestStage*>& stages, Recipe* recipe) {
    MakeLevelTemplate("Level_" + std::to_string(++_levels), stages);
    LevelManager manager;
    manager.levels = {"Level_" + std::to_string(_levels)};
    Level* built = nullptr;
    EXPECT_TRUE(manager.TryBuildLevel({0, recipe}, [&](Level* l) { built = l; }));
    if (built) built->InitializeLevel(recipe, nullptr, nullptr);
    return built;
  }

  static TestStage* Stage(Level* level, std::size_t i) {
    auto stages = level->CurrentLevelStages();
    return i < stages.size() ? static_cast<TestStage*>(stages[i]) : nullptr;
  }

 private:
  int _levels = 0;
};

}  // namespace kitchen_test
