// The utensil's records and enumerations: its states, the anchors of its moves, what is shown in
// each state, and the tuning of a timed move.
#pragma once

#include <vector>

#include "platform/events/event.h"
#include "platform/math/animation_curve.h"
#include "platform/scene/handle.h"

namespace platform {
class GameObject;
}

enum class TablewareContainerState : int {
  None = 0,
  Default = 1,
  Loading = 2,
  Unloading = 3,
  Free = 4,
};

// Which point of a utensil a timed move drives; after every move it is Default again.
enum class TransformType : int {
  Unload = 0,
  Default = 1,
  Current = 2,
};

struct TablewareContainerStateInfo {
  TablewareContainerState state = TablewareContainerState::None;
  std::vector<platform::Handle<platform::GameObject>> activateObjects;
  platform::Event<> onActiveEvent;
};

// Tuning of a utensil move; velocity is not read by any move.
struct TranslateSettings {
  float duration = 2.0f;
  float velocity = 0.0f;
  platform::AnimationCurve curve = platform::AnimationCurve::DefaultEaseInOut();
};
