// GridGroup: lays its children out on a width x height grid of cells (x across, z down
// from the top), in a random order, at its first frame.
#pragma once

#include <vector>

#include "foundation/util/base_object.h"
#include "platform/math/vector2.h"
#include "platform/scene/handle.h"

class GridGroup : public BaseObject {
  PLATFORM_COMPONENT(GridGroup)

 public:
  platform::Vector2 cellSize;
  platform::Vector2 spacing;
  int widthCellsCount = 0;
  int heightCellsCount = 0;

  void OnFirstFrame() override { CalculateGrid(); }
  void CalculateGrid();
  // Detaches the listed children and re-attaches them in random order.
  void MixAll();

 private:
  std::vector<platform::Handle<platform::Transform>> childs;
};
