/*
 * Collects faces and changes between them, keeping the shown one as the current emotion. Faces are
 * added first through AddEmotion; ShowEmotion then searches that list in the order of adding.
 */
#include "game/customer_head.h"

// The current emotion is left out, so a copy reports none until its own ShowEmotion finds a face.
CustomerHead::CustomerHead(const CustomerHead& other)
    : platform::Component(other),
      partsRoot(other.partsRoot),
      emotionsRoot(other.emotionsRoot),
      animation(other.animation),
      emotions(other.emotions) {}

void CustomerHead::AddEmotion(CustomerEmotion* emotion) {
  if (!emotion) return;
  if (platform::Transform* root = emotionsRoot.Get()) {
    emotion->GetTransform().SetParent(root, false);
  }
  emotions.emplace_back(emotion);
}

void CustomerHead::ShowEmotion(CustomerEmotionType type) {
  // Resetting first means that a type with no face leaves CurrentEmotion() null instead of the
  // previous face.
  _currentEmotion.Reset();
  for (const auto& handle : emotions) {
    CustomerEmotion* emotion = handle.Get();
    if (!emotion) continue;
    emotion->StopAnimations();
    emotion->GetGameObject().SetActive(false);
  }
  for (const auto& handle : emotions) {
    CustomerEmotion* emotion = handle.Get();
    if (!emotion || emotion->Type() != type) continue;
    _currentEmotion = emotion;
    emotion->GetGameObject().SetActive(true);
    emotion->PlayAnimations();
    return;
  }
}

void CustomerHead::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(partsRoot);
  map.RemapInPlace(emotionsRoot);
  map.RemapInPlace(animation);
  map.RemapInPlace(emotions);
}
