/*
 * Assembles one face from separately made parts and runs its two timelines as a pair. Init comes
 * first: it hangs the parts and sets the type by which the head later picks the face. After that
 * the head alternates StopAnimations and PlayAnimations as it changes faces.
 */
#include "game/customer_emotion.h"

namespace {

void PutUnder(platform::GameObject* part, platform::Transform* root,
              platform::Transform& fallback) {
  // A null part is skipped, so a face can do without any of the three.
  if (part) part->GetTransform().SetParent(root ? root : &fallback, true);
}

void StopAtBegin(MTweens::MTweenAnimation* animation) {
  if (!animation) return;
  animation->Stop();
  animation->SetBeginState();
}

}  // namespace

// The type is copied along with the handles, so a copy of an initialised face can still be found
// by its type.
CustomerEmotion::CustomerEmotion(const CustomerEmotion& other)
    : platform::Component(other),
      eyebrowsRoot(other.eyebrowsRoot),
      eyesRoot(other.eyesRoot),
      mouthRoot(other.mouthRoot),
      eyesAnimation(other.eyesAnimation),
      mouthAnimation(other.mouthAnimation),
      _type(other._type) {}

void CustomerEmotion::Init(CustomerEmotionType type, platform::GameObject* eyebrows,
                           platform::GameObject* eyes, platform::GameObject* mouth) {
  PutUnder(eyebrows, eyebrowsRoot.Get(), GetTransform());
  PutUnder(eyes, eyesRoot.Get(), GetTransform());
  PutUnder(mouth, mouthRoot.Get(), GetTransform());
  _type = type;
}

void CustomerEmotion::StopAnimations() {
  StopAtBegin(eyesAnimation.Get());
  StopAtBegin(mouthAnimation.Get());
}

void CustomerEmotion::PlayAnimations() {
  if (auto* eyes = eyesAnimation.Get()) eyes->PlayForwardFromStart();
  if (auto* mouth = mouthAnimation.Get()) mouth->PlayForwardFromStart();
}

void CustomerEmotion::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(eyebrowsRoot);
  map.RemapInPlace(eyesRoot);
  map.RemapInPlace(mouthRoot);
  map.RemapInPlace(eyesAnimation);
  map.RemapInPlace(mouthAnimation);
}
