// A customer's head: its fixed parts, its faces (one CustomerEmotion per emotion data of the
// builder, in order) and the head's own timeline. One face at most is shown at a time.
#pragma once

#include <vector>

#include "foundation/tween/mtween_animation.h"
#include "game/customer_emotion.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

class CustomerHead : public platform::Component {
  PLATFORM_COMPONENT(CustomerHead)

 public:
  platform::Handle<platform::Transform> partsRoot;
  platform::Handle<platform::Transform> emotionsRoot;
  platform::Handle<MTweens::MTweenAnimation> animation;  // may be absent
  std::vector<platform::Handle<CustomerEmotion>> emotions;

  CustomerHead() = default;
  CustomerHead(const CustomerHead& other);

  CustomerEmotion* CurrentEmotion() const { return _currentEmotion.Get(); }
  // Puts the face under emotionsRoot (local pose kept) and appends it.
  void AddEmotion(CustomerEmotion* emotion);
  // Every face stopped and switched off; then the first of that type (none: no face) is
  // switched on and plays.
  void ShowEmotion(CustomerEmotionType type);

  void RemapReferences(const platform::CloneMap& map) override;

 private:
  platform::Handle<CustomerEmotion> _currentEmotion;
};
