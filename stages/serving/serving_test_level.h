// A scriptable kitchen level for the serving stages' tests: a camera rig, an input router, a
// registry of live food bodies, and stage templates built in code (the serving stages and a
// scripted stage with or without a utensil) that a recipe turns into a real Level.
//
// Contacts are simulated: a scripted utensil "tips" its food by raising the receiving trigger's
// enter and its own trigger's exit for every body it holds, in that order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/tween/mtween_animation.h"
#include "foundation/tween/mtween_transform.h"
#include "foundation/util/contact_handlers.h"
#include "game/camera_controller.h"
#include "game/level.h"
#include "game/level_stage.h"
#include "game/live_cuttables.h"
#include "game/manager_test_fixture.h"
#include "game/model/recipe.h"
#include "game/model/recipe_stage.h"
#include "game/player_controller.h"
#include "game/tableware_container.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "stages/serving/plate.h"
#include "stages/serving/plate_level_stage.h"
#include "stages/serving/put_on_plate_level_stage.h"
#include "stages/serving/serving_recipe_stages.h"

namespace serving_test {

using platform::GameObject;
using platform::Handle;
using platform::Rigidbody;
using platform::Transform;
using platform::Vector3;

// The recipe step of the scripted stage (it borrows the frying-pan value).
class ScriptedRecipeStage : public RecipeStage {
 public:
  LevelStageType CurrentLevelStageType() const override { return LevelStageType::FryingPanStage; }
  std::string KindName() const override { return "ScriptedRecipeStage"; }
};

// A utensil that tips everything it holds into the target when asked to unload.
class ScriptedUtensil : public TablewareContainer {
  PLATFORM_COMPONENT(ScriptedUtensil)

 public:
  ScriptedUtensil() = default;
  ScriptedUtensil(const ScriptedUtensil& other) : TablewareContainer(other) {}

  int unloadCalls = 0;

  void UnloadCookedObjects(ITablewareContainer* target, Callback onFinishCallback) override {
    ++unloadCalls;
    TriggerHandler* own = DetectObjectsTriggerHandler();
    TriggerHandler* receiving = target ? target->DetectObjectsTriggerHandler() : nullptr;
    for (Rigidbody* body : CookedObjects()) {
      platform::Collider* collider = body->GetGameObject().GetComponent<platform::BoxCollider>();
      if (receiving) receiving->OnContactEnter(collider);
      if (own) own->OnContactExit(collider);
    }
    if (onFinishCallback) onFinishCallback();
  }
};

// A stage with the base contract and the standard hand-over into the next stage's utensil.
class ScriptedStage : public LevelStage {
  PLATFORM_COMPONENT(ScriptedStage)

 public:
  ScriptedStage() = default;
  ScriptedStage(const ScriptedStage& other) : LevelStage(other) {}

  LevelStageType StageType() const override { return LevelStageType::FryingPanStage; }
  ::RecipeStage* RecipeStage() const override { return nullptr; }

 protected:
  void StartStateInternal(LevelStage* prevStage, Callback onFinishCallback) override {
    if (PlayerController* player = CachedPlayerController()) player->RemoveAllListeners();
    TranslateCamera(prevStage == nullptr, std::move(onFinishCallback));
  }
  void FinishStateInternal(LevelStage* nextStage, Callback onFinishCallback) override {
    ::TablewareContainer* own = TablewareContainer();
    ::TablewareContainer* receiving = nextStage ? nextStage->TablewareContainer() : nullptr;
    if (!own || !receiving) {
      onFinishCallback();
      return;
    }
    TranslateSettings fast;
    fast.duration = 0.1f;
    own->TranslateTo(receiving->UnloadContainerTransform(), TransformType::Unload, fast,
                     [own, receiving, cb = std::move(onFinishCallback)] {
                       receiving->PutObjectsFromTablewareContainer(own, cb);
                     });
  }
  void ClearStateInternal(Callback onFinishCallback) override { onFinishCallback(); }
};

// An input receiver the stages must drop.
struct DummyInteractable : IInteractable {
  void PointerDown(const Vector3&) override {}
  void Drag(const Vector3&) override {}
  void PointerUp(const Vector3&) override {}
};

inline std::vector<Handle<Rigidbody>>& Food() {
  static std::vector<Handle<Rigidbody>> food;
  return food;
}

class ServingLevelTest : public ManagerTestFixture {
 protected:
  ServingLevelTest() {
    Food().clear();
    LiveCuttables::Backend backend;
    backend.list = [] {
      std::vector<LiveCuttable> out;
      for (const Handle<Rigidbody>& b : Food()) {
        if (Rigidbody* body = b.Get()) {
          out.push_back({body, body->GetGameObject().GetComponent<platform::BoxCollider>()});
        }
      }
      return out;
    };
    LiveCuttables::SetBackend(std::move(backend));

    GameObject* rig = GameObject::Create("CameraRig");
    camera = rig->AddComponent<CameraController>();
    player = GameObject::Create("Player")->AddComponent<PlayerController>();
  }
  ~ServingLevelTest() override {
    LiveCuttables::SetBackend({});
    Food().clear();
  }
  void TearDown() override {
    _templates.clear();
    _otherTemplates.clear();
    ManagerTestFixture::TearDown();
  }

  // A loose food body registered as a live cuttable; gravity off, so it stays where it is put.
  Rigidbody* MakeFood(const std::string& name, const Vector3& position) {
    GameObject* o = GameObject::Create(name);
    o->GetTransform().SetPosition(position);
    o->AddComponent<platform::BoxCollider>()->SetSize({0.1f, 0.1f, 0.1f});
    auto* body = o->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    Food().emplace_back(body);
    return body;
  }

  // The common parts of a stage template: camera views and fast camera settings.
  template <class Stage>
  Stage* NewStageTemplate(const std::string& name) {
    _templates.push_back(GameObject::CreateTemplate(name));
    GameObject* root = _templates.back().get();
    auto* stage = root->AddComponent<Stage>();
    stage->defaultCameraTransform = Child(root, name + "Camera", {0, 5, -5});
    stage->loadingCameraTransform = Child(root, name + "LoadCamera", {0, 6, -5});
    stage->cameraTranslateSettings.velocity = 1000.0f;
    stage->cameraTranslateSettings.angularVelocity = 100000.0f;
    return stage;
  }

  // Fills a utensil's transforms and its detect trigger (switched off, as in the scene).
  static void FillUtensil(TablewareContainer* utensil, const std::string& name) {
    GameObject& o = utensil->GetGameObject();
    utensil->defaultTransform = &o.GetTransform();
    utensil->unloadTransform = Child(&o, name + "Unload", {0, 1, 0});
    utensil->unloadContainerTransform = Child(&o, name + "UnloadContainer", {0, 2, 0});
    utensil->objectParentTransform = Child(&o, name + "Food", {0, 0.2f, 0});
    GameObject* trigger = GameObject::Create(name + "Trigger", &o.GetTransform());
    auto* box = trigger->AddComponent<platform::BoxCollider>();
    box->SetIsTrigger(true);
    utensil->detectObjectsTriggerHandler = trigger->AddComponent<TriggerHandler>();
    trigger->SetActive(false);
  }

  ScriptedStage* AddScriptedTemplate(bool withUtensil) {
    auto* stage = NewStageTemplate<ScriptedStage>("Scripted");
    if (withUtensil) {
      GameObject* o = GameObject::Create("ScriptedUtensil", &stage->GetTransform());
      auto* utensil = o->AddComponent<ScriptedUtensil>();
      FillUtensil(utensil, "ScriptedUtensil");
      stage->SetTablewareContainer(utensil);
    }
    return stage;
  }

  // A plate with its trigger, transforms and a 0.5 s unload animation.
  Plate* AddPlate(GameObject* stageRoot) {
    GameObject* o = GameObject::Create("Plate", &stageRoot->GetTransform());
    auto* plate = o->AddComponent<Plate>();
    FillUtensil(plate, "Plate");
    auto* tween = o->AddComponent<MTweens::MTweenPosition>();
    tween->duration = 0.5f;
    auto* animation = o->AddComponent<MTweens::MTweenAnimation>();
    animation->AddTween(tween, 0.0f);
    plate->unloadAnimation = animation;
    plate->eventTween = tween;
    plate->objectsDrag = {1.0f, 2.0f};
    plate->objectsAngularDrag = {3.0f, 4.0f};
    plate->changeDragDuration = 1.0f;
    return plate;
  }

  template <class Stage>
  Stage* AddPlateTemplate() {
    auto* stage = NewStageTemplate<Stage>("PlateStage");
    GameObject* root = &stage->GetGameObject();
    stage->plate = AddPlate(root);  // the stage's utensil comes from its plate
    stage->plateTransform = Child(root, "PlateHome", {});
    stage->additionalTranslateTransform = Child(root, "PlateWaypoint", {0, 8, 0});
    stage->translateSettings.duration = 0.5f;
    return stage;
  }

  PutOnPlateLevelStage* AddPutOnPlateTemplate() {
    auto* stage = NewStageTemplate<PutOnPlateLevelStage>("PutOnPlate");
    GameObject* root = &stage->GetGameObject();
    stage->plate = AddPlate(root);  // no utensil of its own: the previous stage hands nothing
    GameObject* animated = GameObject::Create("PutOnPlateAnimation", &root->GetTransform());
    auto* tween = animated->AddComponent<MTweens::MTweenPosition>();
    tween->duration = 10.0f;
    auto* animation = animated->AddComponent<MTweens::MTweenAnimation>();
    animation->AddTween(tween, 0.0f);
    stage->putOnPlateAnimation = animation;
    stage->translateSettings.duration = 0.5f;
    stage->objectsDrag = {1.0f, 5.0f};
    stage->objectsAngularDrag = {2.0f, 6.0f};
    stage->changeDragDuration = 1.0f;
    return stage;
  }

  // A live plate made from its own template (as a level would make it), at the origin.
  Plate* MakeLivePlate() {
    _otherTemplates.push_back(GameObject::CreateTemplate("PlateRoot"));
    AddPlate(_otherTemplates.back().get());
    GameObject* root = platform::Instantiate(*_otherTemplates.back());
    return root ? root->GetComponentInChildren<Plate>() : nullptr;
  }

  template <class Kind>
  Kind* AddRecipeStage() {
    recipe.stages.push_back(std::make_unique<Kind>());
    return static_cast<Kind*>(recipe.stages.back().get());
  }

  // A level over every template added so far, initialised with the recipe; not started.
  Level* BuildLevel() {
    GameObject* o = GameObject::Create("Level");
    level = o->AddComponent<Level>();
    for (const std::unique_ptr<GameObject>& t : _templates) {
      level->stageTemplates.emplace_back(t->GetComponent<LevelStage>());
    }
    level->InitializeLevel(&recipe, camera, player);
    return level;
  }

  template <class Stage>
  Stage* StageOf() const {
    for (LevelStage* s : level->CurrentLevelStages()) {
      if (auto* typed = dynamic_cast<Stage*>(s)) return typed;
    }
    return nullptr;
  }

  // Runs frames until the condition holds; false after `seconds` of frames.
  bool RunUntilTrue(const std::function<bool()>& done, float seconds = 10.0f) {
    return RunUntil(done, static_cast<int>(seconds * 60.0f) + 1);
  }

  static Transform* Child(GameObject* parent, const std::string& name, const Vector3& local) {
    GameObject* o = GameObject::Create(name, &parent->GetTransform());
    o->GetTransform().SetLocalPosition(local);
    return &o->GetTransform();
  }

  CameraController* camera = nullptr;
  PlayerController* player = nullptr;
  Level* level = nullptr;
  Recipe recipe;

 private:
  std::vector<std::unique_ptr<GameObject>> _templates;  // stage templates of the level
  std::vector<std::unique_ptr<GameObject>> _otherTemplates;
};

}  // namespace serving_test
