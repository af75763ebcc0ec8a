/*
 * Turns a recipe step into timed spawns and configures each object that comes out. OnCreate
 * gathers the templates first, since the spawn methods find their source through that list.
 * SpawnAll then books one timer per object, and each timer looks up the template, fetches the pool
 * named after the kind, pops an object, places it and applies the recipe's values.
 * TrySpawnIngredient skips both the schedule and the pools. _poolsSet remembers which pools this
 * spawner brought into being, so that OnRemove can empty those and leave the others alone.
 */
#include "cutting/objects_spawner.h"

#include "cutting/cuttable.h"
#include "foundation/pool/pool_manager.h"
#include "foundation/pool/template_pool.h"
#include "foundation/util/unique_id_creater.h"
#include "game/resource_manager.h"
#include "platform/log/log.h"
#include "platform/math/random.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/game_object.h"
#include "platform/scene/timers.h"

using platform::Quaternion;
using platform::Vector3;

// The string is the key into the shared PoolManager, so changing one detaches the spawner from a
// pool that other code reaches by the same name.
const char* ObjectsSpawner::PoolIdentifier(IngredientType type) {
  switch (type) {
    case IngredientType::None:
      return "None";
    case IngredientType::Banana:
      return "Banana";
    case IngredientType::GreenApple:
      return "GreenApple";
    case IngredientType::Eggplant:
      return "Eggplant";
    case IngredientType::Onion:
      return "Onion";
    case IngredientType::Tomato:
      return "Tomato";
    case IngredientType::Carrot:
      return "Carrot";
    case IngredientType::Sausage:
      return "Sausage";
    case IngredientType::Steak:
      return "Steak";
    case IngredientType::Cheese:
      return "Cheese";
    case IngredientType::Strawberry:
      return "Strawberry";
    case IngredientType::Orange:
      return "Orange";
    case IngredientType::Salad:
      return "Salad";
    case IngredientType::Mushroom:
      return "Mushroom";
    case IngredientType::Fish:
      return "Fish";
    case IngredientType::Leek:
      return "Leek";
    case IngredientType::DragonFruit:
      return "DragonFruit";
    case IngredientType::PineApple:
      return "PineApple";
    case IngredientType::Cucumber:
      return "Cucumber";
    case IngredientType::Pie:
      return "Pie";
    case IngredientType::Any:
      return "Any";
  }
  // Reached only by a value outside the listed kinds; all such values share this one name.
  return "Unknown";
}

void ObjectsSpawner::OnCreate() {
  _cachedMeshFilter = GetGameObject().GetComponent<platform::MeshFilter>();
  // Emptied first so that a second call cannot list a template twice.
  _cachedIngredients.clear();
  if (const ResourceManager* resources = ResourceManager::Instance()) {
    for (platform::GameObject* templ : resources->Ingredients()) {
      if (Cuttable* cuttable = templ->GetComponent<Cuttable>()) {
        _cachedIngredients.emplace_back(cuttable);
      }
    }
  }
}

void ObjectsSpawner::OnRemove() {
  // A handle can be empty by now if its pool went first, hence the test before Clear.
  for (auto& [type, pool] : _poolsSet) {
    if (TemplatePool* live = pool.Get()) live->Clear();
  }
  _poolsSet.clear();
}

// The first match in the resource manager's order wins; handles that have gone empty are passed
// over.
Cuttable* ObjectsSpawner::FindTemplate(IngredientType type) const {
  for (const platform::Handle<Cuttable>& handle : _cachedIngredients) {
    Cuttable* cuttable = handle.Get();
    if (cuttable && cuttable->IngredientType() == type) return cuttable;
  }
  return nullptr;
}

// With counts 2 and 1 and a delay of 0.25, the spawns fall at 0, 0.25 and 0.5 s and the callback
// at 0.75 s. A null step or one without objects still calls back through a timer, at t = 0.
void ObjectsSpawner::SpawnAll(const CuttingBoardRecipeStage* recipeStage,
                              platform::Transform* parent, Callback onFinishCallback) {
  float t = 0.0f;
  // The timers hold a handle, not the raw pointer, because the parent may be destroyed before they
  // fire.
  platform::Handle<platform::Transform> parentHandle = parent;
  if (recipeStage) {
    for (const CuttingBoardRecipeStage::IngredientInfo& info : recipeStage->IngredientsInfos()) {
      for (int i = 0; i < info.count; ++i) {
        (void)platform::Timers::Once(this, t, [this, info, parentHandle] {
          Cuttable* cuttable = nullptr;
          if (TrySpawnIngredientInRandomPosition(info, parentHandle.Get(), cuttable) && cuttable) {
            // minSize is set here and not in the Try method, so a direct caller of that method has
            // to set it.
            cuttable->minSize = info.minPartSize;
          }
        });
        // The slot is used up at booking time, before it is known whether the spawn succeeds.
        // Changing spawnDelay later does not move timers already booked.
        t += spawnDelay;
      }
    }
  }
  (void)platform::Timers::Once(this, t, [callback = std::move(onFinishCallback)] {
    // Calling an empty std::function would throw.
    if (callback) callback();
  });
}

bool ObjectsSpawner::TrySpawnIngredientInRandomPosition(
    const CuttingBoardRecipeStage::IngredientInfo& info, platform::Transform* parent,
    Cuttable*& cuttable) {
  // Cleared up front so that every early return leaves the caller with null, not an old pointer.
  cuttable = nullptr;
  Cuttable* templ = FindTemplate(info.ingredientType);
  if (!templ) return false;
  const Quaternion rotation =
      Quaternion::Euler(platform::Random::Value() * 360.0f, platform::Random::Value() * 360.0f,
                        platform::Random::Value() * 360.0f);
  PoolManager* manager = PoolManager::Instance();
  if (!manager) return false;
  const std::string identifier = PoolIdentifier(info.ingredientType);
  // Must be asked before GetTemplatePool: afterwards the pool exists in any case, and none would
  // be recorded as made here.
  const bool existed = manager->HasTemplatePool(identifier);
  TemplatePool* pool = manager->GetTemplatePool(identifier, {&templ->GetGameObject()});
  if (!pool) return false;
  // A pool someone else made stays theirs: only pools made here are cleared on removal.
  if (!existed && !_poolsSet.contains(info.ingredientType)) _poolsSet[info.ingredientType] = pool;
  platform::GameObject* object = pool->Pop(parent);
  Cuttable* spawned = object ? object->GetComponent<Cuttable>() : nullptr;
  if (!spawned) return false;
  object->GetTransform().SetPositionAndRotation(GetRandomSpawnPosition(), rotation);
  // Set on every spawn, because a popped object may be a reused one that still carries values from
  // its last use.
  spawned->SetIngredientID(UniqueIDCreater::GetNewID());
  spawned->SetMaxCuts(info.cutCount);
  spawned->minMass = info.minMass;
  spawned->progressCutGrowCoefficient = info.progressCutGrowCoefficient;
  cuttable = spawned;
  return true;
}

// Sets only the pose: the ID, cut limit and masses from a recipe are not applied to this copy.
bool ObjectsSpawner::TrySpawnIngredient(IngredientType type, const Vector3& position,
                                        const Quaternion& rotation, platform::Transform* parent,
                                        Cuttable*& cuttable) {
  cuttable = nullptr;
  Cuttable* templ = FindTemplate(type);
  if (!templ) return false;
  platform::GameObject* object = platform::Instantiate(templ->GetGameObject(), parent);
  if (!object) return false;
  object->GetTransform().SetPositionAndRotation(position, rotation);
  cuttable = object->GetComponent<Cuttable>();
  return cuttable != nullptr;
}

Vector3 ObjectsSpawner::GetRandomSpawnPosition() const {
  const platform::MeshFilter* filter = _cachedMeshFilter.Get();
  const platform::Mesh* mesh = filter ? filter->SharedMesh().get() : nullptr;
  if (!mesh) return GetTransform().Position();
  const platform::Bounds& b = mesh->GetBounds();
  const Vector3 size = b.Size();
  // Separate statements fix which draw feeds which axis. A draw of 0.75 on a side of length 2
  // gives (0.75 - 0.5) * 2 = 0.5 from the centre.
  const float u = platform::Random::Value();
  const float v = platform::Random::Value();
  const float w = platform::Random::Value();
  const Vector3 local =
      b.center + Vector3((u - 0.5f) * size.x, (v - 0.5f) * size.y, (w - 0.5f) * size.z);
  // The offset is taken in local space, so the spawn box turns and scales with the object.
  return GetTransform().TransformPoint(local);
}
