// DoughDrop: one drop of dough from the piping bag. 0.3 s of game time after its creation it
// moves to its result layer (the cake pan's), so later drops land on it.
#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace platform {
class Rigidbody;
}

class DoughDrop : public platform::Component {
  PLATFORM_COMPONENT(DoughDrop)

 public:
  static constexpr float RESULT_LAYER_DELAY = 0.3f;
  enum class State : int { Default = 0, Ready = 1 };  // not read

  DoughDrop() = default;
  // Design data only.
  DoughDrop(const DoughDrop& other);

  std::string resultLayer;
  platform::Handle<platform::Transform> spriteTransform;  // not read
  float makeKinematicDelay = 3.0f;                        // not read

  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  platform::Handle<platform::Rigidbody> _cachedRigidbody;
  State _currentState = State::Default;
};
