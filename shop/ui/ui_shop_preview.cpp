/*
 * Keeps one preview scene and one render texture alive between activation and deactivation.
 * OnActivate schedules Build for the next frame; Build makes the texture, instantiates the
 * template matching the current item type, wires camera and image to the texture, then sets the
 * equipped item's model. Later equip events reach OnItemEquipped, which swaps the model in the
 * scene Build left behind. OnDeactivate undoes this and cancels a Build still waiting.
 */
#include "shop/ui/ui_shop_preview.h"

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"
#include "platform/math/quaternion.h"
#include "platform/scene/template_registry.h"
#include "platform/scene/timers.h"
#include "shop/shop_equipped_items.h"
#include "shop/shop_item_base.h"
#include "shop/shop_manager.h"
#include "shop/ui/shop_screen_services.h"

// The scene, texture and pending build stay with the source, so a copy can't release or destroy
// what the source is showing. The copy's item type starts again at Knife.
UIShopPreview::UIShopPreview(const UIShopPreview& other)
    : platform::Component(other),
      rawImage(other.rawImage),
      rectTransform(other.rectTransform),
      shopScreenSceneTemplates(other.shopScreenSceneTemplates) {}

void UIShopPreview::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(rawImage);
  map.RemapInPlace(rectTransform);
  map.RemapInPlace(shopScreenSceneTemplates);
}

int UIShopPreview::TextureSide(float rectSide) {
  // A side of 300.7 gives 600, 50 gives 100 and is raised to 128, and 1500 gives 3000 and is cut
  // to 2048. NaN or infinity counts as 0 and so gives 128.
  const float doubled = 2.0f * std::trunc(std::isfinite(rectSide) ? rectSide : 0.0f);
  // Clamp while still a float: converting a float outside int's range is undefined behaviour.
  return static_cast<int>(std::clamp(doubled, static_cast<float>(MIN_TEXTURE_SIZE),
                                     static_cast<float>(MAX_TEXTURE_SIZE)));
}

namespace {

const platform::GameObject* PreviewTemplateOf(const ShopItemBase* item) {
  if (!item || item->PreviewTemplate().empty()) return nullptr;
  return platform::TemplateRegistry::Find(item->PreviewTemplate());
}

}  // namespace

void UIShopPreview::OnCreate() {
  _cachedShopEquippedItems = &ShopScreenServices::Game().EquippedItems();
  ShopEquippedItems::OnItemEquipped.Add(
      *this, [this](ItemType type, const std::string& key) { OnItemEquipped(type, key); });
}

void UIShopPreview::OnActivate() {
  _createSceneDisposable.Dispose();
  // Build reads the item type when it runs, so a type set after activation but before that frame
  // still takes effect.
  _createSceneDisposable = platform::Timers::NextFrame(this, [this] { Build(); });
}

void UIShopPreview::OnDeactivate() {
  _createSceneDisposable.Dispose();
  if (ShopScreenScene* scene = _previewScene.Get()) {
    // Detach the camera and the image before the texture is released, so neither is left pointing
    // at it.
    if (platform::Camera* camera = scene->CurrentCamera()) camera->SetTargetTexture(nullptr);
    platform::Destroy(&scene->GetGameObject());
  }
  _previewScene = {};
  if (platform::RawImage* image = rawImage.Get()) image->SetTexture(nullptr);
  if (_currentRenderTexture) _currentRenderTexture->Release();
  _currentRenderTexture.reset();
}

void UIShopPreview::Build() {
  _createSceneDisposable.Dispose();
  platform::RectTransform* rect =
      rectTransform ? rectTransform.Get() : GetComponent<platform::RectTransform>();
  // Without any rectangle both sides are 0, which TextureSide raises to the minimum.
  const float width = rect ? rect->Width() : 0.0f;
  const float height = rect ? rect->Height() : 0.0f;
  if (_currentRenderTexture) _currentRenderTexture->Release();
  _currentRenderTexture = platform::RenderTexture::Create(TextureSide(width), TextureSide(height),
                                                          TEXTURE_DEPTH, TEXTURE_ANTI_ALIASING);

  const ShopScreenScene* templ = nullptr;
  // The first template of the type wins; later duplicates are never reached.
  for (const auto& candidate : shopScreenSceneTemplates) {
    if (candidate && candidate->ItemType() == _currentPreviewItemType) {
      templ = candidate.Get();
      break;
    }
  }
  if (!templ) return;
  if (ShopScreenScene* old = _previewScene.Get()) platform::Destroy(&old->GetGameObject());
  ShopScreenScene* scene =
      platform::Instantiate(*templ, static_cast<platform::Transform*>(nullptr));
  if (!scene) return;
  scene->GetTransform().SetPosition(SCENE_POSITION);
  _previewScene = scene;
  if (platform::Camera* camera = scene->CurrentCamera()) {
    camera->SetTargetTexture(_currentRenderTexture);
    if (platform::RawImage* image = rawImage.Get()) image->SetTexture(_currentRenderTexture);
  }
  std::string key;
  if (_cachedShopEquippedItems)
    _cachedShopEquippedItems->TryGetEquippedItem(scene->ItemType(), key);
  ShopManager* shop = ShopManager::Instance();
  ShopItemBase* item = nullptr;
  // Whether an equipped item was found isn't checked: the key goes on as it is, and this lookup
  // settles on a current or default item.
  if (shop && shop->TryGetCurrentOrDefaultShopItem(key, scene->ItemType(), item) && item) {
    // The template is null when the item names none or the registry has no match, so SetPen must
    // accept null.
    scene->SetPen(PreviewTemplateOf(item));
  }
}

void UIShopPreview::OnItemEquipped(ItemType type, const std::string& key) {
  ShopScreenScene* scene = _previewScene.Get();
  // An event that comes before Build finds no scene and is dropped without loss, as Build asks for
  // the equipped item itself.
  if (!scene || scene->ItemType() != type) return;
  ShopManager* shop = ShopManager::Instance();
  ShopItemBase* item = nullptr;
  if (shop && shop->TryGetCurrentOrDefaultShopItem(key, type, item) && item) {
    scene->SetPen(PreviewTemplateOf(item));
  }
}
