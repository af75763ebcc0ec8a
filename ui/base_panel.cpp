/*
 * Drives a panel's two timelines through one helper, which treats a missing timeline as a no-op
 * and lets immediately win over fromStart.
 */
#include "ui/base_panel.h"

namespace {
void Play(MTweens::MTweenAnimation* animation, bool immediately, bool fromStart) {
  if (!animation) return;
  if (immediately) {
    animation->SetEndState();
  } else if (fromStart) {
    animation->PlayForwardFromStart();
  } else {
    animation->PlayForward();
  }
}
}  // namespace

void BasePanel::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(showAnimation);
  map.RemapInPlace(hideAnimation);
}

void BasePanel::Show(bool immediately, bool fromStart) {
  Play(showAnimation.Get(), immediately, fromStart);
}

void BasePanel::Hide(bool immediately, bool fromStart) {
  Play(hideAnimation.Get(), immediately, fromStart);
}

// Either condition is enough, so a panel with only a hide timeline counts as shown until that
// timeline leaves its begin state.
bool BasePanel::IsShown() const {
  const MTweens::MTweenAnimation* show = showAnimation.Get();
  const MTweens::MTweenAnimation* hide = hideAnimation.Get();
  return (show && show->CurrentState() == MTweens::MTweenState::EndState) ||
         (hide && hide->CurrentState() == MTweens::MTweenState::BeginState);
}
