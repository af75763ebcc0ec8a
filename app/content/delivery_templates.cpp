/*
 * Builds the object trees for deliveries (a gift box, a room and plain appliance models) and hands
 * the template registry one builder per template name. Registration comes first and only stores
 * the builders; the prepare step then looks names up so that those trees exist before play needs
 * them. Each builder returns the root it owns, and the components on it keep pointers to parts
 * further down the same tree.
 */
#include "app/content/delivery_templates.h"

#include <memory>

#include "app/content/template_parts.h"
#include "foundation/tween/mtween_animation.h"
#include "foundation/tween/mtween_transform.h"
#include "platform/render/particle_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template_registry.h"
#include "shop/content_box.h"
#include "shop/content_manager.h"
#include "shop/content_room.h"

namespace content {

namespace {

using platform::GameObject;
using platform::Vector3;

// The tween sits on its own child object, so several animations can drive one target without
// sharing a component. The holder hangs under the target and belongs to that tree, so the returned
// pointer is only borrowed.
MTweens::MTweenAnimation* ScaleTween(GameObject& target, const char* name, const Vector3& from,
                                     const Vector3& to, float seconds) {
  GameObject* holder = GameObject::Create(name, &target.GetTransform());
  auto* tween = holder->AddComponent<MTweens::MTweenScale>();
  tween->target = &target.GetTransform();
  tween->startScale = from;
  tween->endScale = to;
  tween->duration = seconds;
  auto* timeline = holder->AddComponent<MTweens::MTweenAnimation>();
  timeline->AddTween(tween, 0.0f);
  return timeline;
}

MTweens::MTweenAnimation* RiseTween(GameObject& target, const char* name, const Vector3& from,
                                    const Vector3& to, float seconds) {
  GameObject* holder = GameObject::Create(name, &target.GetTransform());
  auto* tween = holder->AddComponent<MTweens::MTweenPosition>();
  tween->target = &target.GetTransform();
  tween->startPosition = from;
  tween->endPosition = to;
  tween->duration = seconds;
  auto* timeline = holder->AddComponent<MTweens::MTweenAnimation>();
  timeline->AddTween(tween, 0.0f);
  return timeline;
}

std::unique_ptr<GameObject> BuildGiftBox() {
  auto templ = GameObject::CreateTemplate(GIFT_BOX_TEMPLATE);
  auto* box = templ->AddComponent<ContentBox>();
  GameObject* body = Child(*templ, "Box", {0.0f, 0.0f, 0.0f});
  AddModel(*body, {1.2f, 1.0f, 1.2f}, {0.85f, 0.2f, 0.3f, 1.0f}, "GiftBox");
  // The lid hangs under the body, so scaling the body carries the lid along.
  GameObject* lid = Child(*body, "Lid", {0.0f, 0.55f, 0.0f});
  AddModel(*lid, {1.3f, 0.2f, 1.3f}, {0.95f, 0.8f, 0.2f, 1.0f}, "GiftLid");
  // The anchor is a sibling of the body, not its child: the open animation shrinks the body to
  // zero, and an item below it would vanish too.
  GameObject* anchor = Child(*templ, "Item", {0.0f, 0.0f, 0.0f});
  box->contentItemTransform = &anchor->GetTransform();
  box->showBoxAnimation = ScaleTween(*body, "Show", Vector3::Zero, Vector3::One, 0.5f);
  box->hideBoxAnimation = ScaleTween(*body, "Hide", Vector3::One, Vector3::Zero, 0.3f);
  box->openBoxAnimation = ScaleTween(*body, "Open", Vector3::One, Vector3::Zero, 0.4f);
  box->showContentItemAnimation =
      RiseTween(*anchor, "ItemShow", {0.0f, 0.0f, 0.0f}, {0.0f, 1.2f, 0.0f}, 0.6f);
  box->collectContentItemAnimation =
      ScaleTween(*anchor, "Collect", Vector3::One, Vector3::Zero, 0.4f);
  return templ;
}

std::unique_ptr<GameObject> BuildRoom() {
  auto templ = GameObject::CreateTemplate(CONTENT_ROOM_TEMPLATE);
  auto* room = templ->AddComponent<ContentRoom>();
  GameObject* floor = Child(*templ, "Floor", {0.0f, -0.1f, 0.0f});
  AddModel(*floor, {6.0f, 0.2f, 6.0f}, {0.8f, 0.75f, 0.7f, 1.0f}, "DeliveryFloor");
  GameObject* camera = Child(*templ, "CameraPose", {0.0f, 2.2f, -4.5f},
                             platform::Quaternion::Euler(12.0f, 0.0f, 0.0f));
  room->cameraTransform = &camera->GetTransform();
  GameObject* place = Child(*templ, "BoxPlace", {0.0f, 0.5f, 0.0f});
  room->contentBoxTransform = &place->GetTransform();
  GameObject* rays = Child(*templ, "Rays", {0.0f, 0.5f, 0.5f});
  auto* raysEffect = rays->AddComponent<platform::ParticleSystem>();
  raysEffect->playOnAwake = false;
  // Showing the rays takes switching this object on as well as playing the effect; the burst's
  // object stays active and needs only the play call.
  rays->SetActive(false);
  room->contentBoxRaysEffect = raysEffect;
  GameObject* burst = Child(*templ, "OpenBurst", {0.0f, 1.0f, 0.0f});
  auto* burstEffect = burst->AddComponent<platform::ParticleSystem>();
  burstEffect->playOnAwake = false;
  burstEffect->looping = false;
  room->contentBoxOpenEffect = burstEffect;
  return templ;
}

void RegisterAppliance(const char* name, const Vector3& size, const platform::Color& color) {
  // Size and colour are copied into the lambda because the caller's temporaries die before the
  // builder runs. The name is captured as a bare pointer, so it must outlive the registry entry,
  // as the string literals passed below do.
  platform::TemplateRegistry::Register(name, [name, size, color] {
    auto templ = GameObject::CreateTemplate(name);
    AddModel(*templ, size, color, name);
    return templ;
  });
}

}  // namespace

void RegisterDeliveryTemplates() {
  platform::TemplateRegistry::Register(GIFT_BOX_TEMPLATE, BuildGiftBox);
  platform::TemplateRegistry::Register(CONTENT_ROOM_TEMPLATE, BuildRoom);
  RegisterAppliance("FryingPanAppliance", {0.9f, 0.15f, 0.9f}, {0.2f, 0.2f, 0.22f, 1.0f});
  RegisterAppliance("BlenderAppliance", {0.4f, 0.9f, 0.4f}, {0.7f, 0.85f, 0.95f, 1.0f});
  RegisterAppliance("OvenAppliance", {1.0f, 0.8f, 0.8f}, {0.75f, 0.75f, 0.78f, 1.0f});
}

void PrepareDeliveryTemplates() {
  for (const ContentDesc& desc : ContentManager::Instance()->ContentItems()) {
    platform::GameObject* box = nullptr;
    ContentManager::Instance()->TryGetContentBox(desc.contentItem.get(), box);
    // The conditional yields a temporary string, and binding it to a const reference keeps it
    // alive for this pass of the loop.
    const std::string& model = desc.contentItem ? desc.contentItem->ItemTemplate() : std::string();
    // Empty and unregistered names are skipped, so Find is asked only for names that have a
    // builder.
    if (!model.empty() && platform::TemplateRegistry::IsRegistered(model)) {
      platform::TemplateRegistry::Find(model);
    }
  }
  platform::TemplateRegistry::Find(GIFT_BOX_TEMPLATE);
}

}  // namespace content
