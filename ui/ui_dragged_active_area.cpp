/*
 * Turns pointer callbacks into events carrying a screen position, and a finished drag into one of
 * four directions.
 */
#include "ui/ui_dragged_active_area.h"

#include <cmath>

namespace {
platform::Vector3 ToScreen3(platform::Vector2 p) { return platform::Vector3(p.x, p.y, 0.0f); }
}  // namespace

// Ties go to the vertical axis: (5, 5) gives Up, and a zero vector gives Down.
Direction UIDraggedActiveArea::GetDragDirection(platform::Vector2 v) {
  if (std::fabs(v.x) > std::fabs(v.y)) return v.x > 0.0f ? Direction::Right : Direction::Left;
  return v.y > 0.0f ? Direction::Up : Direction::Down;
}

void UIDraggedActiveArea::OnPointerDown(platform::PointerEventData& data) {
  onPointerDownEvent.Raise(ToScreen3(data.position));
  // A press also counts as a dragged position, so followers get a point before any movement.
  draggedPositionEvent.Raise(ToScreen3(data.position));
}

void UIDraggedActiveArea::OnPointerUp(platform::PointerEventData& data) {
  onPointerUpEvent.Raise(ToScreen3(data.position));
}

void UIDraggedActiveArea::OnDrag(platform::PointerEventData& data) {
  draggedPositionEvent.Raise(ToScreen3(data.position));
}

void UIDraggedActiveArea::OnEndDrag(platform::PointerEventData& data) {
  // Measured from the press point, so only the net movement counts, not the path.
  const platform::Vector2 delta = data.position - data.pressPosition;
  draggedDirectionEvent.Raise(GetDragDirection(delta.Normalized()));
}
