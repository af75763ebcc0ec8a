/*
 * Turns ingredient records from a JSON resource into templates for cuttable game objects and their
 * cut effects. Loading reads the list entry by entry, logs and drops the bad ones, and keeps the
 * rest, sorted by type, in one static list that the lookups share. The list is filled on first
 * access or by an explicit load, and each load replaces it whole. Registration reloads the list
 * and hands the registry two builders per design, which create the objects from their own copy of
 * the record.
 */
#include "app/content/ingredient_templates.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "app/content/ingredient_meshes.h"
#include "app/content/template_parts.h"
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
#include "platform/resources/resources.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template_registry.h"
#include "platform/storage/json_math.h"

namespace content {

namespace {

using platform::Vector3;

// Both the resource to load and the prefix of log messages, as in
// "IngredientDesigns.ingredients[3]".
constexpr std::string_view DATA_NAME = "IngredientDesigns";
// Bounds on what a design may ask of the mesh generators.
constexpr int MAX_MESH_COUNT = 256;
constexpr float MAX_MESH_EXTENT = 100.0f;

// A design whose type is not listed here is refused, so a new ingredient kind must be added here
// before its data can load.
constexpr IngredientType KNOWN_TYPES[] = {
    IngredientType::Banana,      IngredientType::GreenApple, IngredientType::Eggplant,
    IngredientType::Onion,       IngredientType::Tomato,     IngredientType::Carrot,
    IngredientType::Sausage,     IngredientType::Steak,      IngredientType::Cheese,
    IngredientType::Strawberry,  IngredientType::Orange,     IngredientType::Salad,
    IngredientType::Mushroom,    IngredientType::Fish,       IngredientType::Leek,
    IngredientType::DragonFruit, IngredientType::PineApple,  IngredientType::Cucumber,
    IngredientType::Pie,
};

bool IsKnownType(IngredientType type) {
  return std::find(std::begin(KNOWN_TYPES), std::end(KNOWN_TYPES), type) != std::end(KNOWN_TYPES);
}

// The match is exact and case-sensitive, so "box" gives nullopt. Shape::None has no name here and
// cannot be asked for by data.
std::optional<IngredientMeshDesign::Shape> ShapeNamed(std::string_view name) {
  using Shape = IngredientMeshDesign::Shape;
  if (name == "Ellipsoid") return Shape::Ellipsoid;
  if (name == "SweptTube") return Shape::SweptTube;
  if (name == "Box") return Shape::Box;
  if (name == "ConvexPrism") return Shape::ConvexPrism;
  return std::nullopt;
}

std::optional<IngredientMeshDesign::Profile> ProfileNamed(std::string_view name) {
  using Profile = IngredientMeshDesign::Profile;
  if (name == "Ellipsoid") return Profile::Ellipsoid;
  if (name == "Capsule") return Profile::Capsule;
  if (name == "Tapered") return Profile::Tapered;
  return std::nullopt;
}

// Zero is refused and the upper bound is included: 100 passes, 100.5 does not. NaN fails as well,
// since both comparisons are false for it.
bool InExtent(float v) { return v > 0.0f && v <= MAX_MESH_EXTENT; }
bool InExtent(const Vector3& v) { return InExtent(v.x) && InExtent(v.y) && InExtent(v.z); }

// The mesh's record; false (logged under `context`, which names the mesh) when it is bad.
bool ReadMesh(const platform::Json& json, IngredientMeshDesign& mesh, const std::string& context) {
  using Shape = IngredientMeshDesign::Shape;
  if (!json.is_object()) {
    platform::LogError(context, ": expected an object, found ", platform::JsonKindName(json));
    return false;
  }
  platform::RecordReader fields(json, context);
  std::string shapeName;
  // The shape is read first because it decides which of the other fields are required.
  if (!fields.Required("shape", shapeName).Ok()) return false;
  const auto shape = ShapeNamed(shapeName);
  if (!shape) {
    platform::LogError(context, ": unknown shape \"", shapeName,
                       "\" (Ellipsoid, SweptTube, Box or ConvexPrism)");
    return false;
  }
  mesh.shape = *shape;
  fields.Optional("segments", mesh.segments);
  switch (mesh.shape) {
    case Shape::Ellipsoid:
      fields.Required("radii", mesh.radii);
      fields.Optional("rings", mesh.rings);
      // The range is tested just when the fields were read, so missing radii are not also reported
      // as out of range. A failed read leaves the switch and is caught by the check after it.
      if (fields.Ok() && !InExtent(mesh.radii)) {
        platform::LogError(context, ": radii must lie in (0, ", MAX_MESH_EXTENT, "]");
        return false;
      }
      break;
    case Shape::SweptTube: {
      fields.Optional("bendDegrees", mesh.bendDegrees);
      // The profile is a nested record with its own reader and a context ending in ".profile". Its
      // failures do not show in `fields`, so this case must check `profileFields` itself before
      // leaving.
      const auto it = json.find("profile");
      const std::string profileContext = context + ".profile";
      if (it == json.end()) {
        platform::LogError(profileContext, ": \"profile\" is missing");
        return false;
      }
      if (!it->is_object()) {
        platform::LogError(profileContext, ": expected an object, found ",
                           platform::JsonKindName(*it));
        return false;
      }
      platform::RecordReader profileFields(*it, profileContext);
      std::string kind;
      if (!profileFields.Required("kind", kind).Ok()) return false;
      const auto profile = ProfileNamed(kind);
      if (!profile) {
        platform::LogError(profileContext, ": unknown kind \"", kind,
                           "\" (Ellipsoid, Capsule or Tapered)");
        return false;
      }
      mesh.profile = *profile;
      profileFields.Required("length", mesh.length);
      profileFields.Required("radius", mesh.radius);
      profileFields.Optional("rings", mesh.rings);
      profileFields.Optional("capRings", mesh.capRings);
      profileFields.Optional("bodyRings", mesh.bodyRings);
      // Only a tapered tube needs a tip radius; for the other profiles the field is not read.
      if (mesh.profile == IngredientMeshDesign::Profile::Tapered) {
        profileFields.Required("tipRadius", mesh.tipRadius);
      }
      if (!profileFields.Ok()) return false;
      // The tip may be as wide as the head but not wider: with radius 0.2, a tipRadius of 0.2
      // passes and 0.25 is refused. A tip of 0 gives a pointed end.
      if ((!InExtent(mesh.length) || !InExtent(mesh.radius) || mesh.tipRadius < 0.0f ||
           mesh.tipRadius > mesh.radius)) {
        platform::LogError(profileContext, ": length and radius must lie in (0, ", MAX_MESH_EXTENT,
                           "] and tipRadius in [0, radius]");
        return false;
      }
      break;
    }
    case Shape::Box:
      fields.Required("size", mesh.size);
      if (fields.Ok() && !InExtent(mesh.size)) {
        platform::LogError(context, ": size must lie in (0, ", MAX_MESH_EXTENT, "]");
        return false;
      }
      break;
    case Shape::ConvexPrism:
      fields.Required("outline", mesh.outline);
      fields.Required("depth", mesh.depth);
      // Only the upper limit on points is tested here. An outline of two points gets through and
      // is refused later by ReadDesign, because its mesh comes out empty.
      if (fields.Ok() && (mesh.outline.size() > static_cast<std::size_t>(MAX_MESH_COUNT) ||
                          !InExtent(mesh.depth))) {
        platform::LogError(context, ": at most ", MAX_MESH_COUNT,
                           " outline points and a depth in (0, ", MAX_MESH_EXTENT, "]");
        return false;
      }
      break;
    case Shape::None:
      break;
  }
  if (!fields.Ok()) return false;
  // Runs after the switch so that it also covers the counts read from the profile. Zero is allowed
  // because the generators raise low counts to their minimum, while 257 is refused to bound the
  // size of the mesh.
  for (int count : {mesh.segments, mesh.rings, mesh.capRings, mesh.bodyRings}) {
    if (count < 0 || count > MAX_MESH_COUNT) {
      platform::LogError(context, ": segment and ring counts must lie in [0, ", MAX_MESH_COUNT,
                         "]");
      return false;
    }
  }
  return true;
}

// One entry; nullopt (logged) when it is bad.
std::optional<IngredientDesign> ReadDesign(const platform::Json& json, std::string context) {
  if (!json.is_object()) {
    platform::LogError(context, ": expected an object, found ", platform::JsonKindName(json));
    return std::nullopt;
  }
  IngredientDesign d;
  // Adds the name to later messages, giving for example "IngredientDesigns.ingredients[2]
  // (Tomato)". The string test must come before the reference is taken, as the field has not been
  // validated yet.
  if (const auto it = json.find("templateName");
      it != json.end() && it->is_string() && !it->get_ref<const std::string&>().empty()) {
    context += " (" + it->get<std::string>() + ")";
  }
  platform::RecordReader fields(json, context);
  fields.Required("templateName", d.templateName).Required("type", d.type);
  // A bad mesh is remembered instead of returned at once, so the remaining fields of the entry are
  // still read in the same pass.
  bool ok = true;
  if (const auto it = json.find("mesh"); it == json.end()) {
    platform::LogError(context, ".mesh: \"mesh\" is missing");
    ok = false;
  } else if (!ReadMesh(*it, d.mesh, context + ".mesh")) {
    ok = false;
  }
  fields.Optional("color", d.color)
      .Optional("mass", d.mass)
      .Optional("kitchenScalesMass", d.kitchenScalesMass)
      .Optional("maxCuts", d.maxCuts)
      .Optional("generationLimit", d.generationLimit)
      .Optional("minSize", d.minSize)
      .Optional("minMass", d.minMass)
      .Optional("progressCutGrowCoefficient", d.progressCutGrowCoefficient)
      .Optional("liquidColor", d.liquidColor)
      .Optional("liquidTransparency", d.liquidTransparency)
      .Optional("juiceColor", d.juiceColor);
  // The optional stays empty when the key is absent, which differs from a given power of 0:
  // BuildIngredientTemplate sets the shader value for any power present.
  if (json.contains("grillPower")) {
    float power = 0.0f;
    fields.Optional("grillPower", power);
    d.grillPower = power;
  }
  if (!ok || !fields.Ok()) return std::nullopt;

  // The checks run in order and the first fault found is the one logged, so an entry with several
  // faults shows them one load at a time.
  const char* fault = nullptr;
  if (d.templateName.empty()) {
    fault = "templateName is empty";
  } else if (!IsKnownType(d.type)) {
    fault = "type is not an ingredient kind";
  } else if (!(d.mass > 0.0f)) {
    fault = "mass must be above 0";
  } else if (d.kitchenScalesMass < 0.0f) {
    fault = "kitchenScalesMass must not be below 0";
  } else if (d.maxCuts < 0) {
    fault = "maxCuts must not be below 0";
  } else if (d.generationLimit < 1) {
    fault = "generationLimit must be at least 1";
  } else if (!(d.minSize > 0.0f) || !(d.minMass > 0.0f)) {
    fault = "minSize and minMass must be above 0";
  } else if (!(d.progressCutGrowCoefficient > 0.0f)) {
    fault = "progressCutGrowCoefficient must be above 0";
  } else if (d.liquidTransparency < 0.0f || d.liquidTransparency > 1.0f) {
    fault = "liquidTransparency must lie in [0, 1]";
  } else if (d.grillPower && !(*d.grillPower >= 0.0f && *d.grillPower <= 1.0f)) {
    fault = "grillPower must lie in [0, 1]";
  } else if (d.mesh.Build().vertices.empty()) {
    fault = "the mesh gives no solid";
  }
  if (fault) {
    platform::LogError(context, ": ", fault);
    return std::nullopt;
  }
  return d;
}

// A function-local static is constructed on first use, so the list exists even when it is asked
// for during static initialisation.
std::vector<IngredientDesign>& Designs() {
  static std::vector<IngredientDesign> designs;
  return designs;
}
// Kept apart from the list because an empty list can also be the result of a finished load.
bool& DesignsLoaded() {
  static bool loaded = false;
  return loaded;
}

}  // namespace

// Passes each generator just the fields its shape uses. An unset shape gives an empty mesh, which
// callers treat as no solid.
Kerfwright::MeshData IngredientMeshDesign::Build() const {
  switch (shape) {
    case Shape::Ellipsoid:
      return Ellipsoid(radii, segments, rings);
    case Shape::SweptTube:
      switch (profile) {
        case Profile::Ellipsoid:
          return SweptTube(EllipsoidProfile(length, radius, rings), segments, bendDegrees);
        case Profile::Capsule:
          return SweptTube(CapsuleProfile(length, radius, capRings, bodyRings), segments,
                           bendDegrees);
        case Profile::Tapered:
          return SweptTube(TaperedProfile(length, radius, tipRadius, capRings, bodyRings), segments,
                           bendDegrees);
      }
      // Reached when the profile is none of the three above; without it control would run on into
      // the Box case.
      return {};
    case Shape::Box:
      return Box(size);
    case Shape::ConvexPrism:
      return ConvexPrism(outline, depth);
    case Shape::None:
      break;
  }
  return {};
}

// A bad entry costs only itself: the others are still returned. When the top level has the wrong
// form, the result is empty.
std::vector<IngredientDesign> ReadIngredientDesigns(const platform::Json& json,
                                                    std::string_view context) {
  std::vector<IngredientDesign> designs;
  const auto list = json.is_object() ? json.find("ingredients") : json.end();
  if (!json.is_object() || list == json.end() || !list->is_array()) {
    platform::LogError(context, ": expected {\"ingredients\": [...]}; no ingredients");
    return designs;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string entry = std::string(context) + ".ingredients[" + std::to_string(i) + "]";
    std::optional<IngredientDesign> design = ReadDesign((*list)[i], entry);
    if (!design) continue;
    // The first good entry wins. Bad entries were skipped before this test, so a refused Tomato
    // does not block a valid Tomato further down.
    const bool repeated =
        std::any_of(designs.begin(), designs.end(), [&](const IngredientDesign& d) {
          return d.type == design->type || d.templateName == design->templateName;
        });
    if (repeated) {
      platform::LogError(entry, " (", design->templateName,
                         "): a second entry of this type or templateName; left out");
      continue;
    }
    designs.push_back(std::move(*design));
  }
  // Types are unique by now, so the enumerator values alone fix the order, whatever the order in
  // the data.
  std::stable_sort(designs.begin(), designs.end(),
                   [](const IngredientDesign& a, const IngredientDesign& b) {
                     return static_cast<int>(a.type) < static_cast<int>(b.type);
                   });
  return designs;
}

void LoadIngredientDesigns() {
  // Set before the load, so a failed one also counts as done and IngredientDesigns does not try
  // again and log on each access. Calling this function directly still reloads.
  DesignsLoaded() = true;
  const std::optional<platform::Json> json = platform::Resources::LoadJson(DATA_NAME);
  if (!json) {
    platform::LogError(DATA_NAME, ": no ingredient design data; no ingredients");
    // Drops the designs of an earlier load, so a failure leaves no old records behind.
    Designs().clear();
    return;
  }
  Designs() = ReadIngredientDesigns(*json, DATA_NAME);
}

// The reference is to the shared list, whose contents change with the next load.
const std::vector<IngredientDesign>& IngredientDesigns() {
  if (!DesignsLoaded()) LoadIngredientDesigns();
  return Designs();
}

// Returns null for a type without a design. The pointer goes into the shared list and must not be
// kept across a load, which destroys the records it points to.
const IngredientDesign* FindIngredientDesign(IngredientType type) {
  const auto& designs = IngredientDesigns();
  const auto it = std::find_if(designs.begin(), designs.end(),
                               [type](const IngredientDesign& d) { return d.type == type; });
  return it == designs.end() ? nullptr : &*it;
}

// Registration and the lookup in BuildIngredientTemplate both take the name from here and so stay
// in step: "Tomato" gives "CutEffectTomato".
std::string CutEffectTemplateName(const IngredientDesign& design) {
  return "CutEffect" + design.templateName;
}

std::unique_ptr<platform::GameObject> BuildCutEffectTemplate(const IngredientDesign& design) {
  auto effect = platform::GameObject::CreateTemplate(CutEffectTemplateName(design));
  auto* particles = effect->AddComponent<platform::ParticleSystem>();
  // A one-shot effect: it neither loops nor starts on its own, so whoever uses it has to play it.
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
  // With no continuous emission, the particles come from the burst of 12 at time 0, well under the
  // limit of 32. They live at most 0.4 seconds.
  particles->rateOverTime = 0.0f;
  particles->shapeAngle = 60.0f;
  particles->maxParticles = 32;
  particles->bursts = {{0.0f, 12}};
  particles->SetStartColor(design.juiceColor);
  effect->AddComponent<ParticleSystemAutoDestroy>();
  return effect;
}

// The visible mesh and the collider share one converted mesh. Returns null when the design gives
// no solid; designs that came through ReadDesign have passed that test already.
std::unique_ptr<platform::GameObject> BuildIngredientTemplate(const IngredientDesign& design) {
  const Kerfwright::MeshData data = design.mesh.Build();
  if (data.vertices.empty()) return nullptr;
  auto root = platform::GameObject::CreateTemplate(design.templateName);
  PutOnLayer(*root, GameLayers::DYNAMIC);
  auto mesh = mesh_conversion::ToMesh(data, design.templateName);
  root->AddComponent<platform::MeshFilter>()->SetSharedMesh(mesh);
  auto material = platform::Material::Create("Standard");
  material->SetName(design.templateName);
  // The settings are made before the material is moved into the renderer below, after which this
  // pointer is empty.
  material->SetMainColor(design.color);
  // The browning shader darkens the food by its "_GrillPower".
  if (design.grillPower) material->SetFloat("_GrillPower", *design.grillPower);
  root->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(std::move(material));
  auto* collider = root->AddComponent<platform::MeshCollider>();
  // The collider is set to convex before it receives the mesh.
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
  // The effect is looked up by name. When none is registered, cutEffect keeps its default and the
  // ingredient is still built.
  if (platform::GameObject* effect =
          platform::TemplateRegistry::Find(CutEffectTemplateName(design))) {
    cuttable->cutEffect = effect->GetComponent<platform::ParticleSystem>();
  }
  return root;
}

// Reloads the data on each call, even when it was loaded before, then registers an effect and an
// ingredient builder for each design. Nothing is built here by this code itself; the lambdas do
// that when the registry runs them.
void RegisterIngredientTemplates() {
  LoadIngredientDesigns();
  // The builders keep their own copy: a later load replaces the records.
  for (const IngredientDesign& design : IngredientDesigns()) {
    // The effect goes in ahead of the ingredient, whose builder looks it up under this same name.
    platform::TemplateRegistry::Register(CutEffectTemplateName(design),
                                         [design] { return BuildCutEffectTemplate(design); });
    platform::TemplateRegistry::Register(design.templateName,
                                         [design] { return BuildIngredientTemplate(design); });
  }
}

}  // namespace content
