// A scriptable kitchen level for the fridge's tests: container templates built in code (one
// kind of ingredient each, every ingredient a cuttable with a body and a box collider), a fridge
// stage template over a 3 x 2 grid, and a scripted next stage whose utensil carries the scales.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cutting/cuttable.h"
#include "stages/fridge/fridge.h"
#include "stages/fridge/fridge_container.h"
#include "stages/fridge/fridge_level_stage.h"
#include "stages/fridge/fridge_recipe_stage.h"
#include "stages/fridge/ingredients_spawn_controller.h"
#include "stages/fridge/kitchen_scales_container.h"
#include "stages/serving/serving_test_level.h"

namespace fridge_test {

using platform::GameObject;
using platform::Handle;
using platform::Rigidbody;
using platform::Transform;
using platform::Vector3;
using serving_test::ScriptedRecipeStage;
using serving_test::ScriptedStage;

struct ContainerDesc {
  FridgeContainerType type = FridgeContainerType::Tomato_1x1;
  IngredientType ingredient = IngredientType::Tomato;
  int sizeByX = 1;
  int sizeByZ = 1;
  std::vector<float> masses = {1.0f, 1.0f};
};

class FridgeLevelTest : public serving_test::ServingLevelTest {
 protected:
  void TearDown() override {
    _containerTemplates.clear();
    ServingLevelTest::TearDown();
  }

  // A container template; its ingredients sit in a row above it.
  FridgeContainer* AddContainerTemplate(const ContainerDesc& desc) {
    _containerTemplates.push_back(GameObject::CreateTemplate("Container"));
    GameObject* root = _containerTemplates.back().get();
    root->AddComponent<platform::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    auto* container = root->AddComponent<FridgeContainer>();
    container->type = desc.type;
    container->ingredientType = desc.ingredient;
    container->sizeByX = desc.sizeByX;
    container->sizeByZ = desc.sizeByZ;
    for (std::size_t i = 0; i < desc.masses.size(); ++i) {
      GameObject* o = GameObject::Create("Ingredient" + std::to_string(i), &root->GetTransform());
      o->GetTransform().SetLocalPosition({0.2f * static_cast<float>(i), 0.3f, 0.0f});
      o->AddComponent<platform::BoxCollider>()->SetSize({0.1f, 0.1f, 0.1f});
      auto* body = o->AddComponent<Rigidbody>();
      body->SetUseGravity(false);
      body->SetIsKinematic(true);
      auto* cuttable = o->AddComponent<Cuttable>();
      cuttable->ingredientType = desc.ingredient;
      cuttable->kitchenScalesMass = desc.masses[i];
      cuttable->targetLocalScale = {2.0f, 2.0f, 2.0f};
      container->ingredients.emplace_back(cuttable);
    }
    return container;
  }

  // The fridge stage template: a 3 x 2 area of 3 x 2 cells, quick flights and returns.
  FridgeLevelStage* AddFridgeTemplate(FridgeContainerType filler = FridgeContainerType::Empty_1x1) {
    auto* stage = NewStageTemplate<FridgeLevelStage>("Fridge");
    GameObject* root = &stage->GetGameObject();
    GameObject* fridgeObject = GameObject::Create("FridgeBody", &root->GetTransform());
    auto* fridge = fridgeObject->AddComponent<::Fridge>();
    GameObject* containers = GameObject::Create("Containers", &fridgeObject->GetTransform());
    fridge->containersRoot = &containers->GetTransform();
    fridge->containersAreaSizeByX = 3.0f;
    fridge->containersAreaSizeByZ = 2.0f;
    fridge->cellsCountByX = 3;
    fridge->cellsCountByZ = 2;
    fridge->fillContainerType = filler;
    for (const std::unique_ptr<GameObject>& t : _containerTemplates) {
      fridge->containerTemplates.emplace_back(t->GetComponent<FridgeContainer>());
    }
    auto* spawner = root->AddComponent<IngredientsSpawnController>();
    IngredientsSpawnController::IngredientSpawnAnimation flight;
    flight.duration = 0.5f;
    flight.intermediatePointDatas = {{3.0f, 0.3f}, {3.0f, 0.7f}};
    spawner->ingredientSpawnAnimations = {flight};
    spawner->downscaleIngredientDuration = 0.2f;
    spawner->upscaleIngredientDuration = 0.2f;
    stage->fridge = fridge;
    stage->ingredientsSpawnController = spawner;
    stage->ingredientsContainerTranslateDelay = 0.5f;
    return stage;
  }

  // The next stage: a scripted stage whose utensil carries the scales (a 1 x 1 x 1 landing box
  // 2 units to the side of the fridge).
  ScriptedStage* AddScalesStageTemplate(bool withScales = true) {
    ScriptedStage* stage = AddScriptedTemplate(true);
    if (withScales) {
      auto* scales =
          stage->TablewareContainer()->GetGameObject().AddComponent<KitchenScalesContainer>();
      scales->ingredientsTargetAreaBounds = {{0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}};
    }
    return stage;
  }

  FridgeRecipeStage* AddFridgeStep(std::vector<FridgeRecipeStage::FridgeContainerData> datas) {
    FridgeRecipeStage* step = AddRecipeStage<FridgeRecipeStage>();
    step->fridgeContainerDatas = std::move(datas);
    return step;
  }

  void Judge(IngredientType type, bool correct) {
    recipe.ingredientInfos.push_back({type, correct});
  }

  FridgeLevelStage* FridgeStage() const { return StageOf<FridgeLevelStage>(); }
  IngredientsSpawnController* Spawner() const {
    return FridgeStage()->IngredientsSpawnController();
  }
  std::vector<FridgeContainer*> Containers() const {
    return FridgeStage()->Fridge()->AllContainers();
  }

  // Taps a container (its own collider) or an ingredient as a scripted ray hit would.
  void TapContainer(FridgeContainer* c) {
    Spawner()->ProcessHit(c->GetGameObject().GetComponent<platform::Collider>());
  }
  void Tap(Cuttable* ingredient) {
    Spawner()->ProcessHit(ingredient->GetGameObject().GetComponent<platform::Collider>());
  }
  void TapUtensil(TablewareContainer* utensil) {
    Spawner()->ProcessHit(
        utensil->DetectObjectsTriggerHandler()->GetGameObject().GetComponent<platform::Collider>());
  }

 private:
  std::vector<std::unique_ptr<GameObject>> _containerTemplates;
};

}  // namespace fridge_test
