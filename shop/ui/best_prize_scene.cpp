/*
 * Puts a copy of a prize template under an anchor, moves its renderers to one layer and draws it
 * through a camera into a new texture. OnCreate resolves the layer that SetBestPrize applies, so
 * it has to run first. One prize is held at a time, and showing another destroys the previous one.
 */
#include "shop/ui/best_prize_scene.h"

#include <algorithm>

#include "foundation/util/transfrom_extension.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/renderer.h"

// The copy has no prize, and its layer stays 0 until its own OnCreate runs.
BestPrizeScene::BestPrizeScene(const BestPrizeScene& other)
    : platform::Component(other),
      layerName(other.layerName),
      bestPrizeTransform(other.bestPrizeTransform),
      bestPrizeTransformsExtensions(other.bestPrizeTransformsExtensions),
      camera(other.camera) {}

void BestPrizeScene::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(bestPrizeTransform);
  for (BestPrizeTransformExtension& extension : bestPrizeTransformsExtensions)
    map.RemapInPlace(extension.penTransform);
  map.RemapInPlace(camera);
}

void BestPrizeScene::OnCreate() {
  // A negative lookup result becomes layer 0.
  currentLayer = std::max(0, platform::LayerMask::NameToLayer(layerName));
}

void BestPrizeScene::SetBestPrize(const platform::GameObject* templ) {
  if (!templ) return;
  Clear();
  platform::Transform* anchor = bestPrizeTransform.Get();
  for (const BestPrizeTransformExtension& extension : bestPrizeTransformsExtensions) {
    // A matching entry whose transform is gone is passed over, and the search goes on to later
    // entries.
    if (extension.penKey == templ->Name() && extension.penTransform) {
      anchor = extension.penTransform.Get();
      break;
    }
  }
  if (!anchor) anchor = &GetTransform();
  platform::GameObject* prize = platform::Instantiate(*templ, anchor);
  if (!prize) return;
  TransfromExtension::ResetTransform(&prize->GetTransform());
  for (platform::Renderer* renderer : prize->GetComponentsInChildren<platform::Renderer>(true))
    renderer->GetGameObject().SetLayer(currentLayer);
  currentBestPrize = prize;
}

std::shared_ptr<platform::RenderTexture> BestPrizeScene::CreateRenderTexture(
    const platform::RectTransform* rectTransform) {
  const float width = rectTransform ? rectTransform->Width() : 0.0f;
  const float height = rectTransform ? rectTransform->Height() : 0.0f;
  // The float cap only keeps the conversion defined.
  auto side = [](float s) {
    // A 100 by 50 rectangle gives 200 by 128; no rectangle gives 128 by 128.
    return std::max(static_cast<int>(std::clamp(2.0f * s, 0.0f, 1.0e7f)), MIN_TEXTURE_SIZE);
  };
  auto texture = platform::RenderTexture::Create(side(width), side(height), 24);
  if (platform::Camera* c = camera.Get()) {
    c->SetTargetTexture(texture);
    c->Render();
    // Detached again so that later renders of this camera do not draw into the caller's texture.
    c->SetTargetTexture(nullptr);
  }
  return texture;
}

void BestPrizeScene::Clear() {
  if (platform::GameObject* prize = currentBestPrize.Get()) platform::Destroy(prize);
  currentBestPrize = {};
}
