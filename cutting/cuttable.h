// Cuttable: a sliceable ingredient. Its object carries a mesh filter, a mesh collider, a renderer
// and a body; the component holds the ingredient's game data and performs cuts.
//
// Life: registered in CuttablesController at creation; cuttable from the frame after its first
// frame (a piece made this frame refuses a cut); a successful TryCut replaces the object by its
// pieces (clones of it with the new meshes) and destroys it. A failed cut changes nothing.
// Pieces share the mass out by bounds volume, never below minMass, and carry the motion over.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "cutting/cuttable_event.h"
#include "cutting/slicing/hull.h"
#include "foundation/pool/pool.h"
#include "foundation/util/base_object.h"
#include "game/model/game_types.h"
#include "platform/events/event.h"
#include "platform/math/color.h"
#include "platform/math/plane.h"
#include "platform/math/vector3.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/scene/handle.h"

namespace Kerfwright {
class FastHullTest;
class UvMapper;
class ColorMapper;
}  // namespace Kerfwright

class Cuttable : public BaseObject {
  PLATFORM_COMPONENT(Cuttable)

 public:
  // Class-wide: a cuttable was created (pieces too, at the moment they are cloned) / removed.
  static platform::Event<Cuttable*>& OnCreateEvent();
  static platform::Event<Cuttable*>& OnRemoveEvent();

  Cuttable() = default;
  // Design data only; a copy starts every run-time field afresh (no hull, intact, not cuttable).
  Cuttable(const Cuttable& other);
  ~Cuttable() override;

  // Design data.
  ::IngredientType ingredientType = ::IngredientType::None;
  float kitchenScalesMass = 0.0f;
  platform::Vector3 targetLocalScale;
  int generation = 1;
  int generationLimit = 3;
  int maxCuts = 2;
  bool fillCut = true;
  bool sendPreSplitMessage = false;
  bool sendPostSplitMessage = false;
  Kerfwright::HullType internalHullType = Kerfwright::HullType::FastHull;
  // Thinnest piece kept, in world units along the cut normal.
  float minSize = 0.1f;
  float minMass = 1.0f;
  float progressCutGrowCoefficient = 1.0f;
  // The particle system of the cut-effect template; its object's name names the pool. Without
  // one no effect plays.
  platform::Handle<platform::ParticleSystem> cutEffect;
  platform::Color liquidColor{0.0f, 0.0f, 0.0f, 0.0f};
  float liquidTransparency = 0.0f;

  // Splits by a world plane (unit normal n, distance d: n·x + d = 0). `pieces` is cleared and,
  // on success, holds the new pieces in order.
  bool TryCut(const platform::Plane& plane, std::vector<Cuttable*>& pieces);

  ::IngredientType IngredientType() const { return ingredientType; }
  float KitchenScalesMass() const { return kitchenScalesMass; }
  const platform::Vector3& TargetLocalScale() const { return targetLocalScale; }
  int Generation() const { return generation; }
  void SetGeneration(int value) { generation = value < 1 ? 1 : value; }
  int GenerationLimit() const { return generationLimit; }
  void SetGenerationLimit(int value) { generationLimit = value < 1 ? 1 : value; }
  bool IsFirstGeneration() const { return generation == 1; }
  bool IsLastGeneration() const { return generation >= generationLimit; }
  // ceil(GameManager::coeff × maxCuts).
  int MaxCuts() const;
  void SetMaxCuts(int value) { maxCuts = value; }
  bool FillCut() const { return fillCut; }
  bool SendPreSplitMessage() const { return sendPreSplitMessage; }
  void SetSendPreSplitMessage(bool value) { sendPreSplitMessage = value; }
  bool SendPostSplitMessage() const { return sendPostSplitMessage; }
  void SetSendPostSplitMessage(bool value) { sendPostSplitMessage = value; }
  float MinSize() const { return minSize; }
  float MinMass() const { return minMass; }
  float ProgressCutGrowCoefficient() const { return progressCutGrowCoefficient; }
  const platform::Color& LiquidColor() const { return liquidColor; }
  float LiquidTransparency() const { return liquidTransparency; }

  int IngredientID() const { return _ingredientID; }
  void SetIngredientID(int id) { _ingredientID = id; }
  bool CanBeCutted() const { return _canBeCutted; }
  bool IsIntact() const { return _isIntact; }
  platform::Rigidbody* CachedRigidbody() const { return _cachedRigidbody.Get(); }
  platform::Collider* CachedCollider() const { return _cachedCollider.Get(); }
  Kerfwright::IHull* Hull() const { return _hull.get(); }
  // World position of the mesh-bounds centre.
  platform::Vector3 Center() const;
  const platform::Vector3& LocalCenter() const { return _center; }
  void CalculateCenter();
  // Bounds volume of the first mesh below the object, computed once while dirty; 0.2 when it
  // has no mesh.
  float Volume();
  // True: gravity on, not kinematic. False: gravity off, kinematic.
  void SetIsPhysical(bool physical);

  bool IsPart = false;
  bool IsDirty = true;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnRemove() override;

 private:
  struct LocalPlane {
    platform::Vector3 point;
    platform::Vector3 normal;
    // World length of one local unit along the normal (for the sliver threshold).
    float worldPerLocal = 1.0f;
  };

  // False for a degenerate transform (no local plane).
  bool ConvertPlanesToLocalspace(const std::vector<platform::Plane>& planes,
                                 std::vector<LocalPlane>& localPlanes) const;
  void CreateNewHulls(const Kerfwright::UvMapper* uvMapper,
                      const Kerfwright::ColorMapper* colorMapper,
                      const std::vector<LocalPlane>& localPlanes,
                      std::vector<std::unique_ptr<Kerfwright::IHull>>& hulls,
                      platform::Vector3& center);
  bool CreateNewPieces(std::vector<std::unique_ptr<Kerfwright::IHull>>& hulls,
                       const LocalPlane& localPlane, std::vector<platform::GameObject*>& pieces);
  bool CheckMesh(const Kerfwright::IHull& hull, const LocalPlane& localPlane) const;
  void PlayCutEffect(const platform::Vector3& localCenter);
  void BuildHull();

  int _ingredientID = -1;
  bool _canBeCutted = false;
  bool _isIntact = true;
  platform::Handle<platform::Rigidbody> _cachedRigidbody;
  platform::Handle<platform::Collider> _cachedCollider;
  std::unique_ptr<Kerfwright::IHull> _hull;
  platform::Vector3 _center;
  std::optional<float> _currentVolume;
  PoolHandle<Kerfwright::FastHullTest> _cachedPool;
};
