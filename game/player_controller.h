// The input router: hands the cooking screen's touch events to the receivers that the running
// stage has registered.
//
// AddListeners replaces the list of its kind; every stage calls RemoveAllListeners when it
// starts and when it finishes. A dispatch walks a snapshot of the list taken when it began and
// skips receivers that have been destroyed or removed from the list meanwhile, so a receiver may
// change the lists from inside its call. A receiver that is a component is held weakly; any other
// receiver must outlive its registration.
#pragma once

#include <vector>

#include "game/interactable.h"
#include "platform/events/event.h"
#include "platform/math/plane.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

class CameraController;

class PlayerController : public platform::Component,
                         public IInteractObserver,
                         public IJoystickInteractObserver {
  PLATFORM_COMPONENT(PlayerController)

 public:
  PlayerController() = default;
  // Design data only; the receiver lists never copy.
  PlayerController(const PlayerController& other);

  // Design-time events; never raised.
  PointerPositionEvent onPointerDown;
  PointerPositionEvent onPointerDrag;
  PointerPositionEvent onPointerUp;
  // Design reference; not read.
  platform::Handle<CameraController> cameraController;

  // The live receivers, in list order.
  std::vector<IInteractable*> Interactables() const override;
  std::vector<IJoystickInteractable*> JoystickInteractables() const override;

  void AddListeners(const std::vector<IInteractable*>& interactables) override;
  void AddListeners(const std::vector<IJoystickInteractable*>& interactables) override;
  void RemoveListeners(const std::vector<IInteractable*>& interactables) override;
  void RemoveListeners(const std::vector<IJoystickInteractable*>& interactables) override;
  void RemoveAllListeners() override;

  // The routing of each cooking-screen event (also called by the subscriptions).
  void OnPointerDown(const platform::Vector3& position);
  void OnDraggedPosition(const platform::Vector3& position);
  void OnPointerUp(const platform::Vector3& position);
  void OnJoystickDown(const platform::Vector3& position);
  void OnJoystickDrag(const platform::Vector2& joystick);
  void OnJoystickUp(const platform::Vector3& joystick);

  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  template <class T>
  struct Entry {
    T* receiver = nullptr;
    // Set when the receiver is a component: it reads as gone once that is destroyed.
    platform::Handle<platform::Component> component;
    bool isComponent = false;
    bool IsAlive() const { return receiver && (!isComponent || component.IsAlive()); }
  };

  template <class T>
  static Entry<T> MakeEntry(T* receiver);
  template <class T, class F>
  static void Dispatch(const std::vector<Entry<T>>& list, F&& call);

  platform::Plane _interactablePlane{platform::Vector3::Up, 0.0f};
  platform::Vector3 _intersectPosition;
  std::vector<Entry<IInteractable>> _currentInteractables;
  std::vector<Entry<IJoystickInteractable>> _currentJoystickInteractables;
};
