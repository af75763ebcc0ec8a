// A fridge container: one template of the fridge grid holding ready ingredients.
//
// At creation (or at the first query, when it was built under an inactive root) it records each
// ingredient's parent and local pose; an ingredient that leaves is re-parented (world pose kept)
// and marked unavailable, and ReturnIngredient puts it back in its recorded place. TotalMass is
// what the container held when it recorded and never changes.
#pragma once

#include <vector>

#include "cutting/cuttable.h"
#include "foundation/util/transform_data.h"
#include "game/model/game_types.h"
#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "stages/fridge/fridge_recipe_stage.h"

class FridgeContainer : public platform::Component {
  PLATFORM_COMPONENT(FridgeContainer)

 public:
  struct CuttableData {
    platform::Handle<Cuttable> ingredient;
    platform::Handle<platform::Transform> initialParent;
    TransformData initialLocalTransformData;
    bool isAvailable = true;
  };

  FridgeContainer() = default;
  // Design data only; the ingredient records are made at creation.
  FridgeContainer(const FridgeContainer& other);

  // Design data, in declaration order.
  FridgeContainerType type = FridgeContainerType::None;
  int sizeByX = 1;
  int sizeByZ = 1;
  ::IngredientType ingredientType = ::IngredientType::None;
  // Euler degrees: bounds of the random turn given to a leaving ingredient.
  platform::Vector3 ingredientTargetRotationOffset;
  std::vector<platform::Handle<Cuttable>> ingredients;

  FridgeContainerType Type() const { return type; }
  ::IngredientType IngredientType() const { return ingredientType; }
  int SizeByX() const { return sizeByX < 1 ? 1 : sizeByX; }
  int SizeByZ() const { return sizeByZ < 1 ? 1 : sizeByZ; }
  float TotalMass() const {
    EnsureRecorded();
    return _totalMass;
  }
  const std::vector<CuttableData>& CuttableDatas() const {
    EnsureRecorded();
    return _cuttableDatas;
  }

  // Sends out the first available ingredient; false (none, zero turn) when all have left.
  bool TrySpawnIngredient(platform::Transform* parent, Cuttable*& ingredient,
                          platform::Vector3& targetRotation);
  void ProcessCuttableSpawn(Cuttable* ingredient, platform::Transform* parent,
                            platform::Vector3& targetRotation);
  // initial + (2r - 1) x offset, one r in [0, 1] for all three axes.
  static platform::Vector3 CalculateVector(const platform::Vector3& initial,
                                           const platform::Vector3& offset);
  void ReturnIngredient(Cuttable* ingredient);
  bool IsParentFor(const Cuttable* ingredient) const;
  const TransformData* GetInitialLocalTransformData(const Cuttable* ingredient) const;

  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  void EnsureRecorded() const;
  CuttableData* Find(const Cuttable* ingredient) const;

  mutable std::vector<CuttableData> _cuttableDatas;
  mutable float _totalMass = 0.0f;
  mutable bool _recorded = false;
};
