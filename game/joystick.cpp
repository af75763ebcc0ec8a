/*
 * Turns pointer events on a UI area into a normalised vector and publishes both the vector and the
 * raw positions. A press and a drag both run through Drag, which recomputes _input and moves the
 * knob before it raises anything, so a listener that reads the accessors sees the new vector.
 * OnFirstFrame must have run before that, because it finds the canvas whose scale and camera the
 * conversion uses.
 */
#include "game/joystick.h"

#include <cmath>

#include "platform/log/log.h"

using platform::Vector2;
using platform::Vector3;

Joystick::Joystick(const Joystick& other)
    : platform::Component(other),
      axisOptions(other.axisOptions),
      snapX(other.snapX),
      snapY(other.snapY),
      background(other.background),
      handle(other.handle),
      _handleRange(other._handleRange),
      _deadZone(other._deadZone) {}

// The copied handles still name the source's rectangles; remapping points them at the clone's own,
// so that a clone does not move the source's knob.
void Joystick::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(background);
  map.RemapInPlace(handle);
}

void Joystick::SetHandleRange(float value) { _handleRange = std::fabs(value); }
void Joystick::SetDeadZone(float value) { _deadZone = std::fabs(value); }

// With pointer (160, 100), centre (100, 100), radius (50, 50) and scale 2, the scaled radius is
// 100 pixels and the result is (0.6, 0).
Vector2 Joystick::ComputeInput(Vector2 pointer, Vector2 centre, Vector2 radius, float scaleFactor,
                               AxisOptions axisOptions, float deadZone) {
  const float sx = radius.x * scaleFactor;
  const float sy = radius.y * scaleFactor;
  // Guards the divisions below; one flat side is enough to zero both components.
  if (sx == 0.0f || sy == 0.0f) return Vector2::Zero;
  Vector2 input((pointer.x - centre.x) / sx, (pointer.y - centre.y) / sy);
  // The locked axis is cleared before the length is measured, so movement across it neither passes
  // the dead zone nor shrinks the kept axis. Under Horizontal, (0.6, 3) stays 0.6; clearing
  // afterwards would leave about 0.2.
  if (axisOptions == AxisOptions::Horizontal) input.y = 0.0f;
  if (axisOptions == AxisOptions::Vertical) input.x = 0.0f;
  const float length = input.Magnitude();
  // The dead zone cuts off without rescaling: at 0.2, a length of 0.2 gives zero while 0.21 stays
  // 0.21.
  if (length <= deadZone) return Vector2::Zero;
  if (length > 1.0f) return input / length;
  return input;
}

float Joystick::SnapFloat(float value, AxisOptions snapAxis, AxisOptions axisOptions,
                          Vector2 input) {
  if (value == 0.0f) return 0.0f;
  const float sign = value > 0.0f ? 1.0f : -1.0f;
  if (axisOptions != AxisOptions::Both) return sign;
  // Measured from straight up, the angle decides whether a component is too small to count. Input
  // (0.3, 0.9) lies about 18 degrees from up, so x snaps to 0 and y to 1; (0.6, 0.6) lies at 45
  // degrees and gives 1 for both.
  const float angle = Vector2::Angle(input, Vector2::Up);
  if (snapAxis == AxisOptions::Horizontal) {
    return (angle < 22.5f || angle > 157.5f) ? 0.0f : sign;
  }
  return (angle > 67.5f && angle < 112.5f) ? 0.0f : sign;
}

float Joystick::Horizontal() const {
  return snapX ? SnapFloat(_input.x, AxisOptions::Horizontal, axisOptions, _input) : _input.x;
}

float Joystick::Vertical() const {
  return snapY ? SnapFloat(_input.y, AxisOptions::Vertical, axisOptions, _input) : _input.y;
}

void Joystick::Drag(Vector2 pointer) {
  // The UI root's camera; until the UI root exists, the camera that maps our canvas.
  platform::Canvas* canvas = _canvas.Get();
  _cam = canvas ? canvas->EventCamera() : nullptr;
  platform::RectTransform* area = background.Get();
  Vector2 radius = Vector2::Zero;
  Vector2 centre = Vector2::Zero;
  if (area) {
    centre = platform::RectTransformUtility::WorldToScreenPoint(_cam.Get(),
                                                                area->GetTransform().Position());
    radius = area->Size() / 2.0f;
  }
  const float scale = canvas ? canvas->ScaleFactor() : 0.0f;
  _input = ComputeInput(pointer, centre, radius, scale, axisOptions, _deadZone);
  if (platform::RectTransform* knob = handle.Get()) {
    // Uses the unscaled radius, unlike ComputeInput: input (0.6, 0) with radius 50 and range 1
    // puts the knob at 30. The knob follows the raw vector, while the drag event below carries the
    // snapped one.
    knob->SetAnchoredPosition(Vector2::Scale(_input, radius) * _handleRange);
  }
  const Vector3 position(pointer.x, pointer.y, 0.0f);
  onJoystickPointerDragEvent.Raise(Vector2(Horizontal(), Vertical()));
  onJoystickPointerMoveEvent.Raise(position);
  draggedPositionEvent.Raise(position);
}

void Joystick::OnPointerDown(platform::PointerEventData& data) {
  // Runs first so that the vector is current for the down listeners; draggedPositionEvent
  // therefore fires twice per press with the same position.
  Drag(data.position);
  const Vector3 position(data.position.x, data.position.y, 0.0f);
  onJoystickPointerDownEvent.Raise(position);
  onPointerDownEvent.Raise(position);
  draggedPositionEvent.Raise(position);
}

void Joystick::OnDrag(platform::PointerEventData& data) { Drag(data.position); }

void Joystick::OnPointerUp(platform::PointerEventData& data) {
  // Must come before the reset below, or listeners would receive a zero vector instead of the last
  // one.
  onJoystickPointerUpEvent.Raise(Vector3(Horizontal(), Vertical(), 0.0f));
  _input = Vector2::Zero;
  if (platform::RectTransform* knob = handle.Get()) knob->SetAnchoredPosition(Vector2::Zero);
  onPointerUpEvent.Raise(Vector3(data.position.x, data.position.y, 0.0f));
}

void Joystick::OnFirstFrame() {
  SetHandleRange(_handleRange);
  SetDeadZone(_deadZone);
  _baseRect = GetComponent<platform::RectTransform>();
  _canvas = GetComponentInParent<platform::Canvas>(true);
  if (!_canvas) platform::LogError(NO_CANVAS_ERROR);
  const Vector2 centre(0.5f, 0.5f);
  // A centred pivot makes the area's position its middle, which Drag takes as the zero point of
  // the vector.
  if (platform::RectTransform* area = background.Get()) area->SetPivot(centre);
  if (platform::RectTransform* knob = handle.Get()) {
    // With anchors and pivot centred, anchored position zero is the middle of the knob's parent,
    // so the offsets set in Drag count from there.
    knob->SetAnchorMin(centre);
    knob->SetAnchorMax(centre);
    knob->SetPivot(centre);
    knob->SetAnchoredPosition(Vector2::Zero);
  }
}
