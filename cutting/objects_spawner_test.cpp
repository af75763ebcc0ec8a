/*
 * Runs the spawner in a small scene and checks its timing, its settings and its handling of pools.
 * The fixture registers tomato and banana templates and builds a spawner with a known mesh box;
 * kinds such as steak and fish are left without a template on purpose. Timed tests advance the
 * clock with RunFor and count the Cuttable objects in the scene, while the others call the Try
 * methods directly.
 */
#include "cutting/objects_spawner.h"

#include <gtest/gtest.h>

#include "cutting/cutting_test_fixture.h"
#include "foundation/pool/pool_manager.h"
#include "foundation/pool/template_pool.h"
#include "game/resource_manager.h"
#include "platform/log/log.h"
#include "platform/scene/template_registry.h"

namespace {

using platform::Vector3;

// The constructor's order matters: the templates must be listed before the spawner is added,
// because OnCreate reads the list once.
class ObjectsSpawnerTest : public cutting_test::CuttingFixture {
 protected:
  ObjectsSpawnerTest() {
    // Tells the resource manager a template's kind; a template without a Cuttable counts as None.
    ResourceManager::SetIngredientTypeReader([](const platform::GameObject& templ) {
      const Cuttable* cuttable = templ.GetComponent<Cuttable>();
      return cuttable ? cuttable->IngredientType() : IngredientType::None;
    });
    AddTemplate("TomatoTemplate", IngredientType::Tomato);
    AddTemplate("BananaTemplate", IngredientType::Banana);
    platform::GameObject* object = platform::GameObject::Create("Spawner");
    object->GetTransform().SetPosition(Vector3(10, 0, 0));
    auto mesh = platform::Mesh::Create("Area");
    // The second vector is the full size. With the spawner at x = 10 the box spans x 9 to 11, y
    // 0.75 to 1.25 and z -1 to 1, which gives the tolerances of the position checks below.
    mesh->SetBounds(platform::Bounds(Vector3(0, 1, 0), Vector3(2, 0.5f, 2)));
    object->AddComponent<platform::MeshFilter>()->SetSharedMesh(mesh);
    _spawner = object->AddComponent<ObjectsSpawner>();
  }

  // The registry entry and the resource manager's list must use the same name, as the list holds
  // names and not objects.
  void AddTemplate(const std::string& name, IngredientType type) {
    auto templ = platform::GameObject::CreateTemplate(name);
    templ->AddComponent<platform::Rigidbody>();
    templ->AddComponent<Cuttable>()->ingredientType = type;
    platform::TemplateRegistry::Add(name, std::move(templ));
    ResourceManager::Instance()->ingredients.push_back(name);
  }

  // The four settings all differ, so a spawner that swapped two of them would fail the checks.
  static CuttingBoardRecipeStage::IngredientInfo Info(IngredientType type, int count) {
    CuttingBoardRecipeStage::IngredientInfo info;
    info.ingredientType = type;
    info.count = count;
    info.cutCount = 4;
    info.minPartSize = 0.25f;
    info.minMass = 0.5f;
    info.progressCutGrowCoefficient = 1.5f;
    return info;
  }

  // Templates are not counted: the schedule test for a missing kind expects 0 tomatoes although
  // the tomato template exists.
  static int Spawned(IngredientType type) {
    int n = 0;
    for (Cuttable* c : platform::GameObject::FindObjectsOfType<Cuttable>()) {
      if (c->IngredientType() == type) ++n;
    }
    return n;
  }

  platform::LogCapture _log;
  ObjectsSpawner* _spawner = nullptr;
};

// Each sample time lies clear of a spawn time, so the length of a frame does not decide the
// result.
TEST_F(ObjectsSpawnerTest, SpawnsOneEveryHalfSecondAndCallsBackOneDelayAfterTheLast) {
  CuttingBoardRecipeStage stage;
  stage.ingredientsInfos = {Info(IngredientType::Tomato, 2), Info(IngredientType::Banana, 1)};
  platform::Transform* parent = &platform::GameObject::Create("Parent")->GetTransform();
  bool done = false;
  _spawner->SpawnAll(&stage, parent, [&] { done = true; });
  struct Step {
    float until;  // seconds from the call
    int tomatoes;
    int bananas;
    bool done;
  };
  // Spawns at 0, 0.5 and 1.0 s; the callback at 1.5 s.
  const Step steps[] = {{0.1f, 1, 0, false},
                        {0.6f, 2, 0, false},
                        {1.1f, 2, 1, false},
                        {1.45f, 2, 1, false},
                        {1.6f, 2, 1, true}};
  float elapsed = 0.0f;
  for (const Step& s : steps) {
    // RunFor takes a duration while the table holds absolute times: the second step runs 0.6 - 0.1
    // = 0.5 s.
    RunFor(s.until - elapsed);
    elapsed = s.until;
    EXPECT_EQ(Spawned(IngredientType::Tomato), s.tomatoes) << s.until;
    EXPECT_EQ(Spawned(IngredientType::Banana), s.bananas) << s.until;
    EXPECT_EQ(done, s.done) << s.until;
  }
  for (Cuttable* c : platform::GameObject::FindObjectsOfType<Cuttable>()) {
    EXPECT_EQ(c->GetTransform().Parent(), parent);
    EXPECT_EQ(c->MaxCuts(), 4);
    EXPECT_FLOAT_EQ(c->MinSize(), 0.25f);
    EXPECT_FLOAT_EQ(c->MinMass(), 0.5f);
    EXPECT_FLOAT_EQ(c->ProgressCutGrowCoefficient(), 1.5f);
    const Vector3 p = c->GetTransform().Position();
    EXPECT_NEAR(p.x, 10.0f, 1.0f);
    EXPECT_NEAR(p.y, 1.0f, 0.25f);
    EXPECT_NEAR(p.z, 0.0f, 1.0f);
  }
}

// The steak holds the slot at 0 s, so the tomato comes at 0.5 s and the callback at 1.0 s. The
// samples are at 0.3, 0.6 and 1.1 s.
TEST_F(ObjectsSpawnerTest, KindWithoutTemplateKeepsItsSlotInTheSchedule) {
  CuttingBoardRecipeStage stage;
  stage.ingredientsInfos = {Info(IngredientType::Steak, 1), Info(IngredientType::Tomato, 1)};
  bool done = false;
  _spawner->SpawnAll(&stage, nullptr, [&] { done = true; });
  RunFor(0.3f);
  EXPECT_EQ(Spawned(IngredientType::Steak), 0);
  EXPECT_EQ(Spawned(IngredientType::Tomato), 0);
  RunFor(0.3f);
  EXPECT_EQ(Spawned(IngredientType::Tomato), 1);
  EXPECT_FALSE(done);
  RunFor(0.5f);
  EXPECT_TRUE(done);
}

// The banana pool exists before the spawner asks for it and the tomato pool does not, so removal
// must empty only the second.
TEST_F(ObjectsSpawnerTest, RemovalClearsOnlyThePoolsItMade) {
  // Someone else's banana pool, with an idle item in it.
  PoolManager* manager = PoolManager::Instance();
  platform::GameObject* bananaTemplate = platform::TemplateRegistry::Find("BananaTemplate");
  TemplatePool* bananas = manager->GetTemplatePool("Banana", {bananaTemplate});
  // Popping and pushing back leaves exactly one idle object in the pool.
  bananas->Push(bananas->Pop(nullptr));
  ASSERT_EQ(bananas->Count(), 1);

  Cuttable* tomato = nullptr;
  Cuttable* banana = nullptr;
  ASSERT_TRUE(_spawner->TrySpawnIngredientInRandomPosition(Info(IngredientType::Tomato, 1), nullptr,
                                                           tomato));
  ASSERT_TRUE(_spawner->TrySpawnIngredientInRandomPosition(Info(IngredientType::Banana, 1), nullptr,
                                                           banana));
  ASSERT_NE(banana, nullptr);
  EXPECT_EQ(bananas->Count(), 0);  // the idle banana was reused
  // Both objects go back first; with empty pools, a count of 0 after the removal would prove
  // nothing.
  PoolExtension::ReturnToPoolOrDestroy(&tomato->GetGameObject());
  PoolExtension::ReturnToPoolOrDestroy(&banana->GetGameObject());
  // The spawn above has already made this pool, so the empty template list serves for a lookup
  // only.
  TemplatePool* tomatoes = manager->GetTemplatePool("Tomato", {});
  ASSERT_EQ(tomatoes->Count(), 1);
  ASSERT_EQ(bananas->Count(), 1);

  platform::Destroy(&_spawner->GetGameObject());
  // Destruction needs a frame to take effect before the pools are checked.
  RunFrames(1);
  EXPECT_EQ(tomatoes->Count(), 0);
  EXPECT_EQ(bananas->Count(), 1);
}

// Fish has no template, so the call must fail and leave null behind.
TEST_F(ObjectsSpawnerTest, DirectSpawnCopiesTheTemplateAtThePose) {
  Cuttable* cuttable = nullptr;
  EXPECT_FALSE(_spawner->TrySpawnIngredient(IngredientType::Fish, Vector3::Zero,
                                            platform::Quaternion::Identity, nullptr, cuttable));
  EXPECT_EQ(cuttable, nullptr);
  ASSERT_TRUE(_spawner->TrySpawnIngredient(IngredientType::Banana, Vector3(1, 2, 3),
                                           platform::Quaternion::Identity, nullptr, cuttable));
  EXPECT_EQ(cuttable->GetTransform().Position(), Vector3(1, 2, 3));
  // The missing pool marker shows that the copy did not come from a pool.
  EXPECT_EQ(cuttable->GetGameObject().GetComponent<TemplatePoolableObject>(), nullptr);
}

}  // namespace
