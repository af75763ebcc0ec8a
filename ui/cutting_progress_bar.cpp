/*
 * Places stars along a progress bar and plays each one's animation when the fill reaches it.
 * Initialize turns the cut counts into fractions of the last count and queues them; UpdateFill
 * removes each entry as it plays, so a factor that falls and rises again does not replay it.
 */
#include "ui/cutting_progress_bar.h"

#include <algorithm>

#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

void CuttingProgressBarStar::PlayAnimation() {
  ++_played;
  if (MTweens::MTweenAnimation* animation = achievementAnimation.Get()) {
    animation->PlayForwardFromStart();
  }
}

void CuttingProgressBar::RemapReferences(const platform::CloneMap& map) {
  UIProgressBar::RemapReferences(map);
  for (auto& star : stars) map.RemapInPlace(star);
}

void CuttingProgressBar::Initialize(const std::vector<float>& needCutCountFactors) {
  if (needCutCountFactors.empty()) return;
  const platform::Image* image = ProgressBarImage();
  const auto* rect =
      image ? image->GetGameObject().GetComponent<platform::RectTransform>() : nullptr;
  const float w = rect ? rect->Width() : 0.0f;
  const float last = needCutCountFactors.back();
  const std::size_t n = std::min(stars.size(), needCutCountFactors.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Counts of 2, 5 and 10 give 0.2, 0.5 and 1. On a bar 200 wide with a multiplier of 1, the
    // first star lands at (0.2 - 0.5) * 200 = -60. A last count of zero puts the stars at the far
    // end.
    const float f = last != 0.0f ? needCutCountFactors[i] / last : 1.0f;
    if (CuttingProgressBarStar* star = stars[i].Get()) {
      platform::Transform& t = star->GetTransform();
      platform::Vector3 p = t.LocalPosition();
      p.x = (f - 0.5f) * w * starsPositionMultiplier;
      t.SetLocalPosition(p);
    }
    _starInfos.push_back({stars[i], f});
  }
}

void CuttingProgressBar::UpdateFill(float factor, bool immediately) {
  UIProgressBar::UpdateFill(factor, immediately);
  std::erase_if(_starInfos, [factor](const StarInfo& info) {
    if (info.factor > factor) return false;
    if (CuttingProgressBarStar* star = info.star.Get()) star->PlayAnimation();
    return true;
  });
}
