// ColorMapper: gives the colours of a cut face, one per cap point for each half.
//
// The hull calls Map once per capped split; outputs shorter or longer than the point list are
// corrected by the hull (with a logged error), so a mapper never breaks a mesh.
#pragma once

#include <span>
#include <vector>

#include "cutting/slicing/slice_math.h"

namespace Kerfwright {

class ColorMapper {
 public:
  virtual ~ColorMapper() = default;
  virtual void Map(std::span<const Vector3> points, const Vector3& planeNormal,
                   std::vector<Color32>& colorsA, std::vector<Color32>& colorsB) const = 0;
};

// Every cap point gets `fillColor` on both halves.
class SolidColorMapper : public ColorMapper {
 public:
  Color32 fillColor = Color32(0, 255, 255, 255);

  void Map(std::span<const Vector3> points, const Vector3& planeNormal,
           std::vector<Color32>& colorsA, std::vector<Color32>& colorsB) const override;
};

}  // namespace Kerfwright
