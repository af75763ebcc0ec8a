// The loading scene's bar: mixes the publisher kit's start-up with the game-scene load.
//
// Each frame p = max(previous, clamp01(0.4 x kit progress + 0.6 x scene-load progress)) and the
// mask's width = max(previous, p x initialWidthBlablabla); neither ever moves back. The pen, when
// set, rides on the bar's end.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/transform.h"
#include "platform/ui/rect_transform.h"

class NovariLoadProgress : public platform::Component {
  PLATFORM_COMPONENT(NovariLoadProgress)

 public:
  platform::Handle<platform::Transform> penTransform;
  platform::Handle<platform::RectTransform> maskTransform;
  float initialWidth = 0.0f;  // not read
  float initialWidthBlablabla = 200.0f;
  float currentLoadProgress = 0.0f;
  float currentSizeProgress = 0.0f;

  void RemapReferences(const platform::CloneMap& map) override {
    penTransform = map.Remap(penTransform);
    maskTransform = map.Remap(maskTransform);
  }
  void Tick() override;
  // One step of the bar with the given progresses (Tick reads the kit and the loading screen).
  void Advance(float kitProgress, float sceneProgress);
};
