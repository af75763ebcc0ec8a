// UIShopPreview: the live 3D preview of the equipped item inside the shop popup.
//
// One frame after it is enabled it makes a render texture of twice its rectangle's size (each
// side kept within MIN_TEXTURE_SIZE..MAX_TEXTURE_SIZE), builds the preview scene of the current
// item type far from the kitchen, points the scene's camera at the texture and shows the
// equipped item's preview model; equipping another item of that type swaps the model. Disabling
// it releases the texture and destroys the scene, so enabling and disabling leaks nothing.
#pragma once

#include <memory>
#include <vector>

#include "platform/events/subscription.h"
#include "platform/math/vector3.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "shop/item_type.h"
#include "shop/ui/shop_screen_scene.h"

class ShopEquippedItems;

class UIShopPreview : public platform::Component {
  PLATFORM_COMPONENT(UIShopPreview)

 public:
  static constexpr int MIN_TEXTURE_SIZE = 128;
  static constexpr int MAX_TEXTURE_SIZE = 2048;
  static constexpr int TEXTURE_DEPTH = 24;
  static constexpr int TEXTURE_ANTI_ALIASING = 4;
  static inline const platform::Vector3 SCENE_POSITION{1000.0f, 1000.0f, -1000.0f};

  // Design data.
  platform::Handle<platform::RawImage> rawImage;
  platform::Handle<platform::RectTransform> rectTransform;  // its own rectangle when absent
  std::vector<platform::Handle<ShopScreenScene>> shopScreenSceneTemplates;

  UIShopPreview() = default;
  // Design data only.
  UIShopPreview(const UIShopPreview& other);

  // The texture side for a rectangle side: twice its whole part, clamped.
  static int TextureSide(float rectSide);

  void ShowPreview(ItemType itemTypePreview) { _currentPreviewItemType = itemTypePreview; }
  // The type the next build shows (the popup writes it per tab).
  void SetCurrentPreviewItemType(ItemType type) { _currentPreviewItemType = type; }
  ItemType CurrentPreviewItemType() const { return _currentPreviewItemType; }
  ShopScreenScene* PreviewScene() const { return _previewScene.Get(); }
  const std::shared_ptr<platform::RenderTexture>& CurrentRenderTexture() const {
    return _currentRenderTexture;
  }

  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  void Build();
  void OnItemEquipped(ItemType type, const std::string& key);

  platform::Handle<ShopScreenScene> _previewScene;
  std::shared_ptr<platform::RenderTexture> _currentRenderTexture;
  platform::Subscription _createSceneDisposable;
  ShopEquippedItems* _cachedShopEquippedItems = nullptr;
  ItemType _currentPreviewItemType = ItemType::Knife;
};
