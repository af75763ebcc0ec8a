// How the recipe judges an ingredient kind that reaches or leaves the scales, and the event that
// reports it: (kind, judgement, entered).
#pragma once

#include "game/game_types.h"
#include "platform/events/event.h"

enum class IngredientEmotion : int {
  Good = 0,      // the recipe lists the kind as correct
  NoMatter = 1,  // the recipe does not list it
  Bad = 2,       // the recipe forbids it
};

using IngredientEvent = platform::Event<IngredientType, IngredientEmotion, bool>;
