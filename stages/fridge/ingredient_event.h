// The event with which the scales report a kind's arrival or departure: (kind, the recipe's
// judgement, entered).
#pragma once

#include "game/model/game_types.h"
#include "platform/events/event.h"

using IngredientEvent = platform::Event<IngredientType, IngredientEmotion, bool>;
