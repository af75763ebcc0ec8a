// IHull: an editable copy of a cuttable's mesh that can be split by a plane into two hulls.
//
// Everything is in the mesh's local space. Side A of a split is the side the plane normal
// points to. Either result may be empty afterwards (IsEmpty), for instance when the plane
// misses the mesh or a half is too thin to keep.
#pragma once

#include <memory>

#include "cutting/slicing/mesh_data.h"
#include "cutting/slicing/slice_math.h"

namespace Kerfwright {

class ColorMapper;
class UvMapper;

// Which hull kind a cuttable builds from its mesh.
enum class HullType { FastHull = 0, LegacyHull = 1, FastHullTest = 2 };

class IHull {
 public:
  virtual ~IHull() = default;

  virtual bool IsEmpty() const = 0;
  // A new mesh of the hull, or none when the hull is not valid.
  virtual std::unique_ptr<MeshData> GetMesh() const = 0;
  // Splits by the plane through `localPointOnPlane` with `localPlaneNormal`. With `fillCut`
  // the opening is capped; the mappers (either may be none) give the cap's colours and
  // tangents/uvs. `center` receives the centre of the cap (zero when there is none).
  virtual void Split(const Vector3& localPointOnPlane, const Vector3& localPlaneNormal,
                     bool fillCut, const UvMapper* uvMapper, const ColorMapper* colorMapper,
                     std::unique_ptr<IHull>& resultA, std::unique_ptr<IHull>& resultB,
                     Vector3& center) = 0;
};

}  // namespace Kerfwright
