/*
 * Routes pointer and joystick events to two separate receiver lists. OnCreate subscribes one
 * handler per screen event, and each handler passes its list and a small lambda to Dispatch, which
 * makes the calls. AddListeners wraps every receiver in an Entry through MakeEntry, so that later
 * code can tell a destroyed component from a live one. The lists are changed by the running stage,
 * possibly in the middle of a dispatch.
 */
#include "game/player_controller.h"

#include <algorithm>

#include "game/camera_controller.h"
#include "game/game_screen_events.h"

// The design events and both receiver lists start out empty in the copy, so it routes nothing
// until AddListeners is called on it.
PlayerController::PlayerController(const PlayerController& other)
    : platform::Component(other), cameraController(other.cameraController) {}

template <class T>
PlayerController::Entry<T> PlayerController::MakeEntry(T* receiver) {
  Entry<T> entry;
  entry.receiver = receiver;
  // Casts sideways from the interface to the component base. A null result means a plain object:
  // isComponent stays false and IsAlive then looks only at the pointer.
  if (auto* component = dynamic_cast<platform::Component*>(receiver)) {
    entry.component = component;
    entry.isComponent = true;
  }
  return entry;
}

template <class T, class F>
void PlayerController::Dispatch(const std::vector<Entry<T>>& list, F&& call) {
  // A receiver may change the list (a stage finishing inside its call): walk a snapshot and
  // call only receivers that are still registered and alive.
  const std::vector<Entry<T>> snapshot = list;
  for (const Entry<T>& entry : snapshot) {
    if (!entry.IsAlive()) continue;
    // Searches the live list again before each call, because an earlier receiver may have changed
    // it. With a, b and c registered, if a's call clears the list, b and c are skipped. A receiver
    // added during the walk waits for the next event.
    const bool stillListed = std::any_of(
        list.begin(), list.end(), [&](const Entry<T>& e) { return e.receiver == entry.receiver; });
    if (stillListed) call(entry.receiver);
  }
}

namespace {

// Entry is private to PlayerController and cannot be named here, so the element type E is deduced
// from the list and callers name only T.
template <class T, class E>
std::vector<T*> LiveReceivers(const std::vector<E>& list) {
  std::vector<T*> out;
  for (const E& e : list) {
    // Entries of destroyed receivers are left out of the result but stay in the list itself.
    if (e.IsAlive()) out.push_back(e.receiver);
  }
  return out;
}

template <class E, class T>
void RemoveReceivers(std::vector<E>& list, const std::vector<T*>& receivers) {
  for (T* r : receivers) {
    if (!r) continue;
    // Compares pointers without following them, so a receiver that is already destroyed can still
    // be removed. Each given pointer erases one entry at most, and one that is not listed is
    // ignored.
    auto it = std::find_if(list.begin(), list.end(), [r](const E& e) { return e.receiver == r; });
    if (it != list.end()) list.erase(it);
  }
}

}  // namespace

std::vector<IInteractable*> PlayerController::Interactables() const {
  return LiveReceivers<IInteractable>(_currentInteractables);
}

std::vector<IJoystickInteractable*> PlayerController::JoystickInteractables() const {
  return LiveReceivers<IJoystickInteractable>(_currentJoystickInteractables);
}

void PlayerController::AddListeners(const std::vector<IInteractable*>& interactables) {
  _currentInteractables.clear();
  // Nulls are dropped and duplicates are kept: a receiver given twice is called twice for each
  // event.
  for (IInteractable* r : interactables) {
    if (r) _currentInteractables.push_back(MakeEntry(r));
  }
}

void PlayerController::AddListeners(const std::vector<IJoystickInteractable*>& interactables) {
  _currentJoystickInteractables.clear();
  for (IJoystickInteractable* r : interactables) {
    if (r) _currentJoystickInteractables.push_back(MakeEntry(r));
  }
}

void PlayerController::RemoveListeners(const std::vector<IInteractable*>& interactables) {
  RemoveReceivers(_currentInteractables, interactables);
}

void PlayerController::RemoveListeners(const std::vector<IJoystickInteractable*>& interactables) {
  RemoveReceivers(_currentJoystickInteractables, interactables);
}

// When a receiver calls this during a dispatch, the receivers after it get no call unless they are
// registered again before their turn.
void PlayerController::RemoveAllListeners() {
  _currentInteractables.clear();
  _currentJoystickInteractables.clear();
}

void PlayerController::OnPointerDown(const platform::Vector3& position) {
  Dispatch(_currentInteractables, [&](IInteractable* r) { r->PointerDown(position); });
}

void PlayerController::OnDraggedPosition(const platform::Vector3& position) {
  Dispatch(_currentInteractables, [&](IInteractable* r) { r->Drag(position); });
}

void PlayerController::OnPointerUp(const platform::Vector3& position) {
  Dispatch(_currentInteractables, [&](IInteractable* r) { r->PointerUp(position); });
}

void PlayerController::OnJoystickDown(const platform::Vector3& position) {
  Dispatch(_currentJoystickInteractables,
           [&](IJoystickInteractable* r) { r->JoystickPointerDown(position); });
}

void PlayerController::OnJoystickDrag(const platform::Vector2& joystick) {
  Dispatch(_currentJoystickInteractables,
           [&](IJoystickInteractable* r) { r->JoystickDrag(joystick); });
}

void PlayerController::OnJoystickUp(const platform::Vector3& joystick) {
  Dispatch(_currentJoystickInteractables,
           [&](IJoystickInteractable* r) { r->JoystickPointerUp(joystick); });
}

void PlayerController::OnCreate() {
  // Tracked: the six subscriptions end when the controller is removed.
  GameScreenEvents::OnPointerDownEvent().Subscribe(
      *this, [this](const platform::Vector3& p) { OnPointerDown(p); });
  GameScreenEvents::OnDraggedPositionEvent().Subscribe(
      *this, [this](const platform::Vector3& p) { OnDraggedPosition(p); });
  GameScreenEvents::OnPointerUpEvent().Subscribe(
      *this, [this](const platform::Vector3& p) { OnPointerUp(p); });
  GameScreenEvents::OnJoystickDownEvent().Subscribe(
      *this, [this](const platform::Vector3& p) { OnJoystickDown(p); });
  GameScreenEvents::OnJoystickUpEvent().Subscribe(
      *this, [this](const platform::Vector3& v) { OnJoystickUp(v); });
  GameScreenEvents::OnJoystickDragEvent().Subscribe(
      *this, [this](const platform::Vector2& v) { OnJoystickDrag(v); });
}

// The camera handle is the one reference to remap, since a copy begins with no receivers.
void PlayerController::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(cameraController);
}
