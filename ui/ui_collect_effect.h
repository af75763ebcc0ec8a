// UICollectEffect: coins that fly from a point to the shared counter, each adding its share.
//
// Collect(count, resultValue, ...) makes `count` coin objects; together they add exactly
// resultValue to the counter (the last one adds the remainder) and the callback runs once,
// after the last arrival (at once when count <= 0). It only animates: the stored balance is
// changed by the caller.
#pragma once

#include <functional>
#include <memory>

#include "foundation/util/min_max.h"
#include "platform/math/animation_curve.h"
#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"

class UIValueCounter;

class UICollectEffect : public platform::Component {
  PLATFORM_COMPONENT(UICollectEffect)

 public:
  platform::Handle<UIValueCounter> counter;
  platform::Handle<platform::GameObject> objectsTemplate;  // one flying coin
  MinMaxFloat velocity{300.0f, 600.0f};
  MinMaxFloat velocityDamping{2.0f, 4.0f};
  MinMaxFloat collectDuration{0.8f, 1.2f};
  MinMaxFloat collectDelay{0.0f, 0.1f};
  MinMaxFloat createNewGemDelay{0.02f, 0.05f};
  platform::AnimationCurve collectVelocityCurve = platform::AnimationCurve::DefaultEaseInOut();
  int count = 10;

  UICollectEffect() = default;
  UICollectEffect(const UICollectEffect&) = default;

  void Collect(int count, int resultValue, const platform::Vector3& position,
               std::function<void()> onFinisCallback);
  // Self-test: Collect(count, 56, own position, none).
  void Play();

  void RemapReferences(const platform::CloneMap& map) override;

 private:
  struct Run;
  void Spawn(const std::shared_ptr<Run>& run, platform::Vector3 position);
  platform::Routine Move(std::shared_ptr<Run> run, platform::Handle<platform::GameObject> coin,
                         platform::Vector3 direction);
  void Arrive(Run& run, platform::GameObject* coin);
};
