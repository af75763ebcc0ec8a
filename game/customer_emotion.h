// One face of a customer's head: eyebrows, eyes and mouth under their roots, with the eyes'
// and the mouth's timelines. The head switches its faces on and off (CustomerHead).
#pragma once

#include "foundation/tween/mtween_animation.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

enum class CustomerEmotionType : int {
  None = 0,
  Default = 1,
  Happy = 2,
  Sad = 3,
  Surprised = 4,
};

class CustomerEmotion : public platform::Component {
  PLATFORM_COMPONENT(CustomerEmotion)

 public:
  platform::Handle<platform::Transform> eyebrowsRoot;
  platform::Handle<platform::Transform> eyesRoot;
  platform::Handle<platform::Transform> mouthRoot;
  platform::Handle<MTweens::MTweenAnimation> eyesAnimation;   // may be absent
  platform::Handle<MTweens::MTweenAnimation> mouthAnimation;  // may be absent

  CustomerEmotion() = default;
  CustomerEmotion(const CustomerEmotion& other);

  CustomerEmotionType Type() const { return _type; }
  MTweens::MTweenAnimation* MouthAnimation() const { return mouthAnimation.Get(); }

  // Puts the parts under their roots (the emotion itself when a root is missing), keeping
  // their world pose, and sets the type.
  void Init(CustomerEmotionType type, platform::GameObject* eyebrows, platform::GameObject* eyes,
            platform::GameObject* mouth);
  // Stops both timelines at their begin state.
  void StopAnimations();
  // Both timelines play forward from their start.
  void PlayAnimations();

  void RemapReferences(const platform::CloneMap& map) override;

 private:
  CustomerEmotionType _type = CustomerEmotionType::None;
};
