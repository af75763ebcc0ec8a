/*
 * Samples two load fractions and blends them into a bar that only grows, writing the width to the
 * mask and the pen.
 */
#include "game/novari_load_progress.h"

#include <algorithm>
#include <cmath>

#include "game/loading_screen.h"
#include "publisher_kit/novari.h"

void NovariLoadProgress::Tick() {
  Advance(Novari::initializedProgress(), LoadingScreen::LoadProgress());
}

void NovariLoadProgress::Advance(float kitProgress, float sceneProgress) {
  float p = 0.4f * kitProgress + 0.6f * sceneProgress;
  // std::clamp would pass a NaN through, so a non-finite blend counts as 0 and the max below keeps
  // the previous progress.
  p = std::isfinite(p) ? std::clamp(p, 0.0f, 1.0f) : 0.0f;
  p = std::max(p, currentLoadProgress);
  currentLoadProgress = p;

  float w = initialWidthBlablabla * p;
  w = std::max(w, currentSizeProgress);
  currentSizeProgress = w;

  if (platform::RectTransform* mask = maskTransform.Get()) {
    platform::Vector2 size = mask->SizeDelta();
    size.x = w;
    mask->SetSizeDelta(size);
  }
  if (platform::Transform* pen = penTransform.Get()) pen->SetLocalPosition({w, 0.0f, 0.0f});
}
