// The two kinds of input receiver that a stage registers with the player controller.
//
// Pointer positions are screen pixels with z 0. The joystick vector has components in -1..1;
// JoystickPointerUp carries the vector at release as (x, y, 0).
#pragma once

#include <vector>

#include "platform/events/event.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

// Design-time events of the input path: a 3D position (or joystick vector), or a 2D vector.
using PointerPositionEvent = platform::Event<platform::Vector3>;
using JoystickPositionEvent = platform::Event<platform::Vector3>;
using JoystickDragEvent = platform::Event<platform::Vector2>;

class IInteractable {
 public:
  virtual ~IInteractable() = default;
  virtual void PointerDown(const platform::Vector3& position) = 0;
  virtual void Drag(const platform::Vector3& position) = 0;
  virtual void PointerUp(const platform::Vector3& position) = 0;
};

class IJoystickInteractable {
 public:
  virtual ~IJoystickInteractable() = default;
  virtual void JoystickPointerDown(const platform::Vector3& position) = 0;
  virtual void JoystickDrag(const platform::Vector2& joystick) = 0;
  virtual void JoystickPointerUp(const platform::Vector3& joystick) = 0;
};

class IInteractObserver {
 public:
  virtual ~IInteractObserver() = default;
  virtual std::vector<IInteractable*> Interactables() const = 0;
  virtual void AddListeners(const std::vector<IInteractable*>& interactables) = 0;
  virtual void RemoveListeners(const std::vector<IInteractable*>& interactables) = 0;
  virtual void RemoveAllListeners() = 0;
};

class IJoystickInteractObserver {
 public:
  virtual ~IJoystickInteractObserver() = default;
  virtual std::vector<IJoystickInteractable*> JoystickInteractables() const = 0;
  virtual void AddListeners(const std::vector<IJoystickInteractable*>& interactables) = 0;
  virtual void RemoveListeners(const std::vector<IJoystickInteractable*>& interactables) = 0;
  virtual void RemoveAllListeners() = 0;
};
