/*
 * Checks the ingredient content from the design data through to real cuts. The design tests hold
 * the loaded records against tuning rules, while the reader tests feed small JSON entries in and
 * match the errors that are logged. The template tests then look up the template of each record by
 * name, compare its components with that record, instantiate it and cut it while frames run. A
 * last test checks the layer table and the collision pairs that blades and pieces depend on. Where
 * errors are counted, the LogCapture is created before the call being watched.
 */
#include "app/content/ingredient_templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/content/content_test_fixture.h"
#include "app/content/ingredient_meshes.h"
#include "app/content/physics_layers.h"
#include "cutting/cut_face_mapper_components.h"
#include "cutting/cuttable.h"
#include "cutting/mesh_conversion.h"
#include "foundation/util/game_layers.h"
#include "platform/log/log.h"
#include "platform/math/plane.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/particle_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template_registry.h"

namespace {

using platform::Vector3;

// Works on the shipped designs; the reader tests further down use plain TEST because they pass
// their own JSON straight to ReadIngredientDesigns.
class IngredientDesignsTest : public ContentFixture {};

TEST_F(IngredientDesignsTest, TheContentShipsEveryRequiredIngredientWithValidTuning) {
  std::set<IngredientType> types;
  std::set<std::string> names;
  for (const auto& d : content::IngredientDesigns()) {
    SCOPED_TRACE(d.templateName);
    EXPECT_TRUE(types.insert(d.type).second) << "type listed twice";
    EXPECT_TRUE(names.insert(d.templateName).second) << "name listed twice";
    // Compares addresses, so the lookup has to return the record inside the list itself and not an
    // equal copy.
    EXPECT_EQ(content::FindIngredientDesign(d.type), &d);
    EXPECT_GE(d.maxCuts, 1);
    EXPECT_GE(d.generationLimit, 1);
    EXPECT_GT(d.minMass, 0.0f);
    // The first cut must be able to give two pieces of at least minMass each.
    EXPECT_GE(d.mass, 2.0f * d.minMass);
    EXPECT_GT(d.kitchenScalesMass, 0.0f);
    EXPECT_GT(d.progressCutGrowCoefficient, 0.0f);
    EXPECT_GE(d.liquidTransparency, 0.0f);
    EXPECT_LE(d.liquidTransparency, 1.0f);
    EXPECT_GT(d.liquidColor.a, 0.0f);
    // A piece thinner than minSize is refused, so minSize must leave room for a centre cut.
    const Kerfwright::MeshData mesh = d.mesh.Build();
    // The large start values are replaced by the first vertex. A mesh without vertices leaves hi -
    // lo at about -2e9, so the minSize check below fails instead of passing by accident.
    float smallest = 1e9f;
    for (int axis = 0; axis < 3; ++axis) {
      float lo = 1e9f, hi = -1e9f;
      for (const Vector3& p : mesh.vertices) {
        const float v = axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
      smallest = std::min(smallest, hi - lo);
    }
    EXPECT_GT(d.minSize, 0.0f);
    // A centre cut across the thinnest axis halves it: with a smallest extent of 0.8 each half is
    // 0.4 thick, so minSize has to stay below 0.4.
    EXPECT_LT(d.minSize, smallest * 0.5f);
  }
  // A minimum set, not the full list: a shipped type that is absent here can leave the data
  // without failing this loop, though the fixed count in the next test would notice.
  for (IngredientType required :
       {IngredientType::Tomato, IngredientType::Cucumber, IngredientType::Onion,
        IngredientType::Carrot, IngredientType::Banana, IngredientType::GreenApple,
        IngredientType::Steak, IngredientType::Cheese}) {
    EXPECT_TRUE(types.count(required)) << static_cast<int>(required);
  }
  EXPECT_EQ(content::FindIngredientDesign(IngredientType::Pie), nullptr);
}

TEST_F(IngredientDesignsTest, ShippedDataLoadsWithoutComplaint) {
  // The capture must exist before the designs are loaded again. Records are looked up after the
  // load, since it invalidates earlier pointers.
  platform::LogCapture log;
  content::LoadIngredientDesigns();
  EXPECT_EQ(log.Count(platform::LogLevel::kError), 0);
  ASSERT_EQ(content::IngredientDesigns().size(), 13u);
  // The hot dishes' food browns: its design carries a grill power, the salad food none.
  for (IngredientType grilled :
       {IngredientType::Sausage, IngredientType::Mushroom, IngredientType::Eggplant}) {
    const content::IngredientDesign* d = content::FindIngredientDesign(grilled);
    ASSERT_NE(d, nullptr) << static_cast<int>(grilled);
    ASSERT_TRUE(d->grillPower.has_value());
    // A grill power of 0 is a real value and differs from having none, which is why presence is
    // checked separately from the number.
    EXPECT_FLOAT_EQ(*d->grillPower, 0.0f);
  }
  EXPECT_FALSE(content::FindIngredientDesign(IngredientType::Tomato)->grillPower.has_value());
  const content::IngredientDesign* banana = content::FindIngredientDesign(IngredientType::Banana);
  ASSERT_NE(banana, nullptr);
  EXPECT_EQ(banana->templateName, "Banana");
  EXPECT_EQ(banana->mesh.shape, content::IngredientMeshDesign::Shape::SweptTube);
  EXPECT_EQ(banana->mesh.profile, content::IngredientMeshDesign::Profile::Tapered);
  EXPECT_FLOAT_EQ(banana->mesh.bendDegrees, 50.0f);
  EXPECT_FLOAT_EQ(banana->color.g, 0.86f);
  EXPECT_FLOAT_EQ(banana->liquidColor.a, 1.0f);
  EXPECT_FLOAT_EQ(banana->juiceColor.a, 1.0f);  // missing alpha: opaque
  EXPECT_EQ(banana->generationLimit, 3);        // missing field: default
}

// A good entry, changed by one field per case.
platform::Json Entry(const std::string& patch) {
  platform::Json entry = platform::Json::parse(R"({
    "templateName": "Plum", "type": 10,
    "mesh": {"shape": "Ellipsoid", "radii": {"x": 0.4, "y": 0.4, "z": 0.4}, "rings": 8},
    "mass": 2.0, "minMass": 0.5})");
  // A merge patch goes into nested objects but replaces arrays whole. Patching radii with x = -1
  // therefore keeps y and z at 0.4, while a null removes its field, as when a case drops radii on
  // changing the shape.
  if (!patch.empty()) entry.merge_patch(platform::Json::parse(patch));
  return entry;
}

TEST(IngredientDesignsReaderTest, BadEntriesAreLeftOutWithAnErrorNamingEntryAndField) {
  struct Case {
    const char* patch;  // merged into the good entry; null values remove fields
    const char* error;  // "" for an entry that is read
  };
  // For top-level fields the message form tells the stage that failed. A path such as "[0]
  // (Plum).mass:" means the value could not be read, and "[0] (Plum): mass" means it was read but
  // refused. The name in brackets appears once templateName has been accepted, so a missing or
  // empty name leaves just the index.
  const Case cases[] = {
      {"{}", ""},
      {R"({"mesh": {"shape": "ConvexPrism", "radii": null, "depth": 0.3,
           "outline": [{"x": 0, "y": 0}, {"x": 1, "y": 0}, {"x": 0, "y": 1}]}})",
       ""},
      {R"({"mesh": {"shape": "SweptTube", "radii": null,
           "profile": {"kind": "Capsule", "length": 1.2, "radius": 0.2}}})",
       ""},
      {R"({"templateName": null})", "[0].templateName: \"templateName\" is missing"},
      {R"({"templateName": ""})", "[0]: templateName is empty"},
      {R"({"type": 19})", "[0] (Plum): type is not an ingredient kind"},
      {R"({"type": "Plum"})", "[0] (Plum).type: \"type\" is not an enum integer"},
      {R"({"mass": "heavy"})", "[0] (Plum).mass: \"mass\" is not a number in range"},
      {R"({"mass": 0})", "[0] (Plum): mass must be above 0"},
      {R"({"minMass": -1})", "minSize and minMass must be above 0"},
      {R"({"maxCuts": 2.5})", "[0] (Plum).maxCuts: \"maxCuts\" is not an integer in range"},
      {R"({"liquidTransparency": 1.5})", "liquidTransparency must lie in [0, 1]"},
      {R"({"mesh": null})", "[0] (Plum).mesh: \"mesh\" is missing"},
      {R"({"mesh": {"shape": "Blob"}})", "[0] (Plum).mesh: unknown shape \"Blob\""},
      {R"({"mesh": {"radii": {"x": -1}}})", "[0] (Plum).mesh: radii must lie in (0, 100]"},
      {R"({"mesh": {"segments": 100000}})", "segment and ring counts must lie in [0, 256]"},
      {R"({"mesh": {"shape": "SweptTube", "profile": {"kind": "Tapered", "length": 1,
           "radius": 0.2}}})",
       "[0] (Plum).mesh.profile.tipRadius: \"tipRadius\" is missing"},
      {R"({"mesh": {"shape": "ConvexPrism", "depth": 0.3,
           "outline": [{"x": 0, "y": 0}, {"x": 1, "y": 0}]}})",
       "the mesh gives no solid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.patch);
    platform::Json data = {{"ingredients", platform::Json::array({Entry(c.patch)})}};
    platform::LogCapture log;
    const auto designs = content::ReadIngredientDesigns(data, "Designs");
    if (*c.error == '\0') {
      EXPECT_EQ(designs.size(), 1u);
      EXPECT_EQ(log.Count(platform::LogLevel::kError), 0);
    } else {
      EXPECT_TRUE(designs.empty());
      // Exactly one match is required, so reporting the same fault twice fails as well as not
      // reporting it.
      EXPECT_EQ(log.Count(platform::LogLevel::kError, c.error), 1)
          << (log.Entries().empty() ? "" : log.Entries().front().message);
    }
  }
}

TEST(IngredientDesignsReaderTest, RepeatsAreLeftOutAndTheRestComeInTypeOrder) {
  // The first entry to claim a name or type wins. Entry 2 repeats the name A and entry 3 repeats
  // type 5, giving the two "second entry" errors; entry 4 is a bare number. That leaves B (type 5)
  // and A (type 1), which come back as A, B.
  platform::Json data = {
      {"ingredients", platform::Json::array({Entry(R"({"templateName": "B", "type": 5})"),
                                             Entry(R"({"templateName": "A", "type": 1})"),
                                             Entry(R"({"templateName": "A", "type": 2})"),
                                             Entry(R"({"templateName": "C", "type": 5})"), 7})}};
  platform::LogCapture log;
  const auto designs = content::ReadIngredientDesigns(data, "Designs");
  ASSERT_EQ(designs.size(), 2u);
  EXPECT_EQ(designs[0].templateName, "A");
  EXPECT_EQ(designs[1].templateName, "B");
  EXPECT_EQ(log.Count(platform::LogLevel::kError, "a second entry"), 2);
  EXPECT_EQ(log.Count(platform::LogLevel::kError, "Designs.ingredients[4]: expected an object"), 1);
  // Three wrong outer forms: an array at the root, an object without the key, and a key that holds
  // an object instead of an array. Each pass has its own capture so that counts do not add up.
  for (const char* text : {"[]", "{}", R"({"ingredients": {}})"}) {
    platform::LogCapture none;
    EXPECT_TRUE(content::ReadIngredientDesigns(platform::Json::parse(text), "Designs").empty());
    EXPECT_EQ(none.Count(platform::LogLevel::kError, "Designs: expected {\"ingredients\""), 1)
        << text;
  }
}

class IngredientTemplatesTest : public ContentFixture {
 protected:
  // Without gravity, objects and cut pieces do not fall while the tests run frames between cuts.
  IngredientTemplatesTest() {
    platform::PhysicsWorld::Get();
    platform::Physics::SetGravity(Vector3::Zero);
  }
};

TEST_F(IngredientTemplatesTest, TemplatesCarryEverythingACutNeeds) {
  for (const auto& d : content::IngredientDesigns()) {
    SCOPED_TRACE(d.templateName);
    platform::GameObject* templ = platform::TemplateRegistry::Find(d.templateName);
    ASSERT_NE(templ, nullptr);
    EXPECT_EQ(templ->Name(), d.templateName);
    EXPECT_EQ(templ->Layer(), platform::LayerMask::NameToLayer(content::DEFAULT_CUTTABLE_LAYER));
    const auto* filter = templ->GetComponent<platform::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(filter->SharedMesh(), nullptr);
    // The signed volume is positive when the triangles face outward; a mesh wound inside out would
    // give a negative value.
    EXPECT_GT(content::SignedVolume(mesh_conversion::ToMeshData(*filter->SharedMesh())), 0.0);
    const auto* renderer = templ->GetComponent<platform::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // Food that browns carries the grill power in its material; other food has none.
    EXPECT_EQ(renderer->SharedMaterial()->HasProperty("_GrillPower"), d.grillPower.has_value());
    const auto* collider = templ->GetComponent<platform::MeshCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->Convex());
    // Both components must share one mesh object, so that the collision shape is built from what
    // is drawn.
    EXPECT_EQ(collider->SharedMesh(), filter->SharedMesh());
    const auto* body = templ->GetComponent<platform::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->Mass(), d.mass);
    const auto* uv = templ->GetComponent<UvMapperComponent>();
    ASSERT_NE(uv, nullptr);
    EXPECT_NE(uv->Mapper(), nullptr);
    const auto* cuttable = templ->GetComponent<Cuttable>();
    ASSERT_NE(cuttable, nullptr);
    EXPECT_EQ(cuttable->IngredientType(), d.type);
    EXPECT_EQ(cuttable->maxCuts, d.maxCuts);
    EXPECT_FLOAT_EQ(cuttable->MinSize(), d.minSize);
    EXPECT_FLOAT_EQ(cuttable->MinMass(), d.minMass);
    EXPECT_FLOAT_EQ(cuttable->KitchenScalesMass(), d.kitchenScalesMass);
    ASSERT_TRUE(cuttable->cutEffect.IsAlive());
    EXPECT_EQ(cuttable->cutEffect->GetGameObject().Name(), content::CutEffectTemplateName(d));
    // The effect has to wait until it is started and then end by itself, instead of playing on
    // creation or repeating.
    EXPECT_FALSE(cuttable->cutEffect->playOnAwake);
    EXPECT_FALSE(cuttable->cutEffect->looping);
  }
}

TEST_F(IngredientTemplatesTest, EveryIngredientCutsThroughItsCentreIntoTwoPieces) {
  platform::LogCapture log;
  for (const auto& d : content::IngredientDesigns()) {
    SCOPED_TRACE(d.templateName);
    platform::GameObject* templ = platform::TemplateRegistry::Find(d.templateName);
    ASSERT_NE(templ, nullptr);
    // The identity rotation keeps the mesh's x axis along world x, so the cut planes below can use
    // a fixed normal.
    platform::GameObject* object =
        platform::Instantiate(*templ, Vector3(0, 1, 0), platform::Quaternion::Identity);
    ASSERT_NE(object, nullptr);
    Cuttable* cuttable = object->GetComponent<Cuttable>();
    RunFrames(2);
    ASSERT_TRUE(cuttable->CanBeCutted());
    // Across the longest axis (x for every shipped mesh), then across the first piece again.
    std::vector<Cuttable*> pieces;
    ASSERT_TRUE(cuttable->TryCut(platform::Plane(Vector3(1, 0, 0), cuttable->Center()), pieces));
    ASSERT_EQ(pieces.size(), 2u);
    float total = 0.0f;
    for (Cuttable* piece : pieces) {
      EXPECT_EQ(piece->IngredientType(), d.type);
      EXPECT_GE(piece->CachedRigidbody()->Mass(), d.minMass);
      total += piece->CachedRigidbody()->Mass();
    }
    // Slicing may lose up to one percent of the mass: a body of mass 2 must give pieces that weigh
    // at least 1.98 together.
    EXPECT_GE(total, d.mass * 0.99f);
    RunFrames(2);
    std::vector<Cuttable*> again;
    Cuttable* first = pieces.front();
    // A piece carries its own number of cuts left; at zero a refusal would be correct, so the
    // second cut is not tried.
    if (first->MaxCuts() > 0) {
      EXPECT_TRUE(first->TryCut(platform::Plane(Vector3(1, 0, 0), first->Center()), again));
    }
    // Searching by type also finds the pieces of the second cut. They must be gone before the next
    // ingredient is placed at the same spot, and the frame run afterwards gives the removal time
    // to happen.
    for (Cuttable* piece : platform::GameObject::FindObjectsOfType<Cuttable>()) {
      platform::Destroy(&piece->GetGameObject());
    }
    RunFrames(1);
  }
  // The capture spans the whole loop, so an error from one ingredient fails here without its name
  // in the trace.
  EXPECT_EQ(log.Count(platform::LogLevel::kError), 0);
}

TEST_F(IngredientTemplatesTest, LayerTableNamesTheSweepLayersAndKeepsBladesOffOtherBodies) {
  using platform::LayerMask;
  using platform::Physics;
  const int forward = LayerMask::NameToLayer(GameLayers::CUTTABLE_FORWEARD);
  const int backward = LayerMask::NameToLayer(GameLayers::CUTTABLE_BACKWARD);
  const int cuttable = LayerMask::NameToLayer(content::DEFAULT_CUTTABLE_LAYER);
  const int blade = LayerMask::NameToLayer(content::KNIFE_LAYER);
  const int bladeForward = LayerMask::NameToLayer(content::KNIFE_FORWARD_LAYER);
  const int bladeBackward = LayerMask::NameToLayer(content::KNIFE_BACKWARD_LAYER);
  // A name absent from the layer table gives a negative index, so the test stops before using one
  // in the collision queries.
  for (int layer : {forward, backward, cuttable, blade, bladeForward, bladeBackward}) {
    ASSERT_GE(layer, 0);
  }
  std::set<int> indices;
  for (const auto& entry : content::GameLayerTable()) {
    EXPECT_EQ(LayerMask::NameToLayer(entry.name), entry.layer) << entry.name;
    EXPECT_TRUE(indices.insert(entry.layer).second) << entry.name;
  }
  EXPECT_GE(LayerMask::NameToLayer(content::CAKE_PAN_LAYER), 0);
  EXPECT_NE(GameLayers::PlateObjectsLayer(), 0);

  // Pieces collide with one another whichever side of the sweep they lie on.
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(forward, backward));
  // The query returns true for layers that pass through each other, so EXPECT_FALSE states that
  // the pair collides.
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(forward, cuttable));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(cuttable, cuttable));
  // Each blade face pushes only its side.
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(bladeForward, forward));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(bladeForward, backward));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(bladeBackward, backward));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(bladeBackward, forward));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(blade, forward));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(blade, backward));
  // All three blade layers pass through food on the ordinary cuttable layer. A piece is pushed by
  // a blade once it is on the forward or backward layer, so moving pieces between layers decides
  // what a sweep affects.
  for (int blades : {blade, bladeForward, bladeBackward}) {
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(blades, cuttable));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(blades, 0));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(blades, blade));
  }
}

}  // namespace
