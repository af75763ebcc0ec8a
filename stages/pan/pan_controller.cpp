/*
 * Connects a pan rig's animation clips, pointer input and movement to the pan and its strategy. A
 * clip event reaches AnimationEventController, which raises its text; PanController parses that
 * text and, if it is a toss body, passes the ranges to the pan. Input and the stage's start and
 * stop go to _currentStrategy and are dropped while it is null. TranslateTo gathers the points of
 * a path, and the Move routine carries the rig along them.
 */
#include "stages/pan/pan_controller.h"

#include "foundation/util/bezier.h"
#include "game/application_manager.h"
#include "platform/log/log.h"
#include "platform/math/mathf.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"
#include "stages/pan/pan_controller_strategies.h"

// Without an ApplicationManager the request is dropped; none is created for it.
void ApplyTimeScale(const TimeScaleDesc& desc) {
  if (ApplicationManager* app = ApplicationManager::InstanceIfExist()) {
    app->ChangeTimeScale(desc.resultTimeScale, desc.duration, desc.curve, 0, true);
  }
}

// ---- AnimationEventController ----

namespace {

// A missing or non-object range leaves out untouched, so the caller's defaults stand.
void ReadRange(const platform::Json& json, const char* name, MinMaxFloat& out) {
  const auto it = json.find(name);
  if (it == json.end() || !it->is_object()) return;
  platform::ReadField(*it, "min", out.min, 0.0f, "TossEventBody");
  platform::ReadField(*it, "max", out.max, 0.0f, "TossEventBody");
}

}  // namespace

std::optional<AnimationEventController::TossEventBody> AnimationEventController::ParseTossEventBody(
    const std::string& text) {
  // Cheap tests turn away ordinary event text before the parser sees it. The brace must be the
  // very first character, so even a leading space means no toss.
  if (text.empty() || text.size() > 4096 || text.front() != '{') return std::nullopt;
  const std::optional<platform::Json> parsed = platform::TryParseJson(text, "TossEventBody");
  // pushForce is what marks a toss body: {"eventName": "x"} alone yields none, while a missing
  // pushTilt merely keeps its default range.
  if (!parsed || !parsed->is_object() || !parsed->contains("pushForce")) return std::nullopt;
  const platform::Json& json = *parsed;
  TossEventBody body;
  platform::ReadField(json, "eventName", body.eventName, std::string(), "TossEventBody");
  ReadRange(json, "pushForce", body.pushForce);
  ReadRange(json, "pushTilt", body.pushTilt);
  return body;
}

// Writes the keys that ParseTossEventBody reads; renaming one here without the other would lose
// its value or the whole toss.
std::string AnimationEventController::ToText(const TossEventBody& body) {
  platform::Json json = platform::Json::object();
  json["eventName"] = body.eventName;
  json["pushForce"] = {{"min", body.pushForce.min}, {"max", body.pushForce.max}};
  json["pushTilt"] = {{"min", body.pushTilt.min}, {"max", body.pushTilt.max}};
  return platform::ToJsonText(json);
}

void AnimationEventController::CreateTossEventBody() {
  debugTossEventBodyString = ToText(debugTossEventBody);
}

void AnimationEventController::OnAnimationEvent(const platform::AnimationEvent& event) {
  if (event.functionName == FIRE_EVENT) FireEvent(event.stringParameter);
}

// ---- PanController ----

const char* const PanController::PLAY_IDLE = "PlayIdle";
// These strings have to match the parameter names in the animator's controller.
const char* const PanController::PLAY_TOSS = "PlayToss";
const char* const PanController::PLAY_SWIPE_RIGHT = "PlaySwipeRight";
const char* const PanController::PLAY_SWIPE_LEFT = "PlaySwipeLeft";
const char* const PanController::PLAY_ERROR = "PlayError";

// _currentStrategy is left null on purpose: it points to a component of the source's object, and
// OnCreate looks up the copy's own.
PanController::PanController(const PanController& other)
    : platform::Component(other),
      pan(other.pan),
      animator(other.animator),
      animationEventController(other.animationEventController),
      panTransform(other.panTransform),
      quickTimeEvents(other.quickTimeEvents) {}

void PanController::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(pan);
  map.RemapInPlace(animator);
  map.RemapInPlace(animationEventController);
  map.RemapInPlace(panTransform);
  for (auto& t : quickTimeEvents) map.RemapInPlace(t);
}

void PanController::OnCreate() {
  // This overwrites _currentStrategy, so another strategy has to be set after OnCreate has run.
  _currentStrategy = GetComponent<PanControllerStrategy1>();
  if (AnimationEventController* events = animationEventController.Get()) {
    events->AnimationEvent().Add(*this, [this](const std::string& text) {
      if (auto body = AnimationEventController::ParseTossEventBody(text)) {
        Toss(body->pushForce, body->pushTilt);
      }
    });
  }
  StopAnimate();
}

void PanController::SetQuickTimeEvents(const std::vector<QuickTimeEventDesc>& descs) {
  // The cast gives null for no strategy as well as for another kind, and the descs are then
  // ignored.
  auto* first = dynamic_cast<PanControllerStrategy1*>(_currentStrategy);
  if (first) first->SetQuickTimeEvents(quickTimeEvents, descs, &GetTransform());
}

// Null while there is no strategy, so callers must test the result before subscribing.
platform::Event<>* PanController::OnQuickTimeEventsCompleted() {
  return _currentStrategy ? &_currentStrategy->OnQuickTimeEventsCompleted() : nullptr;
}

void PanController::Toss(const MinMaxFloat& pushForce, const MinMaxFloat& pushTilt) {
  ::Pan* p = pan.Get();
  const platform::Transform* t = panTransform.Get();
  // Without a panTransform, world up stands in for the rig's own up direction.
  if (p) p->ApplyForceToObjects(t ? t->Up() : platform::Vector3::Up, pushForce, pushTilt);
}

void PanController::StartInteract() {
  if (_currentStrategy) _currentStrategy->StartInteract();
}

void PanController::StopInteract() {
  if (_currentStrategy) _currentStrategy->StopInteract();
}

void PanController::PointerDown(const platform::Vector3& position) {
  if (_currentStrategy) _currentStrategy->PointerDown(position);
}

void PanController::Drag(const platform::Vector3& position) {
  if (_currentStrategy) _currentStrategy->Drag(position);
}

void PanController::PointerUp(const platform::Vector3& position) {
  if (_currentStrategy) _currentStrategy->PointerUp(position);
}

void PanController::SetAnimation(const char* name, bool isBool, bool value) {
  // Recorded before the animator is checked, so the request shows even on a rig without one:
  // "PlayIdle=true" for a bool, plain "PlayToss" for a trigger.
  _lastAnimation = isBool ? std::string(name) + (value ? "=true" : "=false") : name;
  platform::Animator* a = animator.Get();
  if (!a || !a->Controller()) return;
  if (isBool) {
    a->SetBool(name, value);
  } else {
    a->SetTrigger(name);
  }
}

// Idle lasts until it is switched off and so is a bool; toss, swipes and error are triggers that
// fire once, and their last argument has no effect.
void PanController::PlayIdleAnimation() { SetAnimation(PLAY_IDLE, true, true); }
void PanController::StopAnimate() { SetAnimation(PLAY_IDLE, true, false); }
void PanController::PlayTossAnimation() { SetAnimation(PLAY_TOSS, false, true); }
void PanController::PlaySwipeRightAnimation() { SetAnimation(PLAY_SWIPE_RIGHT, false, true); }
void PanController::PlaySwipeLeftAnimation() { SetAnimation(PLAY_SWIPE_LEFT, false, true); }
void PanController::PlayErrorAnimation() { SetAnimation(PLAY_ERROR, false, true); }

void PanController::TranslateTo(const platform::Transform* toTransform,
                                const TranslateSettings& settings,
                                std::function<void()> onFinishCallback) {
  // A move stopped here never reaches its end, so its callback does not run; only the new move's
  // callback will. A null target also stops the old move, then reports completion without moving
  // the rig.
  _moveRoutine.Stop();
  if (!toTransform) {
    if (onFinishCallback) onFinishCallback();
    return;
  }
  _moveRoutine = StartRoutine(Move({GetTransform().Position(), toTransform->Position()},
                                   toTransform->Rotation(), settings, std::move(onFinishCallback)));
}

void PanController::TranslateTo(const std::vector<const platform::Transform*>& toTransforms,
                                const TranslateSettings& settings,
                                std::function<void()> onFinishCallback) {
  _moveRoutine.Stop();
  // The path starts at the rig's present position and null targets are skipped, so fewer than two
  // points means that no target was usable.
  std::vector<platform::Vector3> points{GetTransform().Position()};
  for (const platform::Transform* t : toTransforms) {
    if (t) points.push_back(t->Position());
  }
  if (points.size() < 2) {
    platform::LogError(GetGameObject().Name(), ": a curved move needs targets");
    if (onFinishCallback) onFinishCallback();
    return;
  }
  const platform::Transform* last = nullptr;
  for (const platform::Transform* t : toTransforms) {
    if (t) last = t;
  }
  // Move draws at most a cubic curve, which takes four points: the start and the first three
  // usable targets.
  if (points.size() > 4) points.resize(4);
  _moveRoutine = StartRoutine(
      Move(std::move(points), last->Rotation(), settings, std::move(onFinishCallback)));
}

// Points, settings and callback are taken by value because the routine outlives the call that
// starts it. It expects two to four points, as both TranslateTo overloads ensure.
platform::Routine PanController::Move(std::vector<platform::Vector3> points,
                                      platform::Quaternion endRotation, TranslateSettings settings,
                                      std::function<void()> onFinishCallback) {
  const platform::Quaternion startRotation = GetTransform().Rotation();
  float elapsed = 0.0f;
  while (true) {
    // At duration 2 and elapsed 0.5, t is 0.25. A duration of 0 or less gives 1 at once, so the
    // rig jumps to the end in the first pass without a division by zero.
    const float t =
        settings.duration > 0.0f ? platform::Mathf::Clamp01(elapsed / settings.duration) : 1.0f;
    const float a = settings.curve.Evaluate(t);
    platform::Vector3 p;
    if (points.size() == 2) {
      p = points[0] + (points[1] - points[0]) * a;
    } else if (points.size() == 3) {
      // The middle points are Bezier control points: they bend the path, but the rig does not in
      // general pass through them.
      p = Bezier::GetPoint(points[0], points[1], points[2], a);
    } else {
      p = Bezier::GetPoint(points[0], points[1], points[2], points[3], a);
    }
    GetTransform().SetPosition(p);
    GetTransform().SetRotation(platform::Quaternion::Lerp(startRotation, endRotation, a));
    // Tested after the pose is set, so the pass with t at exactly 1 is still applied. The rig
    // lands on the last point only if the curve gives 1 there.
    if (t >= 1.0f) break;
    co_await platform::WaitForNextFrame();
    // Time is added after the wait, so the first pass shows the start of the curve.
    elapsed += platform::Time::DeltaTime();
  }
  // Runs after the final pose is in place, so the callback may read it or start another move.
  if (onFinishCallback) onFinishCallback();
}
