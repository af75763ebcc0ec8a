/*
 * Drives the oven stage inside a three-stage level: a dough stage that may hold a pan, the oven,
 * and a plate that records what it is handed. The fixture tests call StartLevel, which registers
 * templates, builds the level from them and runs frames until the oven stage reports Started. They
 * then press and release through the controller and read the strategy's progress, the stage's
 * state and the level's result. Frames serve as the clock, so a hold of 50 frames means progress
 * 0.5. The last test needs no level and checks the recipe's JSON reading alone.
 */
#include "stages/dough/baker_level_stage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/camera_controller.h"
#include "game/kitchen_test_support.h"
#include "game/level_manager.h"
#include "game/player_controller.h"
#include "platform/log/log.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/template_registry.h"
#include "stages/dough/baker.h"
#include "stages/dough/baker_controller.h"
#include "stages/dough/baker_controller_strategy.h"
#include "stages/dough/baker_recipe_stage.h"
#include "stages/pan/grill.h"
#include "ui/ingame_progress_bar.h"

namespace {

using platform::GameObject;
using platform::Vector3;

// 100 frames fill the event: progress after n frames of holding is n / 100.
constexpr float GENERAL = 100.0f / 60.0f;

// The position is local to the parent: the door at (0, 1, -2) under an oven at (0, 0, 2) ends up
// at (0, 1, 0) within the stage.
GameObject* Child(GameObject* parent, const char* name, const Vector3& at) {
  GameObject* o = GameObject::Create(name, &parent->GetTransform());
  o->GetTransform().SetLocalPosition(at);
  return o;
}

// A receiving utensil that records the hand-over and completes it at once.
class RecordingUtensil : public TablewareContainer {
  PLATFORM_COMPONENT(RecordingUtensil)

 public:
  RecordingUtensil() = default;
  RecordingUtensil(const RecordingUtensil&) = default;
  // Calling done before returning means the plate adds no wait of its own, so the delays seen in
  // the tests come from the oven and the pan.
  void UnloadCookedObjects(ITablewareContainer*, Callback done) override {
    if (done) done();
  }
  void PutObjectsFromTablewareContainer(ITablewareContainer* other, Callback done) override {
    received = other;
    if (log) log->push_back("put");
    if (done) done();
  }
  ITablewareContainer* received = nullptr;
  std::vector<std::string>* log = nullptr;
};

// The window is given in fractions that StartLevel multiplies by GENERAL: the defaults open it at
// 0.4 * 1.667 = 0.667 s for 0.333 s, which is progress 0.4 to 0.6. minThreshold is handed over
// unscaled because it is held against relative progress.
struct OvenSetup {
  float windowStart = 0.4f;  // of generalDuration
  float windowLength = 0.2f;
  float minThreshold = 0.1f;
  bool withPan = true;
};

class BakerTest : public platform::EngineFixture {
 protected:
  BakerTest() {
    platform::PhysicsWorld::Get();
    _player = GameObject::Create("Player")->AddComponent<PlayerController>();
    _rig = GameObject::Create("CameraRig")->AddComponent<CameraController>();
  }

  // May be called several times in one test, but the earlier level has to be destroyed first: the
  // recipe it was initialized with is replaced here, and so are the pointers the tests use.
  void StartLevel(const OvenSetup& setup) {
    // A new number for each call keeps the registry names distinct when one test builds several
    // levels.
    const std::string suffix = std::to_string(++_builds);
    auto levelRoot = GameObject::CreateTemplate("Level" + suffix);
    auto* level = levelRoot->AddComponent<Level>();
    auto prevRoot = GameObject::CreateTemplate("PanStage" + suffix);
    auto* prev = prevRoot->AddComponent<kitchen_test::TestStage>();
    prev->type = LevelStageType::Dough;
    // Without a pan the previous stage is given no utensil, so the oven has nothing to take over.
    if (setup.withPan) {
      prev->SetTablewareContainer(
          Child(prevRoot.get(), "Pan", Vector3::Zero)->AddComponent<kitchen_test::TestUtensil>());
    }
    level->stageTemplates.emplace_back(prev);

    auto root = GameObject::CreateTemplate("OvenStage" + suffix);
    auto* stage = root->AddComponent<BakerLevelStage>();
    GameObject* ovenObject = Child(root.get(), "Oven", Vector3(0, 0, 2));
    auto* oven = ovenObject->AddComponent<Baker>();
    oven->unloadContainerTransform = &Child(ovenObject, "Door", Vector3(0, 1, -2))->GetTransform();
    oven->unloadTransform = &Child(ovenObject, "Out", Vector3(0, 1, -2))->GetTransform();
    oven->bakeTransform = &Child(ovenObject, "Inside", Vector3(0, 1, 0))->GetTransform();
    oven->bakeTranslateSettings.duration = 0.1f;
    ovenObject->AddComponent<BakerControllerStrategy>();
    ovenObject->AddComponent<BakerController>()->grill =
        Child(ovenObject, "Grill", Vector3::Zero)->AddComponent<Grill>();
    stage->baker = oven;
    stage->SetTablewareContainer(oven);
    stage->ingameProgressBar =
        Child(root.get(), "Bar", Vector3::Zero)->AddComponent<IngameRoundProgressBar>();
    stage->translateSettings.duration = 0.1f;
    level->stageTemplates.emplace_back(stage);

    auto nextRoot = GameObject::CreateTemplate("PlateStage" + suffix);
    auto* next = nextRoot->AddComponent<kitchen_test::TestStage>();
    next->type = LevelStageType::PiePlate;
    auto* plate = Child(nextRoot.get(), "Plate", Vector3::Zero)->AddComponent<RecordingUtensil>();
    plate->unloadContainerTransform =
        &Child(nextRoot.get(), "Here", Vector3(0, 1, 0))->GetTransform();
    next->SetTablewareContainer(plate);
    level->stageTemplates.emplace_back(next);
    for (auto* r : {&prevRoot, &root, &nextRoot}) {
      // The name is read before the call that moves the template away, since the order in which
      // arguments are evaluated is not fixed. Moving the owner does not move the object, so the
      // pointers already stored in stageTemplates stay valid.
      const std::string name = (*r)->Name();
      platform::TemplateRegistry::Add(name, std::move(*r));
    }
    platform::TemplateRegistry::Add("Level" + suffix, std::move(levelRoot));

    _recipe = std::make_unique<Recipe>();
    // The recipe steps are added in the same order as the stage templates: dough, oven, plate.
    _recipe->stages.push_back(
        std::make_unique<kitchen_test::TestRecipeStage>(LevelStageType::Dough));
    auto bake = std::make_unique<BakerRecipeStage>();
    ReleaseInTimeEventDesc desc;
    desc.generalDuration = GENERAL;
    desc.correctTimeDelay = setup.windowStart * GENERAL;
    desc.correctTimeDuration = setup.windowLength * GENERAL;
    desc.minThreshold = setup.minThreshold;
    bake->releaseInTimeEvents.releaseInTimeEventsPresets = {desc};
    bake->misconductPenalty = 0.25f;
    _recipe->stages.push_back(std::move(bake));
    _recipe->stages.push_back(
        std::make_unique<kitchen_test::TestRecipeStage>(LevelStageType::PiePlate));
    LevelManager manager;
    manager.levels = {"Level" + suffix};
    manager.TryBuildLevel({0, _recipe.get()}, [&](Level* l) { _level = l; });
    _level->InitializeLevel(_recipe.get(), _rig, _player);
    // Index 1 is the oven and index 2 the plate, following the order of stageTemplates. The
    // pointers are taken from the built level and not from the templates above, so the tests act
    // on the running objects.
    _stage = static_cast<BakerLevelStage*>(_level->CurrentLevelStages()[1]);
    _controller = _stage->Baker()->GetGameObject().GetComponent<BakerController>();
    _strategy = _controller->Strategy();
    _plate = static_cast<RecordingUtensil*>(_level->CurrentLevelStages()[2]->TablewareContainer());
    RunFrames(1);
    _level->StartLevel();
    RunFrames(2);
    _level->StartNextStage();  // the oven
    // Waiting for the state, and not for a fixed number of frames, keeps the tests independent of
    // how long the move to the oven takes.
    ASSERT_TRUE(RunUntil(
        [this] { return _stage->CurrentState().Value() == LevelBehaviourState::Started; }));
  }

  // Holds for `frames` frames, then lifts.
  void Hold(int frames) {
    _controller->PointerDown(Vector3::Zero);
    RunFrames(frames);
    _controller->PointerUp(Vector3::Zero);
  }

  PlayerController* _player = nullptr;
  CameraController* _rig = nullptr;
  std::unique_ptr<Recipe> _recipe;
  Level* _level = nullptr;
  BakerLevelStage* _stage = nullptr;
  BakerController* _controller = nullptr;
  BakerControllerStrategy* _strategy = nullptr;
  RecordingUtensil* _plate = nullptr;
  int _builds = 0;
};

TEST_F(BakerTest, VerdictJudgesUncurvedProgressAgainstTheCurvedWindow) {
  struct Case {
    const char* why;
    float windowStart;
    int frames;  // progress = frames / 100
    bool penalty;
  };
  const Case cases[] = {
      {"window 0.4-0.6 (curved 0.352-0.648), release at 0.5", 0.4f, 50, false},
      {"window 0.6-0.8 (curved 0.648-0.896), release at 0.5", 0.6f, 50, true},
      {"window 0.6-0.8, release at 0.62: drawn inside at 0.6765, judged outside", 0.6f, 62, true},
      {"window 0.6-0.8, release at 0.85: drawn outside at 0.9393, judged inside", 0.6f, 85, false},
      {"a full bar completes and is judged too", 0.6f, 130, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    OvenSetup setup;
    setup.windowStart = c.windowStart;
    StartLevel(setup);
    EXPECT_EQ(_player->Interactables().size(), 1u);
    Hold(c.frames);
    // The 130-frame case is capped at 1, past the window's curved end of 0.896, so it costs the
    // penalty.
    EXPECT_NEAR(_strategy->ReleaseInTimeEvent().RelativeProgress().Value(),
                std::min(1.0f, c.frames / 100.0f), 1e-4f);
    // One misconductPenalty of 0.25 comes off a full result of 1.
    EXPECT_NEAR(_level->LevelResult(), c.penalty ? 0.75f : 1.0f, 1e-5f);
    EXPECT_NE(_stage->CurrentState().Value(), LevelBehaviourState::Started);  // moved on
    // The old level has to be gone before the next case, or its objects would run on beside the
    // new ones.
    platform::Destroy(&_level->GetGameObject());
    RunFrames(1);
  }
}

// Filling a separate event for 20 frames gives the threshold the same rounding as the hold, so the
// test meets exact equality where a literal 0.2 might miss it. Equality counts as too short, but
// the progress is kept: 20 + 30 frames reach 0.5.
TEST_F(BakerTest, ReleaseAtTheThresholdDoesNotCompleteAndTheNextPressContinues) {
  // The threshold is exactly what 20 frames of holding fill.
  ReleaseInTimeEventDesc probe;
  probe.generalDuration = GENERAL;
  ReleaseInTimeEvent event;
  event.Initialize(probe);
  for (int i = 0; i < 20; ++i) event.Update(platform::EngineFixture::FRAME);
  OvenSetup setup;
  setup.minThreshold = event.RelativeProgress().Value();
  StartLevel(setup);
  int completes = 0;
  _strategy->OnQuickTimeEventsCompleted().Subscribe([&] { ++completes; });
  Hold(20);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(_stage->CurrentState().Value(), LevelBehaviourState::Started);
  Hold(30);
  EXPECT_NEAR(_strategy->ReleaseInTimeEvent().RelativeProgress().Value(), 0.5f, 1e-4f);
  EXPECT_EQ(completes, 1);
  // The stage took its receivers away; a second release completes nothing.
  EXPECT_TRUE(_player->Interactables().empty());
  // Goes straight to the controller, past the player's now empty list of receivers.
  Hold(5);
  EXPECT_EQ(completes, 1);
}

// Two streams running side by side would give 10 + 2 * 10 = 30 frames, or 0.3. Replacing the first
// gives 0.2 and keeps what was filled before the second press.
TEST_F(BakerTest, ASecondPressRestartsTheStreamInsteadOfDoublingIt) {
  StartLevel({});
  _controller->PointerDown(Vector3::Zero);
  RunFrames(10);
  _controller->PointerDown(Vector3::Zero);  // the release got lost
  RunFrames(10);
  EXPECT_NEAR(_strategy->ReleaseInTimeEvent().RelativeProgress().Value(), 0.2f, 1e-4f);
  _controller->PointerUp(Vector3::Zero);
  EXPECT_FALSE(_strategy->IsFilling());
}

TEST_F(BakerTest, FinishTakesThePanOutAndHandsItOnAsTheStagesUtensil) {
  StartLevel({});
  // The utensil belongs to the dough stage. Its removal settings are set before the release, as
  // that is what starts the finish.
  TablewareContainer* pan = _level->CurrentLevelStages()[0]->TablewareContainer();
  pan->removeOffset = Vector3(0, 4, 0);
  pan->removeTranslateSettings.duration = 0.1f;
  Hold(50);
  EXPECT_FALSE(_strategy->IsInteracted());  // the bar is put away at once
  EXPECT_EQ(_plate->received, nullptr);     // the oven opens and lets the pan out first
  ASSERT_TRUE(
      RunUntil([&] { return _stage->CurrentState().Value() == LevelBehaviourState::Finished; }));
  EXPECT_EQ(_plate->received, static_cast<ITablewareContainer*>(pan));
  EXPECT_EQ(_stage->TablewareContainer(), pan);  // the next stage's previous utensil
  // Then the empty pan goes away by its remove offset.
  RunFor(0.3f);
  // The 0.3 s wait covers the 0.1 s removal, which ends 4 units above the plate's unload point.
  EXPECT_NEAR(Vector3::Distance(pan->GetTransform().Position(),
                                _plate->UnloadContainerTransform()->Position() + Vector3(0, 4, 0)),
              0.0f, 1e-3f);
}

TEST_F(BakerTest, NoPanInTheOvenFinishesAtOnce) {
  OvenSetup setup;
  setup.withPan = false;
  StartLevel(setup);
  Hold(50);
  // With no pan to carry over there is no transfer to wait for, so a short limit is enough.
  ASSERT_TRUE(RunUntil(
      [&] { return _stage->CurrentState().Value() == LevelBehaviourState::Finished; }, 30));
  EXPECT_EQ(_plate->received, nullptr);
}

// The key is present but its list is empty, so ReadJson itself has to supply the one preset.
TEST(BakerRecipeStageTest, EmptyPresetsAreRefusedWithADefault) {
  platform::LogCapture log;
  BakerRecipeStage stage;
  stage.ReadJson(
      platform::Json::parse(R"({"releaseInTimeEvents": {"releaseInTimeEventsPresets": []}})"));
  EXPECT_EQ(stage.releaseInTimeEvents.releaseInTimeEventsPresets.size(), 1u);
  EXPECT_TRUE(log.Contains("no preset"));
}

}  // namespace
