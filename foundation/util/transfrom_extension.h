// Transform helpers: reset the local pose, replace one axis, take and apply snapshots.
//
// A null transform is ignored (snapshots of it are the identity pose).
#pragma once

#include "foundation/util/transform_data.h"
#include "platform/scene/transform.h"

class TransfromExtension {
 public:
  static void ResetTransform(platform::Transform* t);
  static void SetGlobalX(platform::Transform* t, float v);
  static void SetGlobalY(platform::Transform* t, float v);
  static void SetGlobalZ(platform::Transform* t, float v);
  static void SetLocalX(platform::Transform* t, float v);
  static void SetLocalY(platform::Transform* t, float v);
  static void SetLocalZ(platform::Transform* t, float v);
  static void SetLocalScaleX(platform::Transform* t, float v);
  static void SetLocalScaleY(platform::Transform* t, float v);
  static void SetLocalScaleZ(platform::Transform* t, float v);
  static void SetLocalRotationX(platform::Transform* t, float v);
  static void SetLocalRotationY(platform::Transform* t, float v);
  static void SetLocalRotationZ(platform::Transform* t, float v);
  static TransformData GetLocalData(const platform::Transform* t);
  static void SetLocalData(platform::Transform* t, const TransformData& data);
};
