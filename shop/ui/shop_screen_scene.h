// ShopScreenScene: a preview scene of one item type: its own camera and the anchor where the
// shown model stands. SetPen replaces the model; Clear removes it.
#pragma once

#include "platform/events/subscription.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/scene/component.h"
#include "shop/item_type.h"

class ShopScreenScene : public platform::Component {
  PLATFORM_COMPONENT(ShopScreenScene)

 public:
  // Design data.
  ::ItemType itemType = ::ItemType::Knife;
  platform::Handle<platform::Camera> camera;
  float penVelocity = 0.1f;                                  // not read
  platform::Handle<platform::ParticleSystem> openPenEffect;  // may be absent
  platform::Handle<platform::Transform> objectTransform;     // the scene's own object when absent
  int currentlayer = 0;                                      // not read
  platform::Handle<platform::GameObject> objectTemplate;     // what CreateButton shows

  ShopScreenScene() = default;
  // Design data only.
  ShopScreenScene(const ShopScreenScene& other);

  platform::Camera* CurrentCamera() const { return camera.Get(); }
  ::ItemType ItemType() const { return itemType; }
  platform::GameObject* CurrentObject() const { return currentObject.Get(); }

  // Shows a clone of the template at the anchor (isNewObject is not used); null shows nothing.
  void SetPen(const platform::GameObject* templ, bool isNewObject = false);
  void Clear();
  // Shows objectTemplate (a design-time tool).
  void CreateButton() { SetPen(objectTemplate.Get()); }

  void OnRemove() override { Clear(); }
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  platform::SubscriptionBag penDisposable;
  platform::Handle<platform::GameObject> currentObject;
};
