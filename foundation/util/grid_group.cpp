/*
 * Centres a grid on the object's own origin and drops shuffled children into it row by row.
 * CalculateGrid lists the children, MixAll uses up that list while re-parenting them, and the
 * placing loop then walks the new child order.
 */
#include "foundation/util/grid_group.h"

#include "platform/math/random.h"
#include "platform/scene/game_object.h"

using platform::Transform;

void GridGroup::CalculateGrid() {
  // There is one more gap than cells, since the outer edges are spaced too. Three cells of 2 with
  // spacing 1 make 10, so the columns sit at -3, 0 and 3.
  const float totalX = cellSize.x * widthCellsCount + spacing.x * (widthCellsCount + 1);
  const float totalY = cellSize.y * heightCellsCount + spacing.y * (heightCellsCount + 1);
  const platform::Vector2 half(totalX / 2.0f, totalY / 2.0f);

  Transform& own = CachedTransform();
  for (std::size_t i = 0; i < own.ChildCount(); ++i) childs.emplace_back(own.GetChild(i));
  MixAll();

  std::size_t next = 0;
  for (int row = 0; row < heightCellsCount && next < own.ChildCount(); ++row) {
    const float z =
        half.y - spacing.y - cellSize.y / 2.0f - static_cast<float>(row) * (spacing.y + cellSize.y);
    float x = spacing.x + cellSize.x / 2.0f - half.x;
    // The child counter runs on across rows; children beyond the last cell keep their position.
    for (int column = 0; column < widthCellsCount && next < own.ChildCount(); ++column) {
      own.GetChild(next++)->SetLocalPosition({x, 0.0f, z});
      x += spacing.x + cellSize.x;
    }
  }
}

void GridGroup::MixAll() {
  Transform& own = CachedTransform();
  // Detaching every child first means the later attachments alone decide the order. Destroyed
  // children are skipped.
  for (auto& child : childs) {
    if (Transform* t = child.Get()) t->SetParent(nullptr, true);
  }
  while (!childs.empty()) {
    const int index = platform::Random::Range(0, static_cast<int>(childs.size()));
    if (Transform* t = childs[static_cast<std::size_t>(index)].Get()) t->SetParent(&own, true);
    childs.erase(childs.begin() + index);
  }
}
