// Design-bindable events of the cutting code: one cuttable, or the pieces of one cut.
//
// The piece list is valid only during the raise (the pieces may be cut again later).
#pragma once

#include <vector>

#include "platform/events/event.h"

class Cuttable;

using CuttableEvent = platform::Event<Cuttable*>;
using CuttablesEvent = platform::Event<const std::vector<Cuttable*>&>;
