/*
 * Turns queued pointer events into a per-frame list of touches. The driver calls only append to
 * the queue; Roll() ages the touches of the last frame, applies the queue in order and carries
 * over what must wait a frame. Reads of touches, buttons and the mouse position first call
 * RollIfNewFrame(), so the first read in a frame rolls and later ones see the same snapshot. All
 * of it shares one unlocked static state, so calls must not overlap across threads.
 */
#include "platform/input/input.h"

#include <algorithm>

#include "platform/events/test_reset.h"
#include "platform/log/log.h"
#include "platform/time/time.h"

namespace platform {

namespace {

enum class EventKind : std::uint8_t { kDown, kMove, kUp, kCancel };

struct PendingEvent {
  EventKind kind;
  int id;
  Vector2 position;
};

struct InputState {
  std::vector<Touch> touches;
  std::vector<PendingEvent> queue;
  Vector2 mousePosition;
  std::int64_t rolledFrame = -1;
  bool touchSupported = true;
};

InputState& State() {
  static InputState state = [] {
    // Registered while the state is first built, so the hook is added once; it calls State() again
    // only when a reset runs, after this initialiser has finished.
    RegisterTestReset([] { Input::Reset(); });
    return InputState();
  }();
  return state;
}

Touch* FindTouch(std::vector<Touch>& touches, int id) {
  for (Touch& t : touches) {
    if (t.fingerId == id) return &t;
  }
  return nullptr;
}

// Ageing comes before the queue, so during the loop a phase of kBegan, kMoved, kEnded or kCanceled
// was set by an event of this same roll.
void Roll() {
  InputState& s = State();
  // Ended touches go; the rest rest until moved.
  std::erase_if(s.touches, [](const Touch& t) {
    return t.phase == TouchPhase::kEnded || t.phase == TouchPhase::kCanceled;
  });
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::kStationary;
    t.deltaPosition = Vector2::Zero;
  }
  std::vector<PendingEvent> deferred;
  std::vector<int> touchedThisRoll;
  for (const PendingEvent& e : s.queue) {
    const bool seen =
        std::find(touchedThisRoll.begin(), touchedThisRoll.end(), e.id) != touchedThisRoll.end();
    Touch* t = FindTouch(s.touches, e.id);
    switch (e.kind) {
      case EventKind::kDown:
        if (t && t->phase != TouchPhase::kEnded && t->phase != TouchPhase::kCanceled) {
          // A second down without an up: treat as a move.
          t->deltaPosition = t->deltaPosition + (e.position - t->position);
          t->position = e.position;
          if (t->phase != TouchPhase::kBegan) t->phase = TouchPhase::kMoved;
          break;
        }
        if (t) {
          // For example, a held pointer with up then down queued ends in this roll; the next roll
          // erases it, then this down adds it afresh.
          deferred.push_back(e);  // ended this frame already: begin again next frame
          break;
        }
        s.touches.push_back(Touch{e.id, e.position, Vector2::Zero, TouchPhase::kBegan});
        touchedThisRoll.push_back(e.id);
        break;
      case EventKind::kMove:
        if (!t || t->phase == TouchPhase::kEnded || t->phase == TouchPhase::kCanceled) {
          // Waits behind a down deferred above, so the order is kept. A move for an unknown
          // pointer is dropped.
          if (t) deferred.push_back(e);
          break;
        }
        // Several moves in one roll add up: 10 to 12 to 15 gives a delta of 5.
        t->deltaPosition = t->deltaPosition + (e.position - t->position);
        t->position = e.position;
        // A touch that began in this roll stays kBegan, or the frame's button-down would be
        // missed.
        if (t->phase != TouchPhase::kBegan) t->phase = TouchPhase::kMoved;
        break;
      case EventKind::kUp:
      case EventKind::kCancel:
        if (!t) break;
        // On the next roll the touch has aged to kStationary and `seen` is false, so the deferred
        // up falls through and ends it.
        if (seen && t->phase == TouchPhase::kBegan) {
          // Down and up before one roll: keep it pressed for this frame.
          t->position = e.position;
          deferred.push_back(e);
          break;
        }
        if (t->phase == TouchPhase::kEnded || t->phase == TouchPhase::kCanceled) break;
        t->deltaPosition = t->deltaPosition + (e.position - t->position);
        t->position = e.position;
        t->phase = e.kind == EventKind::kUp ? TouchPhase::kEnded : TouchPhase::kCanceled;
        break;
    }
  }
  // Deferred events become the head of the queue, ahead of whatever the driver adds before the
  // next roll.
  s.queue = std::move(deferred);
  // A touch ending now is still listed, so its release position is stored and stays after the
  // touch is erased.
  if (const Touch* first = FindTouch(s.touches, 0)) s.mousePosition = first->position;
}

void RollIfNewFrame() {
  InputState& s = State();
  const std::int64_t frame = Time::FrameCount();
  // While the frame count is 0, reads never roll and only Update() makes events visible.
  if (frame != s.rolledFrame && frame > 0) {
    s.rolledFrame = frame;
    Roll();
  }
}

// Points into the touch list, so use the result before anything rolls or resets it.
const Touch* Pointer(int button) {
  RollIfNewFrame();
  return FindTouch(State().touches, button);
}

}  // namespace

int Input::TouchCount() {
  RollIfNewFrame();
  return static_cast<int>(State().touches.size());
}

Touch Input::GetTouch(int index) {
  RollIfNewFrame();
  const auto& touches = State().touches;
  if (index < 0 || index >= static_cast<int>(touches.size())) {
    LogError("Input::GetTouch: index ", index, " out of range (", touches.size(), " touches)");
    return Touch{};
  }
  return touches[static_cast<std::size_t>(index)];
}

bool Input::TouchSupported() { return State().touchSupported; }
void Input::SetTouchSupported(bool supported) { State().touchSupported = supported; }

Vector2 Input::MousePosition() {
  RollIfNewFrame();
  return State().mousePosition;
}

bool Input::GetMouseButton(int button) {
  const Touch* t = Pointer(button);
  return t && t->phase != TouchPhase::kEnded && t->phase != TouchPhase::kCanceled;
}

bool Input::GetMouseButtonDown(int button) {
  const Touch* t = Pointer(button);
  return t && t->phase == TouchPhase::kBegan;
}

bool Input::GetMouseButtonUp(int button) {
  const Touch* t = Pointer(button);
  return t && (t->phase == TouchPhase::kEnded || t->phase == TouchPhase::kCanceled);
}

void Input::PointerDown(int id, Vector2 position) {
  State().queue.push_back({EventKind::kDown, id, position});
}
void Input::PointerMove(int id, Vector2 position) {
  State().queue.push_back({EventKind::kMove, id, position});
}
void Input::PointerUp(int id, Vector2 position) {
  State().queue.push_back({EventKind::kUp, id, position});
}
void Input::CancelAll() {
  InputState& s = State();
  for (const Touch& t : s.touches) s.queue.push_back({EventKind::kCancel, t.fingerId, t.position});
}

void Input::Update() {
  // Marks the current frame as rolled, so a read later in it does not roll again and age a fresh
  // kBegan to kStationary.
  State().rolledFrame = Time::FrameCount();
  Roll();
}

void Input::Reset() {
  InputState& s = State();
  s.touches.clear();
  s.queue.clear();
  s.mousePosition = Vector2::Zero;
  s.rolledFrame = -1;
  s.touchSupported = true;
}

}  // namespace platform
