/*
 * Tracks which ingredient kinds lie inside a trigger and picks random landing points around this
 * object. SetRecipe supplies the recipe and the trigger, and StartInteract then listens to the
 * trigger's contacts. Enter and exit keep a list of pieces per kind plus a list of counted bodies,
 * and raise the ingredient event when a kind's first piece arrives or its last one leaves.
 * Choosing a landing point uses none of that tracking, just the area bounds and the ingredient's
 * collider.
 */
#include "stages/fridge/kitchen_scales_container.h"

#include <algorithm>

#include "game/model/recipe.h"
#include "platform/math/random.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"

KitchenScalesContainer::KitchenScalesContainer(const KitchenScalesContainer& other)
    : platform::Component(other), ingredientsTargetAreaBounds(other.ingredientsTargetAreaBounds) {}

void KitchenScalesContainer::SetRecipe(Recipe* recipe,
                                       TriggerHandler* detectObjectsTriggerHandler) {
  _cachedRecipe = recipe;
  _cachedDetectObjectsTriggerHandler = detectObjectsTriggerHandler;
}

void KitchenScalesContainer::StartInteract() {
  TriggerHandler* trigger = _cachedDetectObjectsTriggerHandler.Get();
  if (!trigger) return;
  trigger->GetGameObject().SetActive(true);
  // Drops the pair from an earlier start, so a repeated call replaces the listeners instead of
  // doubling them.
  RemoveTriggerListeners();
  _enterListener = trigger->OnContactEnterEvent().Add(
      *this, [this](TriggerHandler*, platform::Collider* c) { OnEnter(c); });
  _exitListener = trigger->OnContactExitEvent().Add(
      *this, [this](TriggerHandler*, platform::Collider* c) { OnExit(c); });
}

void KitchenScalesContainer::StopInteract() {
  // Clears every subscriber of the ingredient event, even when there is no trigger, so they must
  // subscribe again before the next start. The piece and body lists are kept, so
  // GetIngredientTypes still answers afterwards.
  _ingredientEvent.RemoveAll();
  TriggerHandler* trigger = _cachedDetectObjectsTriggerHandler.Get();
  if (!trigger) return;
  trigger->OnContactEnterEvent().RemoveAll();
  trigger->OnContactExitEvent().RemoveAll();
  _enterListener = _exitListener = 0;
  trigger->GetGameObject().SetActive(false);
}

// Removes just this object's two listeners, with 0 meaning none. The ids belong to the trigger
// that issued them, so this has to run before SetRecipe swaps in another trigger.
void KitchenScalesContainer::RemoveTriggerListeners() {
  TriggerHandler* trigger = _cachedDetectObjectsTriggerHandler.Get();
  if (!trigger) return;
  if (_enterListener) trigger->OnContactEnterEvent().Remove(_enterListener);
  if (_exitListener) trigger->OnContactExitEvent().Remove(_exitListener);
  _enterListener = _exitListener = 0;
}

void KitchenScalesContainer::OnRemove() { RemoveTriggerListeners(); }

IngredientEmotion KitchenScalesContainer::EmotionOf(IngredientType type) const {
  if (!_cachedRecipe) return IngredientEmotion::NoMatter;
  for (const RecipeIngredientInfo& info : _cachedRecipe->ingredientInfos) {
    // The first entry of the kind decides; a kind the recipe does not list ends up as NoMatter.
    if (info.type == type) return info.isCorrect ? IngredientEmotion::Good : IngredientEmotion::Bad;
  }
  return IngredientEmotion::NoMatter;
}

std::vector<platform::Handle<Cuttable>>& KitchenScalesContainer::ListOf(IngredientType type) {
  for (KindList& entry : _cuttablesMap) {
    if (entry.first == type) return entry.second;
  }
  // Adding a kind may reallocate the map, so a reference returned earlier must not be used after a
  // call with a new kind.
  _cuttablesMap.emplace_back(type, std::vector<platform::Handle<Cuttable>>{});
  return _cuttablesMap.back().second;
}

bool KitchenScalesContainer::Counts(const platform::Rigidbody* body) const {
  return std::any_of(
      _objects.begin(), _objects.end(),
      [body](const platform::Handle<platform::Rigidbody>& h) { return h.Get() == body; });
}

void KitchenScalesContainer::OnEnter(platform::Collider* collider) {
  platform::Rigidbody* body = collider ? collider->AttachedRigidbody() : nullptr;
  if (!body) return;
  Cuttable* piece = body->GetGameObject().GetComponent<Cuttable>();
  // A body with several colliders can enter several times; Counts lets it in once.
  if (!piece || Counts(body)) return;
  const IngredientType type = piece->IngredientType();
  std::vector<platform::Handle<Cuttable>>& list = ListOf(type);
  // Pieces destroyed meanwhile no longer count.
  std::erase_if(list, [](const platform::Handle<Cuttable>& h) { return !h.Get(); });
  // Taken after the pruning, so a kind whose pieces were all destroyed inside the trigger counts
  // as new again and is announced once more.
  const bool first = list.empty();
  list.emplace_back(piece);
  _objects.emplace_back(body);
  if (first) _ingredientEvent.Raise(type, EmotionOf(type), true);
}

void KitchenScalesContainer::OnExit(platform::Collider* collider) {
  platform::Rigidbody* body = collider ? collider->AttachedRigidbody() : nullptr;
  if (!body) return;
  Cuttable* piece = body->GetGameObject().GetComponent<Cuttable>();
  if (!piece || !Counts(body)) return;
  const IngredientType type = piece->IngredientType();
  std::vector<platform::Handle<Cuttable>>& list = ListOf(type);
  // Destroyed pieces go too; otherwise a dead handle would keep the list from emptying and the
  // kind's departure would go unreported.
  std::erase_if(
      list, [piece](const platform::Handle<Cuttable>& h) { return !h.Get() || h.Get() == piece; });
  std::erase_if(_objects, [body](const platform::Handle<platform::Rigidbody>& h) {
    return !h.Get() || h.Get() == body;
  });
  if (list.empty()) _ingredientEvent.Raise(type, EmotionOf(type), false);
}

std::vector<IngredientType> KitchenScalesContainer::GetIngredientTypes() const {
  std::vector<IngredientType> out;
  for (const KindList& entry : _cuttablesMap) {
    // A kind's entry outlives its pieces, and destroyed ones linger until the next contact of that
    // kind, so a live handle is needed to count as present.
    const bool present = std::any_of(entry.second.begin(), entry.second.end(),
                                     [](const platform::Handle<Cuttable>& h) { return h.Get(); });
    if (present) out.push_back(entry.first);
  }
  return out;
}

float KitchenScalesContainer::CalculateAreaAxisValue(float areaExtent, float ingredientExtent) {
  // An area extent of 0.5 and an ingredient extent of 0.2 give offsets within 0.3 either way,
  // keeping the ingredient inside. One at least as large as the area gets the full area extent
  // instead, which keeps the range from turning zero or negative.
  const float range = areaExtent > ingredientExtent ? areaExtent - ingredientExtent : areaExtent;
  return platform::Random::Range(-range, range);
}

platform::Vector3 KitchenScalesContainer::GetIngredientTargetPosition(Cuttable* ingredient) const {
  platform::Vector3 pivotOffset;
  // Stays 0 without an ingredient or collider, so the point may fall anywhere in the area.
  float extent = 0.0f;
  if (ingredient) {
    if (platform::Collider* collider = ingredient->GetComponent<platform::Collider>()) {
      const platform::Bounds bounds = collider->GetBounds();
      // The largest half size serves all three axes, so a long ingredient keeps its clearance even
      // if a quarter turn swaps its axes.
      extent = std::max({bounds.extents.x, bounds.extents.y, bounds.extents.z});
      // The random point is meant for the centre of the bounds, while the result places the pivot.
      // A pivot 0.3 below the centre therefore lowers the result by 0.3.
      pivotOffset = ingredient->GetTransform().Position() - bounds.center;
    }
  }
  const AreaBounds& area = ingredientsTargetAreaBounds;
  const float rx = CalculateAreaAxisValue(area.extents.x, extent);
  const float ry = CalculateAreaAxisValue(area.extents.y, extent);
  const float rz = CalculateAreaAxisValue(area.extents.z, extent);
  // The area's centre and extents are added along world axes; this object's rotation and scale do
  // not affect them.
  return GetTransform().Position() + area.center + pivotOffset + platform::Vector3(rx, ry, rz);
}
