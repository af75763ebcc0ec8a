// BoardIngredientsDresser: lays the recipe's ingredients on the cutting board of every level the
// restaurant builds, so the board's gathering phase finds them lying there. The kitchen's one
// level template serves every recipe, so the ingredients cannot be part of it.
//
// For each ingredient entry of the board's recipe stage it places `count` copies of the first
// ingredient template of that kind (ResourceManager) a little above the board, at random spots
// and turns, with the entry's cut budget, minimum mass, thinnest piece and growth. A kind with
// no template is logged and skipped.
#pragma once

#include "platform/events/subscription.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

class Level;
class Restaurant;

class BoardIngredientsDresser : public platform::Component {
  PLATFORM_COMPONENT(BoardIngredientsDresser)

 public:
  // Half the side of the square above the board centre where ingredients are dropped.
  float spread = 0.6f;
  float dropHeight = 0.6f;
  float layerHeight = 0.7f;
  platform::Handle<::Restaurant> restaurant;

  BoardIngredientsDresser() = default;
  BoardIngredientsDresser(const BoardIngredientsDresser& other);

  // Places the ingredients of every cutting board of an initialised level; returns how many.
  int Dress(Level& level) const;

  void OnCreate() override;
  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  platform::ScopedSubscription _levelWatch;
  platform::ScopedSubscription _stateWatch;
};
