// BestPrizeScene: shows a prize model under its anchor on its own layer and renders it once
// into a texture. The game ships it without using it. The caller owns the texture.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"
#include "platform/ui/rect_transform.h"

class BestPrizeScene : public platform::Component {
  PLATFORM_COMPONENT(BestPrizeScene)

 public:
  struct BestPrizeTransformExtension {
    std::string penKey;  // a template's object name
    platform::Handle<platform::Transform> penTransform;
  };

  static constexpr int MIN_TEXTURE_SIZE = 128;

  // Design data.
  std::string layerName;
  platform::Handle<platform::Transform> bestPrizeTransform;  // the default anchor
  std::vector<BestPrizeTransformExtension> bestPrizeTransformsExtensions;
  platform::Handle<platform::Camera> camera;

  BestPrizeScene() = default;
  // Design data only.
  BestPrizeScene(const BestPrizeScene& other);

  platform::GameObject* CurrentBestPrize() const { return currentBestPrize.Get(); }
  int CurrentLayer() const { return currentLayer; }

  // Nothing for a null template.
  void SetBestPrize(const platform::GameObject* templ);
  // max(2 x width, 128) by max(2 x height, 128), rendered once by the camera.
  std::shared_ptr<platform::RenderTexture> CreateRenderTexture(
      const platform::RectTransform* rectTransform);
  void Clear();

  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  platform::Handle<platform::GameObject> currentBestPrize;
  int currentLayer = 0;
};
