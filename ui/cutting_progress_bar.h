// CuttingProgressBar: the cutting board's progress bar with a star at each cutting threshold.
//
// Initialize places star i at its threshold's share of the last threshold, (f - 0.5) * width *
// starsPositionMultiplier, for as many stars as there are both stars and thresholds; it appends
// to the stars still to reach without clearing them. UpdateFill plays each star whose share the
// raw factor has reached, once.
#pragma once

#include <vector>

#include "foundation/tween/mtween_animation.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "ui/ui_progress_bar.h"

class CuttingProgressBarStar : public platform::Component {
  PLATFORM_COMPONENT(CuttingProgressBarStar)

 public:
  CuttingProgressBarStar() = default;
  CuttingProgressBarStar(const CuttingProgressBarStar& other)
      : platform::Component(other), achievementAnimation(other.achievementAnimation) {}

  platform::Handle<MTweens::MTweenAnimation> achievementAnimation;

  void PlayAnimation();
  int TimesPlayed() const { return _played; }
  void RemapReferences(const platform::CloneMap& map) override {
    map.RemapInPlace(achievementAnimation);
  }

 private:
  int _played = 0;
};

class CuttingProgressBar : public UIProgressBar {
  PLATFORM_COMPONENT(CuttingProgressBar)

 public:
  struct StarInfo {
    platform::Handle<CuttingProgressBarStar> star;
    float factor = 0.0f;
  };

  CuttingProgressBar() = default;
  CuttingProgressBar(const CuttingProgressBar& other)
      : UIProgressBar(other),
        stars(other.stars),
        starsPositionMultiplier(other.starsPositionMultiplier) {}

  std::vector<platform::Handle<CuttingProgressBarStar>> stars;
  float starsPositionMultiplier = 0.8f;

  // needCutCountFactors: the board's thresholds, ascending.
  void Initialize(const std::vector<float>& needCutCountFactors);
  void UpdateFill(float factor, bool immediately) override;
  const std::vector<StarInfo>& StarInfos() const { return _starInfos; }
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  std::vector<StarInfo> _starInfos;
};
