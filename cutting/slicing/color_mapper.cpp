/*
 * Sizes both colour lists to the cap's point count, whatever they held before; the plane normal
 * plays no part.
 */
#include "cutting/slicing/color_mapper.h"

namespace Kerfwright {

void SolidColorMapper::Map(std::span<const Vector3> points, const Vector3& /*planeNormal*/,
                           std::vector<Color32>& colorsA, std::vector<Color32>& colorsB) const {
  colorsA.assign(points.size(), fillColor);
  colorsB = colorsA;
}

}  // namespace Kerfwright
