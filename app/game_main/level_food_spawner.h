// LevelFoodSpawner: drops each new level's food before the cooking starts. For every level the
// restaurant initialises it starts the cutting board's spawn phase (the board's spawner drops
// the board step's ingredients) and lets the spawner of a cut-objects stage drop the recipe's
// ingredients where that stage cuts. The kitchen's one level template serves every recipe, so
// the food cannot be part of it.
#pragma once

#include "platform/events/subscription.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

class Level;
class Restaurant;

class LevelFoodSpawner : public platform::Component {
  PLATFORM_COMPONENT(LevelFoodSpawner)

 public:
  platform::Handle<::Restaurant> restaurant;

  LevelFoodSpawner() = default;
  LevelFoodSpawner(const LevelFoodSpawner& other)
      : platform::Component(other), restaurant(other.restaurant) {}

  // Starts the food drops of an initialised level; returns how many stages drop food.
  int SpawnFood(Level& level) const;

  void OnCreate() override;
  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  platform::ScopedSubscription _levelWatch;
  platform::ScopedSubscription _stateWatch;
};
