/*
 * Cuts a mesh object along a world plane and puts clones of it in its place, one per half. The
 * hull that gets split is built from the mesh on the first frame, unless the cut that made the
 * object already handed one over. TryCut drives the rest: it maps the plane into local space,
 * splits the hull, has CreateNewPieces check and clone the halves, and then destroys the original.
 * Halves travel as owned hulls, and those that become pieces are moved into their clones. The
 * registry and the two class-wide events are told of creation and removal.
 */
#include "cutting/cuttable.h"

#include <cmath>
#include <utility>

#include "cutting/cut_face_mapper_components.h"
#include "cutting/cuttables_controller.h"
#include "cutting/igrillable.h"
#include "cutting/mesh_conversion.h"
#include "cutting/particle_system_auto_destroy.h"
#include "cutting/slicing/fast_hull.h"
#include "cutting/slicing/legacy_hull.h"
#include "cutting/slicing/pooled_fast_hull.h"
#include "foundation/pool/pool_manager.h"
#include "foundation/pool/template_pool.h"
#include "game/game_manager.h"
#include "platform/events/test_reset.h"
#include "platform/log/log.h"
#include "platform/math/mathf.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/timers.h"

using platform::Vector3;

namespace {

// Function-local statics, so the events exist from their first use, whatever the order of static
// initialisation. An argument of 0 picks the creation event, another value the removal event.
platform::Event<Cuttable*>& ClassEvent(int which) {
  static platform::Event<Cuttable*> onCreate;
  static platform::Event<Cuttable*> onRemove;
  static const bool hooked = [] {
    // Registered once, by the initialiser of `hooked`. Handlers left over from one test would
    // otherwise be called in the next.
    platform::RegisterTestReset([] {
      onCreate.RemoveAll();
      onRemove.RemoveAll();
    });
    return true;
  }();
  (void)hooked;
  return which == 0 ? onCreate : onRemove;
}

// Drops a hull, giving a pooled hull's lists back first.
void ReleaseHull(std::unique_ptr<Kerfwright::IHull>& hull) {
  // A null hull is fine here: dynamic_cast gives null and reset does nothing. CreateNewHulls and
  // TryCut count on this for empty slots.
  if (auto* pooled = dynamic_cast<Kerfwright::FastHullTest*>(hull.get())) pooled->Clear();
  hull.reset();
}

Vector3 Abs(const Vector3& v) { return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }

// Box volume of the mesh bounds, not of the solid itself. Abs keeps it positive for mirrored
// objects: bounds of 1 x 1 x 1 under scale (-2, 1, 0.5) give 1.
float BoundsVolume(const platform::Mesh& mesh, const Vector3& scale) {
  const Vector3 size = Vector3::Scale(mesh.GetBounds().Size(), Abs(scale));
  return size.x * size.y * size.z;
}

}  // namespace

platform::Event<Cuttable*>& Cuttable::OnCreateEvent() { return ClassEvent(0); }
platform::Event<Cuttable*>& Cuttable::OnRemoveEvent() { return ClassEvent(1); }

// Fields not listed here start from their default initialisers, which is why CreateNewPieces sets
// the hull, the ingredient id and IsPart on the clone by hand. A new design field has to be added
// to this list, or pieces lose it.
Cuttable::Cuttable(const Cuttable& other)
    : BaseObject(other),
      ingredientType(other.ingredientType),
      kitchenScalesMass(other.kitchenScalesMass),
      targetLocalScale(other.targetLocalScale),
      generation(other.generation),
      generationLimit(other.generationLimit),
      maxCuts(other.maxCuts),
      fillCut(other.fillCut),
      sendPreSplitMessage(other.sendPreSplitMessage),
      sendPostSplitMessage(other.sendPostSplitMessage),
      internalHullType(other.internalHullType),
      minSize(other.minSize),
      minMass(other.minMass),
      progressCutGrowCoefficient(other.progressCutGrowCoefficient),
      cutEffect(other.cutEffect),
      liquidColor(other.liquidColor),
      liquidTransparency(other.liquidTransparency) {}

Cuttable::~Cuttable() = default;

int Cuttable::MaxCuts() const {
  // Rounds up: a coeff of 1.5 and a maxCuts of 3 give 4.5, so 5.
  return static_cast<int>(std::ceil(GameManager::coeff * static_cast<float>(maxCuts)));
}

// The stored centre is local, so the result follows the object as it moves. It has to be computed
// again only when the mesh changes.
Vector3 Cuttable::Center() const { return GetTransform().TransformPoint(_center); }

void Cuttable::CalculateCenter() {
  const platform::MeshFilter* filter = GetComponent<platform::MeshFilter>();
  if (filter && filter->SharedMesh()) _center = filter->SharedMesh()->GetBounds().center;
}

float Cuttable::Volume() {
  // The dirty mark is spent even if no mesh is found, and later calls then return 0.2. Once a
  // volume is stored, setting IsDirty again does not measure anew.
  if (!_currentVolume && IsDirty) {
    IsDirty = false;
    const platform::MeshFilter* filter = GetComponentInChildren<platform::MeshFilter>(true);
    if (filter && filter->SharedMesh()) {
      _currentVolume = BoundsVolume(*filter->SharedMesh(), filter->GetTransform().LocalScale());
    }
  }
  return _currentVolume ? *_currentVolume : 0.2f;
}

void Cuttable::SetIsPhysical(bool physical) {
  platform::Rigidbody* body = CachedRigidbody();
  if (!body) return;
  body->SetUseGravity(physical);
  body->SetIsKinematic(!physical);
}

// For a piece this runs inside Instantiate, before CreateNewPieces fills it in. Handlers of the
// creation event therefore see a piece that has no hull yet and still has ingredient id -1.
void Cuttable::OnCreate() {
  _cachedRigidbody = GetComponent<platform::Rigidbody>();
  _cachedCollider = GetComponent<platform::Collider>();
  if (PoolManager* manager = PoolManager::Instance()) {
    if (Pool<Kerfwright::FastHullTest>* pool = manager->GetTypePool<Kerfwright::FastHullTest>()) {
      _cachedPool = pool->Handle();
    }
  }
  // Registered before the event is raised, so a handler already finds the object in the registry.
  CuttablesController::Register(this);
  OnCreateEvent().Raise(this);
}

void Cuttable::OnFirstFrame() {
  // Cutting opens one frame after this one, by which time the hull below has been built.
  Track(platform::Timers::NextFrame(this, [this] { _canBeCutted = true; }));
  // A pooled hull is dropped and rebuilt from the object's own mesh. Other hulls handed over by a
  // cut are kept, which saves the conversion.
  if (dynamic_cast<Kerfwright::FastHullTest*>(_hull.get())) _hull.reset();
  if (!_hull) BuildHull();
  CalculateCenter();
}

void Cuttable::BuildHull() {
  const platform::MeshFilter* filter = GetComponent<platform::MeshFilter>();
  const platform::Mesh* mesh = filter ? filter->SharedMesh().get() : nullptr;
  // _hull stays null, and TryCut refuses while it is.
  if (!mesh || mesh->VertexCount() == 0) return;  // nothing to cut
  const Kerfwright::MeshData data = mesh_conversion::ToMeshData(*mesh);
  switch (internalHullType) {
    case Kerfwright::HullType::FastHullTest: {
      auto hull = std::make_unique<Kerfwright::FastHullTest>();
      hull->SetRef(data);
      _hull = std::move(hull);
      break;
    }
    case Kerfwright::HullType::LegacyHull:
      _hull = std::make_unique<Kerfwright::LegacyHull>(data);
      break;
    case Kerfwright::HullType::FastHull:
      _hull = std::make_unique<Kerfwright::FastHull>(data);
      break;
    default:
      break;
  }
}

// Leaves the registry before the event is raised, the reverse of OnCreate. Hulls that are not
// pooled stay until the component is destroyed.
void Cuttable::OnRemove() {
  CuttablesController::Unregister(this);
  if (auto* pooled = dynamic_cast<Kerfwright::FastHullTest*>(_hull.get())) {
    pooled->Clear();
    _hull.reset();
  }
  OnRemoveEvent().Raise(this);
}

// Refusals before the split are silent, while a cut that fails after it still plays the effect.
// `pieces` is emptied first, so it holds nothing stale on either path.
bool Cuttable::TryCut(const platform::Plane& plane, std::vector<Cuttable*>& pieces) {
  pieces.clear();
  if (!_canBeCutted || !_isIntact || IsDestroyed() || !_hull || _hull->IsEmpty()) return false;

  const UvMapperComponent* uv = GetComponent<UvMapperComponent>();
  const ColorMapperComponent* color = GetComponent<ColorMapperComponent>();
  std::vector<LocalPlane> localPlanes;
  if (!ConvertPlanesToLocalspace({plane}, localPlanes)) return false;

  std::vector<std::unique_ptr<Kerfwright::IHull>> hulls;
  Vector3 cutCenter;
  // Mappers are optional: null is passed on when the object has no mapper component.
  CreateNewHulls(uv ? uv->Mapper() : nullptr, color ? color->Mapper() : nullptr, localPlanes, hulls,
                 cutCenter);

  std::vector<platform::GameObject*> pieceObjects;
  // On success the hulls have been moved into the pieces, so the release loop below meets null
  // slots.
  const bool cut = CreateNewPieces(hulls, localPlanes.front(), pieceObjects);
  // Pooled halves never become pieces; their lists go back (a piece rebuilds its own).
  for (auto& hull : hulls) ReleaseHull(hull);
  if (!cut) {
    // If the split set no centre, cutCenter is still zero and the effect plays at the object's
    // local origin.
    PlayCutEffect(cutCenter);
    return false;
  }

  IGrillable* grill = GetComponent<IGrillable>();
  for (platform::GameObject* object : pieceObjects) {
    Cuttable* piece = object->GetComponent<Cuttable>();
    if (!piece) continue;
    pieces.push_back(piece);
    // The browning component's copy on a clone need not carry its power over, so it is set
    // explicitly.
    if (grill) {
      if (IGrillable* pieceGrill = object->GetComponent<IGrillable>()) {
        pieceGrill->SetGrill(grill->CurrentGrillPower());
      }
    }
  }
  if (pieceObjects.size() > 1) PlayCutEffect(cutCenter);

  // A piece's own mesh goes with it (shared ownership); a template's mesh stays shared.
  if (platform::Rigidbody* body = CachedRigidbody()) {
    // Must come after CreateNewPieces, which reads this body's velocities for the pieces.
    body->SetVelocity(Vector3::Zero);
    body->SetAngularVelocity(Vector3::Zero);
  }
  // Handles read the object as dead from here on, but the write to _isIntact below relies on its
  // memory outliving this call.
  platform::Destroy(&GetGameObject());
  _isIntact = false;
  return true;
}

bool Cuttable::ConvertPlanesToLocalspace(const std::vector<platform::Plane>& planes,
                                         std::vector<LocalPlane>& localPlanes) const {
  const platform::Transform& t = GetTransform();
  // Normals map with the transpose of the local-to-world map (the inverse transpose of the
  // world-to-local one), which holds for non-uniform and negative scales.
  const platform::Matrix4x4 normalMap = t.LocalToWorldMatrix().Transpose();
  for (const platform::Plane& plane : planes) {
    const Vector3 mapped = normalMap.MultiplyVector(plane.normal);
    const float length = mapped.Magnitude();
    // Written as a negated comparison so that a NaN length is rejected too.
    if (!(length > Vector3::kNormalizeMinLength)) {
      platform::LogWarning("Cuttable '", GetGameObject().Name(),
                           "': cut plane is degenerate in local space; no cut");
      return false;
    }
    LocalPlane local;
    // With n·x + d = 0 and a unit normal, n * -d is a point on the plane. Under scale (2, 1, 1)
    // the world plane x = 0.5 gives the local point x = 0.25, and the mapped normal (2, 0, 0)
    // gives a worldPerLocal of 2.
    local.point = t.InverseTransformPoint(plane.normal * -plane.distance);
    local.normal = mapped / length;
    local.worldPerLocal = length;
    localPlanes.push_back(local);
  }
  return !localPlanes.empty();
}

// Uses `hulls` as a queue: hulls are taken from the front and their non-empty halves go to the
// back. One plane turns the single starting slot into A and B, or into fewer entries when a half
// is empty, which CreateNewPieces then turns down.
void Cuttable::CreateNewHulls(const Kerfwright::UvMapper* uvMapper,
                              const Kerfwright::ColorMapper* colorMapper,
                              const std::vector<LocalPlane>& localPlanes,
                              std::vector<std::unique_ptr<Kerfwright::IHull>>& hulls,
                              Vector3& center) {
  center = Vector3::Zero;
  hulls.clear();
  // The own hull is the first entry; it stays with this object (an empty slot stands for it).
  hulls.push_back(nullptr);
  for (const LocalPlane& plane : localPlanes) {
    // Fixed before the loop, because the halves pushed below must wait for the next plane.
    const std::size_t count = hulls.size();
    for (std::size_t i = 0; i < count; ++i) {
      std::unique_ptr<Kerfwright::IHull> source = std::move(hulls.front());
      hulls.erase(hulls.begin());
      // The own hull is split through a reference and stays owned by this object. `source` is null
      // then, so releasing it does nothing.
      Kerfwright::IHull& hull = source ? *source : *_hull;
      std::unique_ptr<Kerfwright::IHull> a;
      std::unique_ptr<Kerfwright::IHull> b;
      hull.Split(plane.point, plane.normal, fillCut, uvMapper, colorMapper, a, b, center);
      ReleaseHull(source);
      if (a && !a->IsEmpty()) {
        hulls.push_back(std::move(a));
      } else {
        ReleaseHull(a);
      }
      if (b && !b->IsEmpty()) {
        hulls.push_back(std::move(b));
      } else {
        ReleaseHull(b);
      }
    }
  }
}

// Accepts a half as soon as one vertex lies farther than minSize from the cut plane. Hulls other
// than FastHull are refused, so cuts with them yield no pieces.
bool Cuttable::CheckMesh(const Kerfwright::IHull& hull, const LocalPlane& localPlane) const {
  const auto* fast = dynamic_cast<const Kerfwright::FastHull*>(&hull);
  if (!fast) return false;
  // Vertices are local, so the world threshold is converted. With minSize 0.1 and a scale of 4
  // along the normal it is 0.025: a slab 0.05 deep locally (0.2 in the world) passes, one 0.0125
  // deep (0.05) does not.
  const float threshold = minSize / localPlane.worldPerLocal;
  const float offset = Vector3::Dot(localPlane.normal, localPlane.point);
  for (const Vector3& v : fast->vertices) {
    if (std::fabs(Vector3::Dot(localPlane.normal, v) - offset) > threshold) return true;
  }
  return false;
}

// Works in two passes. The first checks the halves and builds their meshes without touching the
// scene, so one sliver rejects the whole cut; the second makes the clones.
bool Cuttable::CreateNewPieces(std::vector<std::unique_ptr<Kerfwright::IHull>>& hulls,
                               const LocalPlane& localPlane,
                               std::vector<platform::GameObject*>& pieces) {
  pieces.clear();
  if (hulls.size() < 2) return false;
  for (const auto& hull : hulls) {
    if (!hull) return false;
  }

  platform::Transform& t = GetTransform();
  const Vector3 scale = t.LocalScale();
  std::vector<std::shared_ptr<platform::Mesh>> meshes;
  std::vector<float> volumes;
  float total = 0.0f;
  for (const auto& hull : hulls) {
    std::unique_ptr<Kerfwright::MeshData> data;
    if (CheckMesh(*hull, localPlane)) data = hull->GetMesh();
    if (!data) return false;  // the meshes made so far go with `meshes`
    meshes.push_back(mesh_conversion::ToMesh(*data, GetGameObject().Name()));
    volumes.push_back(BoundsVolume(*meshes.back(), scale));
    total += volumes.back();
  }

  const platform::Renderer* renderer = GetComponent<platform::Renderer>();
  platform::Rigidbody* body = CachedRigidbody();
  platform::Transform* parent = t.Parent();
  for (std::size_t i = 0; i < hulls.size(); ++i) {
    // Lowered before each clone is made, because the copy constructor takes maxCuts as it stands
    // at that moment. With a coeff of 1, a budget of 2 gives the first clone 1 and the second 0.
    maxCuts = std::max(0, MaxCuts() - 1);
    platform::GameObject* clone = platform::Instantiate(GetGameObject(), parent, false);
    if (!clone) continue;
    platform::Transform& ct = clone->GetTransform();
    ct.SetLocalScale(t.LocalScale());
    ct.SetLocalPosition(t.LocalPosition());
    ct.SetLocalRotation(t.LocalRotation());

    Cuttable* piece = clone->GetComponent<Cuttable>();
    if (piece) {
      // Must happen before the piece's first frame, which builds a hull from the mesh if it finds
      // none.
      piece->_hull = std::move(hulls[i]);
      piece->_ingredientID = _ingredientID;
      piece->IsPart = true;
      piece->IsDirty = true;
      piece->progressCutGrowCoefficient = progressCutGrowCoefficient;
    }
    if (auto* filter = clone->GetComponent<platform::MeshFilter>()) {
      filter->SetSharedMesh(meshes[i]);
    }
    if (auto* collider = clone->GetComponent<platform::MeshCollider>()) {
      collider->SetSharedMesh(meshes[i]);
    }
    if (auto* cloneRenderer = clone->GetComponent<platform::Renderer>();
        cloneRenderer && renderer) {
      cloneRenderer->SetSharedMaterial(renderer->SharedMaterial());
    }
    platform::Rigidbody* cloneBody = clone->GetComponent<platform::Rigidbody>();
    if (body && cloneBody) {
      // A zero total (flat bounds) shares the mass equally.
      const float share =
          total > 0.0f ? volumes[i] / total : 1.0f / static_cast<float>(hulls.size());
      // The floor can raise the total: a body of mass 4 cut in half gives 2 and 2, but with a
      // minMass of 3 it gives 3 and 3.
      cloneBody->SetMass(std::max(minMass, share * body->Mass()));
      if (!cloneBody->IsKinematic()) {
        // The velocity at the piece's own centre of mass includes the parent's spin, so halves of
        // a turning object drift apart. The collider already has its new mesh by now, so that
        // centre belongs to the piece.
        cloneBody->SetVelocity(body->GetPointVelocity(cloneBody->WorldCenterOfMass()));
        cloneBody->SetAngularVelocity(body->AngularVelocity());
      }
    }
    // Needs the new mesh in the filter. It lets callers use Center() right after the cut, before
    // the piece's first frame.
    if (piece) piece->CalculateCenter();
    pieces.push_back(clone);
  }
  return pieces.size() >= 2;
}

// Takes the effect from the pool named after the template object. Success and failure paths both
// call it while this object's transform is still valid, since the centre is local.
void Cuttable::PlayCutEffect(const Vector3& localCenter) {
  platform::ParticleSystem* effectTemplate = cutEffect.Get();
  if (!effectTemplate) return;
  PoolManager* manager = PoolManager::Instance();
  if (!manager) return;
  platform::GameObject& templateObject = effectTemplate->GetGameObject();
  TemplatePool* pool = manager->GetTemplatePool(templateObject.Name(), {&templateObject});
  platform::GameObject* effect = pool ? pool->Pop(nullptr) : nullptr;
  if (!effect) return;
  auto* particles = effect->GetComponent<platform::ParticleSystem>();
  if (!particles) return;
  // Popped objects are reused, so the component is added only if an earlier use has not done so.
  if (!effect->GetComponent<ParticleSystemAutoDestroy>()) {
    effect->AddComponent<ParticleSystemAutoDestroy>();
  }
  effect->GetTransform().SetPosition(GetTransform().TransformPoint(localCenter));
  particles->Play();
}
