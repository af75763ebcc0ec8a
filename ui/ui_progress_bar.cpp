/*
 * Moves an image's fill towards a target at constant speed. UpdateFill either jumps or records the
 * start and target, and Tick then advances the image by frame time until it lands and raises the
 * end events. The image itself holds the current fill, so each step reads it back.
 */
#include "ui/ui_progress_bar.h"

#include <algorithm>
#include <cmath>

#include "platform/time/time.h"

namespace {
bool NearlyEqual(float a, float b) {
  return std::fabs(a - b) <= 0.000001f * std::max(std::fabs(a), std::fabs(b));
}
}  // namespace

// Only the settings are copied; a running move stays with the source.
UIProgressBar::UIProgressBar(const UIProgressBar& other)
    : platform::Component(other),
      progressBar(other.progressBar),
      fillTime(other.fillTime),
      minFill(other.minFill),
      maxFill(other.maxFill) {}

float UIProgressBar::FillAmount() const {
  const platform::Image* image = progressBar.Get();
  return image ? image->FillAmount() : 0.0f;
}

void UIProgressBar::SetFillAmount(float fill) {
  if (platform::Image* image = progressBar.Get()) image->SetFillAmount(fill);
}

float UIProgressBar::ActualFill() const {
  const float range = maxFill - minFill;
  return range != 0.0f ? (FillAmount() - minFill) / range : 0.0f;
}

float UIProgressBar::FillSpeed() const {
  // Speed is fill per second over the whole range: 0 to 1 with a fillTime of 2 gives 0.5, so half
  // the range takes 1 s. The 0.01 floor keeps a move from standing still.
  return fillTime > 0.0f ? std::max(0.01f, (maxFill - minFill) / fillTime) : 0.01f;
}

void UIProgressBar::OnCreate() { SetFillAmount(minFill); }

void UIProgressBar::UpdateFill(float factor, bool immediately) {
  const float f = std::clamp(factor, std::min(minFill, maxFill), std::max(minFill, maxFill));
  if (immediately) {
    // A jump wins over a running move, which would otherwise pull the bar back.
    isFilling = false;
    SetFillAmount(f);
    onFillEndEvent.Raise(this);
    return;
  }
  isFilling = true;
  resultFill = f;
  startFill = FillAmount();
}

void UIProgressBar::Tick() {
  if (!isFilling) return;
  if (!progressBar) {
    isFilling = false;
    return;
  }
  const float step = FillSpeed() * platform::Time::DeltaTime();
  float fill = FillAmount();
  fill = resultFill > startFill ? fill + step : fill - step;
  // Clamping between start and target stops a long frame from overshooting. When the two are
  // equal, it ends the move on the first Tick.
  fill = std::clamp(fill, std::min(startFill, resultFill), std::max(startFill, resultFill));
  if (NearlyEqual(fill, resultFill)) fill = resultFill;  // land exactly on the target
  SetFillAmount(fill);
  if (fill == resultFill) {
    isFilling = false;
    OnFillEnd.Raise(this);
    onFillEndEvent.Raise(this);
  }
  if (NearlyEqual(FillAmount(), maxFill)) {
    isFilling = false;
    OnFillMaxEnd.Raise(this);
  }
}
