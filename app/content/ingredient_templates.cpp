#include "app/content/ingredient_templates.h"

#include <algorithm>

#include "app/content/ingredient_meshes.h"
#include "cutting/cut_face_mapper_components.h"
#include "cutting/cuttable.h"
#include "cutting/mesh_conversion.h"
#include "cutting/particle_system_auto_destroy.h"
#include "foundation/util/game_layers.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/particle_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template_registry.h"

namespace content {

namespace {

using platform::Color;
using platform::Vector2;
using platform::Vector3;

constexpr int SEGMENTS = 16;

std::vector<IngredientDesign> MakeDesigns() {
  std::vector<IngredientDesign> designs;
  const auto add = [&designs](IngredientDesign design) { designs.push_back(std::move(design)); };
  IngredientDesign d;

  d = {};
  d.templateName = "Banana";
  d.type = IngredientType::Banana;
  d.makeMesh = [] { return SweptTube(TaperedProfile(1.5f, 0.17f, 0.05f, 4, 10), SEGMENTS, 50.0f); };
  d.color = Color(0.98f, 0.86f, 0.25f);
  d.mass = 3.0f;
  d.kitchenScalesMass = 120.0f;
  d.maxCuts = 4;
  d.minSize = 0.12f;
  d.minMass = 0.4f;
  d.progressCutGrowCoefficient = 1.0f;
  d.liquidColor = Color(1.0f, 0.95f, 0.7f, 1.0f);
  d.liquidTransparency = 0.2f;
  d.juiceColor = Color(1.0f, 0.97f, 0.8f);
  add(d);

  d = {};
  d.templateName = "GreenApple";
  d.type = IngredientType::GreenApple;
  d.makeMesh = [] { return Ellipsoid(Vector3(0.42f, 0.38f, 0.42f), SEGMENTS, 10); };
  d.color = Color(0.55f, 0.85f, 0.25f);
  d.mass = 4.0f;
  d.kitchenScalesMass = 180.0f;
  d.maxCuts = 3;
  d.minSize = 0.1f;
  d.minMass = 0.5f;
  d.progressCutGrowCoefficient = 1.0f;
  d.liquidColor = Color(0.85f, 0.95f, 0.55f, 1.0f);
  d.liquidTransparency = 0.3f;
  d.juiceColor = Color(0.95f, 1.0f, 0.8f);
  add(d);

  d = {};
  d.templateName = "Onion";
  d.type = IngredientType::Onion;
  d.makeMesh = [] { return Ellipsoid(Vector3(0.4f, 0.36f, 0.4f), SEGMENTS, 10); };
  d.color = Color(0.75f, 0.45f, 0.6f);
  d.mass = 3.5f;
  d.kitchenScalesMass = 110.0f;
  d.maxCuts = 3;
  d.minSize = 0.08f;
  d.minMass = 0.4f;
  d.progressCutGrowCoefficient = 1.2f;
  d.liquidColor = Color(0.95f, 0.9f, 0.95f, 1.0f);
  d.liquidTransparency = 0.5f;
  d.juiceColor = Color(0.95f, 0.9f, 1.0f);
  add(d);

  d = {};
  d.templateName = "Tomato";
  d.type = IngredientType::Tomato;
  d.makeMesh = [] { return Ellipsoid(Vector3(0.45f, 0.36f, 0.45f), SEGMENTS, 10); };
  d.color = Color(0.88f, 0.14f, 0.1f);
  d.mass = 4.0f;
  d.kitchenScalesMass = 130.0f;
  d.maxCuts = 3;
  d.minSize = 0.1f;
  d.minMass = 0.5f;
  d.progressCutGrowCoefficient = 1.0f;
  d.liquidColor = Color(0.9f, 0.15f, 0.1f, 1.0f);
  d.liquidTransparency = 0.1f;
  d.juiceColor = Color(0.95f, 0.25f, 0.2f);
  add(d);

  d = {};
  d.templateName = "Carrot";
  d.type = IngredientType::Carrot;
  d.makeMesh = [] { return SweptTube(TaperedProfile(1.3f, 0.16f, 0.03f, 4, 10), SEGMENTS); };
  d.color = Color(0.95f, 0.5f, 0.1f);
  d.mass = 3.0f;
  d.kitchenScalesMass = 80.0f;
  d.maxCuts = 4;
  d.minSize = 0.06f;
  d.minMass = 0.3f;
  d.progressCutGrowCoefficient = 1.0f;
  d.liquidColor = Color(1.0f, 0.55f, 0.1f, 1.0f);
  d.liquidTransparency = 0.1f;
  d.juiceColor = Color(1.0f, 0.6f, 0.2f);
  add(d);

  d = {};
  d.templateName = "Steak";
  d.type = IngredientType::Steak;
  d.makeMesh = [] { return Ellipsoid(Vector3(0.6f, 0.16f, 0.42f), SEGMENTS, 8); };
  d.color = Color(0.7f, 0.2f, 0.2f);
  d.mass = 5.0f;
  d.kitchenScalesMass = 250.0f;
  d.maxCuts = 3;
  d.minSize = 0.12f;
  d.minMass = 0.6f;
  d.progressCutGrowCoefficient = 0.8f;
  d.liquidColor = Color(0.55f, 0.05f, 0.05f, 1.0f);
  d.liquidTransparency = 0.0f;
  d.juiceColor = Color(0.6f, 0.1f, 0.1f);
  add(d);

  d = {};
  d.templateName = "Cheese";
  d.type = IngredientType::Cheese;
  d.makeMesh = [] {
    // A wedge: a triangle outline 0.35 thick.
    return ConvexPrism({Vector2(-0.45f, -0.35f), Vector2(0.5f, -0.35f), Vector2(-0.45f, 0.4f)},
                       0.35f);
  };
  d.color = Color(1.0f, 0.85f, 0.3f);
  d.mass = 3.0f;
  d.kitchenScalesMass = 100.0f;
  d.maxCuts = 3;
  d.minSize = 0.1f;
  d.minMass = 0.4f;
  d.progressCutGrowCoefficient = 1.0f;
  d.liquidColor = Color(1.0f, 0.9f, 0.5f, 1.0f);
  d.liquidTransparency = 0.0f;
  d.juiceColor = Color(1.0f, 0.92f, 0.6f);
  add(d);

  d = {};
  d.templateName = "Cucumber";
  d.type = IngredientType::Cucumber;
  d.makeMesh = [] { return SweptTube(CapsuleProfile(1.4f, 0.18f, 4, 10), SEGMENTS, 12.0f); };
  d.color = Color(0.2f, 0.55f, 0.2f);
  d.mass = 4.0f;
  d.kitchenScalesMass = 200.0f;
  d.maxCuts = 4;
  d.minSize = 0.1f;
  d.minMass = 0.4f;
  d.progressCutGrowCoefficient = 1.0f;
  d.liquidColor = Color(0.75f, 0.95f, 0.6f, 1.0f);
  d.liquidTransparency = 0.4f;
  d.juiceColor = Color(0.8f, 1.0f, 0.7f);
  add(d);

  return designs;
}

void PutOnLayer(platform::GameObject& object, const char* layerName) {
  const int layer = platform::LayerMask::NameToLayer(layerName);
  if (layer >= 0) object.SetLayer(layer);
}

}  // namespace

const std::vector<IngredientDesign>& IngredientDesigns() {
  static const std::vector<IngredientDesign> designs = MakeDesigns();
  return designs;
}

const IngredientDesign* FindIngredientDesign(IngredientType type) {
  const auto& designs = IngredientDesigns();
  const auto it = std::find_if(designs.begin(), designs.end(),
                               [type](const IngredientDesign& d) { return d.type == type; });
  return it == designs.end() ? nullptr : &*it;
}

std::string CutEffectTemplateName(const IngredientDesign& design) {
  return "CutEffect" + design.templateName;
}

std::unique_ptr<platform::GameObject> BuildCutEffectTemplate(const IngredientDesign& design) {
  auto effect = platform::GameObject::CreateTemplate(CutEffectTemplateName(design));
  auto* particles = effect->AddComponent<platform::ParticleSystem>();
  particles->looping = false;
  particles->playOnAwake = false;
  particles->duration = 0.3f;
  particles->startLifetimeMin = 0.2f;
  particles->startLifetimeMax = 0.4f;
  particles->startSpeedMin = 1.0f;
  particles->startSpeedMax = 2.5f;
  particles->startSizeMin = 0.03f;
  particles->startSizeMax = 0.08f;
  particles->gravityModifier = 1.0f;
  particles->rateOverTime = 0.0f;
  particles->shapeAngle = 60.0f;
  particles->maxParticles = 32;
  particles->bursts = {{0.0f, 12}};
  particles->SetStartColor(design.juiceColor);
  effect->AddComponent<ParticleSystemAutoDestroy>();
  return effect;
}

std::unique_ptr<platform::GameObject> BuildIngredientTemplate(const IngredientDesign& design) {
  const Kerfwright::MeshData data = design.makeMesh ? design.makeMesh() : Kerfwright::MeshData{};
  if (data.vertices.empty()) return nullptr;
  auto root = platform::GameObject::CreateTemplate(design.templateName);
  PutOnLayer(*root, GameLayers::DYNAMIC);
  auto mesh = mesh_conversion::ToMesh(data, design.templateName);
  root->AddComponent<platform::MeshFilter>()->SetSharedMesh(mesh);
  auto material = platform::Material::Create("Standard");
  material->SetName(design.templateName);
  material->SetMainColor(design.color);
  root->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(std::move(material));
  auto* collider = root->AddComponent<platform::MeshCollider>();
  collider->SetConvex(true);
  collider->SetSharedMesh(mesh);
  auto* body = root->AddComponent<platform::Rigidbody>();
  body->SetMass(design.mass);
  body->SetDrag(0.2f);
  body->SetAngularDrag(0.5f);
  root->AddComponent<UvMapperComponent>()->mapper = std::make_shared<Kerfwright::WorldUvMapper>();
  auto* cuttable = root->AddComponent<Cuttable>();
  cuttable->ingredientType = design.type;
  cuttable->kitchenScalesMass = design.kitchenScalesMass;
  cuttable->targetLocalScale = Vector3(1.0f, 1.0f, 1.0f);
  cuttable->maxCuts = design.maxCuts;
  cuttable->generationLimit = design.generationLimit;
  cuttable->minSize = design.minSize;
  cuttable->minMass = design.minMass;
  cuttable->progressCutGrowCoefficient = design.progressCutGrowCoefficient;
  cuttable->liquidColor = design.liquidColor;
  cuttable->liquidTransparency = design.liquidTransparency;
  if (platform::GameObject* effect =
          platform::TemplateRegistry::Find(CutEffectTemplateName(design))) {
    cuttable->cutEffect = effect->GetComponent<platform::ParticleSystem>();
  }
  return root;
}

void RegisterIngredientTemplates() {
  for (const IngredientDesign& design : IngredientDesigns()) {
    platform::TemplateRegistry::Register(CutEffectTemplateName(design),
                                         [&design] { return BuildCutEffectTemplate(design); });
    platform::TemplateRegistry::Register(design.templateName,
                                         [&design] { return BuildIngredientTemplate(design); });
  }
}

}  // namespace content
