// UIProgressBar: an image fill bar that moves toward its target at a fixed speed.
//
// The fill never leaves [minFill, maxFill]: every target is clamped into it, and a move takes
// |target - start| / FillSpeed seconds of scaled time. An immediate update jumps there and
// cancels a running move. A move ends with OnFillEnd then onFillEndEvent; reaching maxFill
// then also raises OnFillMaxEnd in the same frame.
#pragma once

#include "platform/events/event.h"
#include "platform/scene/component.h"
#include "platform/ui/image.h"

class UIProgressBar : public platform::Component {
  PLATFORM_COMPONENT(UIProgressBar)

 public:
  platform::Event<UIProgressBar*> OnFillEnd;
  platform::Event<UIProgressBar*> OnFillMaxEnd;
  platform::Event<UIProgressBar*> onFillEndEvent;  // bound in the scene data
  platform::Handle<platform::Image> progressBar;
  float fillTime = 1.0f;
  float minFill = 0.1f;
  float maxFill = 0.9f;

  UIProgressBar() = default;
  // A clone takes the design data; no move runs and no listener copies.
  UIProgressBar(const UIProgressBar& other);

  platform::Event<UIProgressBar*>& OnFillEndEvent() { return onFillEndEvent; }
  platform::Image* ProgressBarImage() const { return progressBar.Get(); }
  float MinFill() const { return minFill; }
  void SetMinFill(float v) { minFill = v; }
  float MaxFill() const { return maxFill; }
  void SetMaxFill(float v) { maxFill = v; }
  float FillTime() const { return fillTime; }
  void SetFillTime(float v) { fillTime = v; }
  // The image's fill (0 without an image).
  float FillAmount() const;
  void SetFillAmount(float fill);
  // (fill - minFill) / (maxFill - minFill); 0 for an empty range.
  float ActualFill() const;
  float FillSpeed() const;
  bool IsFilling() const { return isFilling; }

  virtual void UpdateFill(float factor, bool immediately);

  void OnCreate() override;
  void Tick() override;
  void RemapReferences(const platform::CloneMap& map) override { map.RemapInPlace(progressBar); }

 private:
  bool isFilling = false;
  float resultFill = 0.0f;
  float startFill = 0.0f;
};
