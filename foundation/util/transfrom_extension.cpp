/*
 * Reads and writes a transform one axis at a time or as a whole local pose. The single-axis
 * setters go through SetAxis, which receives a matching getter and setter that choose between
 * world position, local position, local scale and local Euler angles. The snapshot pair works on
 * local values throughout.
 */
#include "foundation/util/transfrom_extension.h"

using platform::Transform;
using platform::Vector3;

namespace {
// Reads the whole vector, replaces component axis (0 for x, 1 for y, 2 for z) and writes it back,
// so the other two keep the values just read. Get and Set must address the same quantity: pairing
// World with SetLocal would store world coordinates as local ones.
template <class Get, class Set>
void SetAxis(Transform* t, int axis, float v, Get get, Set set) {
  if (!t) return;
  Vector3 value = get(*t);
  value[axis] = v;
  set(*t, value);
}
Vector3 World(const Transform& t) { return t.Position(); }
void SetWorld(Transform& t, const Vector3& v) { t.SetPosition(v); }
Vector3 Local(const Transform& t) { return t.LocalPosition(); }
void SetLocal(Transform& t, const Vector3& v) { t.SetLocalPosition(v); }
Vector3 Scale(const Transform& t) { return t.LocalScale(); }
void SetScale(Transform& t, const Vector3& v) { t.SetLocalScale(v); }
Vector3 Euler(const Transform& t) { return t.LocalEulerAngles(); }
void SetEuler(Transform& t, const Vector3& v) { t.SetLocalEulerAngles(v); }
}  // namespace

void TransfromExtension::ResetTransform(Transform* t) {
  if (t) t->ResetLocal();
}
// Under a rotated parent, changing one world axis can change several local coordinates.
void TransfromExtension::SetGlobalX(Transform* t, float v) { SetAxis(t, 0, v, World, SetWorld); }
void TransfromExtension::SetGlobalY(Transform* t, float v) { SetAxis(t, 1, v, World, SetWorld); }
void TransfromExtension::SetGlobalZ(Transform* t, float v) { SetAxis(t, 2, v, World, SetWorld); }
void TransfromExtension::SetLocalX(Transform* t, float v) { SetAxis(t, 0, v, Local, SetLocal); }
void TransfromExtension::SetLocalY(Transform* t, float v) { SetAxis(t, 1, v, Local, SetLocal); }
void TransfromExtension::SetLocalZ(Transform* t, float v) { SetAxis(t, 2, v, Local, SetLocal); }
void TransfromExtension::SetLocalScaleX(Transform* t, float v) {
  SetAxis(t, 0, v, Scale, SetScale);
}
void TransfromExtension::SetLocalScaleY(Transform* t, float v) {
  SetAxis(t, 1, v, Scale, SetScale);
}
void TransfromExtension::SetLocalScaleZ(Transform* t, float v) {
  SetAxis(t, 2, v, Scale, SetScale);
}
// The angle is relative to the parent. Going through Euler angles lets one axis be replaced, which
// a quaternion component would not allow.
void TransfromExtension::SetLocalRotationX(Transform* t, float v) {
  SetAxis(t, 0, v, Euler, SetEuler);
}
void TransfromExtension::SetLocalRotationY(Transform* t, float v) {
  SetAxis(t, 1, v, Euler, SetEuler);
}
void TransfromExtension::SetLocalRotationZ(Transform* t, float v) {
  SetAxis(t, 2, v, Euler, SetEuler);
}

TransformData TransfromExtension::GetLocalData(const Transform* t) {
  TransformData data;
  if (!t) return data;
  data.position = t->LocalPosition();
  data.rotation = t->LocalRotation();
  data.scale = t->LocalScale();
  return data;
}

// The pose is relative to the parent, so applying a snapshot under a different parent can give a
// different world pose.
void TransfromExtension::SetLocalData(Transform* t, const TransformData& data) {
  if (!t) return;
  t->SetLocalPosition(data.position);
  t->SetLocalRotation(data.rotation);
  t->SetLocalScale(data.scale);
}
