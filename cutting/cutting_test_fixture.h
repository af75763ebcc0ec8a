// Test fixture of the cutting code: an engine, a physics world and generated ingredients
// (closed meshes from the slicer's generators) with a body, a convex collider, a uv mapper and
// a pooled cut effect.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cutting/cut_face_mapper_components.h"
#include "cutting/cuttable.h"
#include "cutting/cuttables_controller.h"
#include "cutting/knife.h"
#include "cutting/mesh_conversion.h"
#include "cutting/slicing/mesh_fixtures.h"
#include "cutting/tirgger_cutter.h"
#include "game/mover.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/particle_system.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"

namespace cutting_test {

// The defaults give a complete ingredient with mesh, collider, body and effect. An empty mesh
// leaves out the filter and the renderer; the flags leave out the collider or the effect.
struct IngredientDesc {
  std::string name = "Tomato";
  Kerfwright::MeshData mesh = Kerfwright::fixtures::UvSphere(16, 8, 0.5f);
  platform::Vector3 position;
  platform::Vector3 scale{1.0f, 1.0f, 1.0f};
  float mass = 4.0f;
  bool withCollider = true;
  bool withEffect = true;
  bool kinematic = false;
};

// A knife under `parent` (a template or a live object; a live root when null): a blade with
// three colliders, a trigger cutter, move and chop timelines and both movers.
inline Knife* BuildKnife(platform::GameObject* root,
                         std::vector<RageSettings> rage = {RageSettings{}},
                         float chopDuration = 0.5f) {
  // The parts hang on two levels: the solid boxes sit on Blade and the trigger on its child Edge.
  // Turning Blade through rotateTransform therefore carries the trigger along, while the movers
  // stay on the root.
  platform::GameObject* blade = platform::GameObject::Create("Blade", &root->GetTransform());
  auto* body = blade->AddComponent<platform::BoxCollider>();
  auto* back = blade->AddComponent<platform::BoxCollider>();
  auto* forward = blade->AddComponent<platform::BoxCollider>();
  platform::GameObject* edge = platform::GameObject::Create("Edge", &blade->GetTransform());
  auto* trigger = edge->AddComponent<platform::BoxCollider>();
  trigger->SetIsTrigger(true);
  trigger->SetSize(platform::Vector3(2.0f, 2.0f, 0.1f));
  auto* cutter = edge->AddComponent<TirggerCutter>();
  cutter->collider = trigger;
  auto* move = root->AddComponent<MTweens::MTweenAnimation>();
  move->duration = 0.1f;
  // With chopDuration 0.5 and a rage level whose animationTime is 0.2, Knife::CutPeriod gives 2 *
  // 0.5 * 0.2 = 0.2 s between cuts.
  auto* chop = root->AddComponent<MTweens::MTweenAnimation>();
  chop->duration = chopDuration;
  // Knife looks for Mover in Cut mode and for MoverPosition in Clean mode; without one of them
  // that mode would not follow the pointer.
  root->AddComponent<Mover>();
  root->AddComponent<MoverPosition>();
  auto* knife = root->AddComponent<Knife>();
  // Knife::OnCreate reads the rage levels and both timelines, so these fields have to be filled
  // before it runs.
  knife->physicsBoxCollider = body;
  knife->physicsBoxColliderBack = back;
  knife->physicsBoxColliderForward = forward;
  knife->rageSettings = std::move(rage);
  knife->rotateTransform = &blade->GetTransform();
  knife->moveAnimation = move;
  knife->cutAnimation = chop;
  knife->cutter = cutter;
  return knife;
}

class CuttingFixture : public platform::EngineFixture {
 protected:
  CuttingFixture() {
    platform::PhysicsWorld::Get();
    // Without gravity an ingredient is not pulled away from its start position, however many
    // frames a test runs.
    platform::Physics::SetGravity(platform::Vector3::Zero);
    _effectTemplate = platform::GameObject::CreateTemplate("CutEffect");
    auto* particles = _effectTemplate->AddComponent<platform::ParticleSystem>();
    // A clone stays silent until it is told to play, and then ends by itself: 0.1 s of duration
    // and particles that live 0.1 s. Looping would keep PlayingEffects above zero.
    particles->looping = false;
    particles->playOnAwake = false;
    particles->duration = 0.1f;
    particles->startLifetimeMin = particles->startLifetimeMax = 0.1f;
    _material = platform::Material::Create("Standard");
  }

  // The pointer belongs to the template that the fixture owns, so it must not be kept beyond the
  // fixture.
  platform::ParticleSystem* EffectTemplate() const {
    return _effectTemplate->GetComponent<platform::ParticleSystem>();
  }

  // A live ingredient; it becomes cuttable after RunFrames(2).
  Cuttable* MakeIngredient(const IngredientDesc& desc = {}, platform::Transform* parent = nullptr) {
    platform::GameObject* object = platform::GameObject::Create(desc.name, parent);
    object->SetActive(false);  // every component is in place before any creation step
    object->GetTransform().SetLocalPosition(desc.position);
    object->GetTransform().SetLocalScale(desc.scale);
    // The filter and the collider share this one mesh. It is made for an empty description too, so
    // such an ingredient has a collider mesh but nothing to draw.
    auto mesh = mesh_conversion::ToMesh(desc.mesh, desc.name);
    if (!desc.mesh.vertices.empty()) {
      object->AddComponent<platform::MeshFilter>()->SetSharedMesh(mesh);
      object->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(_material);
    }
    if (desc.withCollider) {
      auto* collider = object->AddComponent<platform::MeshCollider>();
      collider->SetConvex(true);
      collider->SetSharedMesh(mesh);
    }
    auto* body = object->AddComponent<platform::Rigidbody>();
    body->SetMass(desc.mass);
    body->SetIsKinematic(desc.kinematic);
    // A new mapper for each ingredient, so no two ingredients made here share one.
    object->AddComponent<UvMapperComponent>()->mapper =
        std::make_shared<Kerfwright::WorldUvMapper>();
    auto* cuttable = object->AddComponent<Cuttable>();
    // Fixed, whatever desc.name says; a test that needs another type sets it on the returned
    // component.
    cuttable->ingredientType = IngredientType::Tomato;
    if (desc.withEffect) cuttable->cutEffect = EffectTemplate();
    object->SetActive(true);
    return cuttable;
  }

  // Live objects made from the cut-effect pool that are playing.
  int PlayingEffects() const {
    // The search goes by type alone, so a playing particle system that a test adds itself is
    // counted as well.
    int count = 0;
    for (auto* particles : platform::GameObject::FindObjectsOfType<platform::ParticleSystem>()) {
      if (particles->IsPlaying()) ++count;
    }
    return count;
  }

  // The normal points to +X: for PlaneX(0.2f) a point at x = 0.5 lies on the positive side, 0.3
  // from the plane.
  static platform::Plane PlaneX(float x) {
    return platform::Plane(platform::Vector3(1, 0, 0), platform::Vector3(x, 0, 0));
  }

  // As members of the derived class, the template and the material are released before the
  // EngineFixture base is destroyed.
  std::unique_ptr<platform::GameObject> _effectTemplate;
  std::shared_ptr<platform::Material> _material;
};

}  // namespace cutting_test
