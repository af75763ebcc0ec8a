/*
 * Keeps one model on show: SetPen clears the previous one before it clones the template under the
 * anchor, and a null template just leaves the scene empty.
 */
#include "shop/ui/shop_screen_scene.h"

#include "platform/scene/transform.h"

// The shown model is not copied, so a cloned scene starts empty and cannot destroy the original's
// model.
ShopScreenScene::ShopScreenScene(const ShopScreenScene& other)
    : platform::Component(other),
      itemType(other.itemType),
      camera(other.camera),
      penVelocity(other.penVelocity),
      openPenEffect(other.openPenEffect),
      objectTransform(other.objectTransform),
      currentlayer(other.currentlayer),
      objectTemplate(other.objectTemplate) {}

void ShopScreenScene::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(camera);
  map.RemapInPlace(openPenEffect);
  map.RemapInPlace(objectTransform);
  map.RemapInPlace(objectTemplate);
}

void ShopScreenScene::SetPen(const platform::GameObject* templ, bool isNewObject) {
  (void)isNewObject;
  Clear();
  if (platform::ParticleSystem* effect = openPenEffect.Get()) effect->Clear();
  if (!templ) return;
  platform::Transform* anchor = objectTransform ? objectTransform.Get() : &GetTransform();
  currentObject = platform::Instantiate(*templ, anchor->Position(), anchor->Rotation(), anchor);
}

void ShopScreenScene::Clear() {
  penDisposable.DisposeAll();
  // The handle yields null when the model has already gone, so clearing twice does no harm.
  if (platform::GameObject* shown = currentObject.Get()) platform::Destroy(shown);
  currentObject = {};
}
