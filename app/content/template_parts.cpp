/*
 * Shared building blocks for the stage templates: child objects, layers, coloured box models,
 * slabs, triggers and camera poses. Nearly everything goes through Child, which parents the new
 * object; the other helpers then add components to it. Layers are found by name, so the layer
 * names have to be set up before a template is built.
 */
#include "app/content/template_parts.h"

#include "app/content/ingredient_meshes.h"
#include "cutting/mesh_conversion.h"
#include "foundation/util/contact_handlers.h"
#include "foundation/util/game_layers.h"
#include "game/imover.h"
#include "game/level_stage.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/game_object.h"

namespace content {

using platform::Color;
using platform::GameObject;
using platform::Quaternion;
using platform::Transform;
using platform::Vector3;

// Position and rotation are relative to the parent. The caller gets a plain pointer to an object
// that hangs in the parent's tree.
GameObject* Child(GameObject& parent, const char* name, const Vector3& at,
                  const Quaternion& rotation) {
  GameObject* o = GameObject::Create(name, &parent.GetTransform());
  o->GetTransform().SetLocalPosition(at);
  o->GetTransform().SetLocalRotation(rotation);
  return o;
}

// An unknown name leaves the object on the layer it had, without any error.
void PutOnLayer(GameObject& object, const char* layerName) {
  const int layer = platform::LayerMask::NameToLayer(layerName);
  if (layer >= 0) object.SetLayer(layer);
}

void AddModel(GameObject& object, const Vector3& size, const Color& color, const char* name) {
  object.AddComponent<platform::MeshFilter>()->SetSharedMesh(
      mesh_conversion::ToMesh(Box(size), name));
  // A new material per call, so setting the colour does not tint other models.
  auto material = platform::Material::Create("Standard");
  material->SetName(name);
  material->SetMainColor(color);
  object.AddComponent<platform::MeshRenderer>()->SetSharedMaterial(std::move(material));
}

void AddSlab(GameObject& object, const Vector3& size, const Color& color, const char* name,
             const char* layer) {
  // Lowered by half the thickness so the top face is at the object's y = 0: a thickness of 0.12
  // gives -0.06.
  GameObject* slab = Child(object, name, Vector3(0.0f, -size.y * 0.5f, 0.0f));
  PutOnLayer(*slab, layer);
  AddModel(*slab, size, color, name);
  slab->AddComponent<platform::BoxCollider>()->SetSize(size);
  // The body goes on the object, not the slab, so colliders added under other children share it.
  // Being kinematic, it moves by its transform and not by forces.
  auto* body = object.AddComponent<platform::Rigidbody>();
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
}

void SetBoardReach(::RestrictiveArea& area) {
  constexpr float EDGE_MARGIN = 0.25f;
  area.useRoundArea = false;
  // The margin is taken off both sides, so the width shrinks by 0.5.
  area.areaWidth = BOARD_SIZE.x - 2.0f * EDGE_MARGIN;
  area.areaDepth = BOARD_SIZE.z - 2.0f * EDGE_MARGIN;
}

TriggerHandler* AddTrigger(GameObject& parent, const char* name, const Vector3& at,
                           const Vector3& size, bool active) {
  GameObject* o = Child(parent, name, at);
  PutOnLayer(*o, GameLayers::TRIGGER);
  auto* box = o->AddComponent<platform::BoxCollider>();
  box->SetIsTrigger(true);
  box->SetSize(size);
  auto* handler = o->AddComponent<TriggerHandler>();
  // Done after the set-up, so an inactive trigger is complete when it is later switched on.
  o->SetActive(active);
  return handler;
}

// The distance back grows with the height, which keeps the view angle: height 6 gives z = -4.5,
// pitched 55 degrees down.
Transform* CameraPose(GameObject& stage, const char* name, float height) {
  return &Child(stage, name, Vector3(0.0f, height, -height * 0.75f), Quaternion::Euler(55, 0, 0))
              ->GetTransform();
}

void SetCameraSpeeds(::CameraTranslateSettings& settings) {
  settings.velocity = 12.0f;
  settings.angularVelocity = 180.0f;
}

// Both poses are children of the root and differ in height alone, so a larger loading height gives
// a wider view from the same angle.
void SetUpStageView(::LevelStage& stage, GameObject& root, float width, float defaultHeight,
                    float loadingHeight) {
  stage.width = width;
  stage.defaultCameraTransform = CameraPose(root, "CameraDefault", defaultHeight);
  stage.loadingCameraTransform = CameraPose(root, "CameraLoading", loadingHeight);
  SetCameraSpeeds(stage.cameraTranslateSettings);
}

}  // namespace content
