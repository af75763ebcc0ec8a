/*
 * Lends out a container's ingredients and takes them back. EnsureRecorded fills the records once,
 * and the lookups go through it, so the home parent and pose are stored before an ingredient is
 * moved. Records are never removed: leaving and returning only flip isAvailable, which keeps
 * pointers into the list valid for the container's life.
 */
#include "stages/fridge/fridge_container.h"

#include "platform/math/random.h"
#include "platform/scene/game_object.h"

FridgeContainer::FridgeContainer(const FridgeContainer& other)
    : platform::Component(other),
      type(other.type),
      sizeByX(other.sizeByX),
      sizeByZ(other.sizeByZ),
      ingredientType(other.ingredientType),
      ingredientTargetRotationOffset(other.ingredientTargetRotationOffset),
      ingredients(other.ingredients) {}

void FridgeContainer::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(ingredients);
}

void FridgeContainer::OnCreate() { EnsureRecorded(); }

// Const because queries such as TotalMass can be the first to trigger it, hence the mutable
// fields. Later calls return at once, so changes to ingredients after the first call are not seen.
void FridgeContainer::EnsureRecorded() const {
  if (_recorded) return;
  _recorded = true;
  _cuttableDatas.clear();
  _totalMass = 0.0f;
  for (const platform::Handle<Cuttable>& handle : ingredients) {
    Cuttable* ingredient = handle.Get();
    // Empty handles get no record and add no mass.
    if (!ingredient) continue;
    platform::Transform& t = ingredient->GetTransform();
    CuttableData data;
    data.ingredient = ingredient;
    data.initialParent = t.Parent();
    data.initialLocalTransformData = {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
    data.isAvailable = true;
    _cuttableDatas.push_back(data);
    _totalMass += ingredient->KitchenScalesMass();
  }
}

FridgeContainer::CuttableData* FridgeContainer::Find(const Cuttable* ingredient) const {
  EnsureRecorded();
  if (!ingredient) return nullptr;
  for (CuttableData& data : _cuttableDatas) {
    if (data.ingredient.Get() == ingredient) return &data;
  }
  return nullptr;
}

bool FridgeContainer::TrySpawnIngredient(platform::Transform* parent, Cuttable*& ingredient,
                                         platform::Vector3& targetRotation) {
  ingredient = nullptr;
  targetRotation = platform::Vector3::Zero;
  EnsureRecorded();
  // Goes in list order, so a returned ingredient goes out again before later ones: with the first
  // two out and the first returned, the next spawn is the first.
  for (CuttableData& data : _cuttableDatas) {
    Cuttable* candidate = data.ingredient.Get();
    if (!data.isAvailable || !candidate) continue;
    ProcessCuttableSpawn(candidate, parent, targetRotation);
    ingredient = candidate;
    return true;
  }
  return false;
}

void FridgeContainer::ProcessCuttableSpawn(Cuttable* ingredient, platform::Transform* parent,
                                           platform::Vector3& targetRotation) {
  targetRotation = platform::Vector3::Zero;
  if (!ingredient) return;
  // Find also makes the records if none exist yet, so it must come before SetParent, or the new
  // parent would be recorded as home.
  if (CuttableData* data = Find(ingredient)) data->isAvailable = false;
  platform::Transform& t = ingredient->GetTransform();
  t.SetParent(parent, true);
  // The angles are read after re-parenting, so the result is in the new parent's space. The turn
  // is only reported to the caller, not applied here.
  targetRotation = CalculateVector(t.LocalEulerAngles(), ingredientTargetRotationOffset);
}

// One r moves all axes together: initial (0, 90, 0), offset (0, 30, 10) and r = 0.75 give a factor
// of 0.5 and the result (0, 105, 5).
platform::Vector3 FridgeContainer::CalculateVector(const platform::Vector3& initial,
                                                   const platform::Vector3& offset) {
  const float r = platform::Random::Value();
  return initial + offset * (2.0f * r - 1.0f);
}

void FridgeContainer::ReturnIngredient(Cuttable* ingredient) {
  CuttableData* data = Find(ingredient);
  if (!data) return;
  data->isAvailable = true;
  platform::Transform& t = ingredient->GetTransform();
  // The parent is restored first because the recorded position, rotation and scale are relative to
  // it.
  t.SetParent(data->initialParent.Get(), false);
  t.SetLocalPosition(data->initialLocalTransformData.position);
  t.SetLocalRotation(data->initialLocalTransformData.rotation);
  t.SetLocalScale(data->initialLocalTransformData.scale);
}

bool FridgeContainer::IsParentFor(const Cuttable* ingredient) const {
  return Find(ingredient) != nullptr;
}

// Null for an ingredient this container never recorded; otherwise the pointer is into the
// container's own records and must not outlive it.
const TransformData* FridgeContainer::GetInitialLocalTransformData(
    const Cuttable* ingredient) const {
  const CuttableData* data = Find(ingredient);
  return data ? &data->initialLocalTransformData : nullptr;
}
