// The receiving end of the fridge: a component on the next stage's utensil that counts, per
// ingredient kind, the pieces inside the utensil's detect trigger while the fridge stage runs.
//
// The first piece of a kind to arrive and the last to leave raise ingredientEvent, judged by
// the recipe's first entry of that kind. It also picks the random landing point of each
// ingredient the fridge sends. The fridge stage destroys it when it finishes.
#pragma once

#include <utility>
#include <vector>

#include "cutting/cuttable.h"
#include "foundation/util/contact_handlers.h"
#include "game/model/game_types.h"
#include "platform/math/vector3.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "stages/fridge/ingredient_event.h"

class Recipe;

class KitchenScalesContainer : public platform::Component {
  PLATFORM_COMPONENT(KitchenScalesContainer)

 public:
  // A box in world axes relative to the component's world position.
  struct AreaBounds {
    platform::Vector3 center;
    platform::Vector3 extents;  // half sizes
  };

  KitchenScalesContainer() = default;
  // Design data only.
  KitchenScalesContainer(const KitchenScalesContainer& other);

  // Design data.
  AreaBounds ingredientsTargetAreaBounds;

  ::IngredientEvent& IngredientEvent() { return _ingredientEvent; }

  void SetRecipe(Recipe* recipe, TriggerHandler* detectObjectsTriggerHandler);
  void StartInteract();
  // Drops every ingredientEvent listener (other owners' too) and stops counting.
  void StopInteract();
  // The kinds with at least one piece inside, each once, in the order they were first seen.
  std::vector<IngredientType> GetIngredientTypes() const;
  platform::Vector3 GetIngredientTargetPosition(Cuttable* ingredient) const;
  // Uniform in +-(area - ingredient) when the area is larger, else in +-area.
  static float CalculateAreaAxisValue(float areaExtent, float ingredientExtent);
  IngredientEmotion EmotionOf(IngredientType type) const;

  void OnRemove() override;

 private:
  using KindList = std::pair<IngredientType, std::vector<platform::Handle<Cuttable>>>;

  void OnEnter(platform::Collider* collider);
  void OnExit(platform::Collider* collider);
  std::vector<platform::Handle<Cuttable>>& ListOf(IngredientType type);
  bool Counts(const platform::Rigidbody* body) const;
  void RemoveTriggerListeners();

  ::IngredientEvent _ingredientEvent;
  Recipe* _cachedRecipe = nullptr;
  platform::Handle<TriggerHandler> _cachedDetectObjectsTriggerHandler;
  std::vector<KindList> _cuttablesMap;  // in first-seen order
  std::vector<platform::Handle<platform::Rigidbody>> _objects;
  platform::ListenerId _enterListener = 0;
  platform::ListenerId _exitListener = 0;
};
