/*
 * Moves a scene object to a finish position over many frames. SetCameras has to come before
 * SetTargetTransform, which returns without a change unless both cameras are there to project the
 * target from the UI view into the game view. Collect then registers a per-frame step that keeps
 * its state in a shared Flight; _frames holds that registration, so disposing it is what stops a
 * flight.
 */
#include "ui/ingame_to_ui_collectable.h"

#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/timers.h"
#include "platform/time/time.h"

struct IngameToUICollectable::Flight {
  float delay = 0.0f;
  float duration = 1.0f;
  float speed = 0.0f;
  float damping = 0.0f;
  float waited = 0.0f;
  float t = 0.0f;
  platform::Vector3 startScale;
  bool started = false;
  std::function<void()> done;
};

IngameToUICollectable::IngameToUICollectable(ObjectDesc desc, platform::Transform* objectTransform)
    : _desc(std::move(desc)), _object(objectTransform) {}

IngameToUICollectable::~IngameToUICollectable() { _frames.Dispose(); }

void IngameToUICollectable::SetCameras(platform::Camera* gameCamera, platform::Camera* uiCamera) {
  _gameCamera = gameCamera;
  _uiCamera = uiCamera;
}

void IngameToUICollectable::SetTargetTransform(platform::Transform* finishTransform) {
  platform::Camera* game = _gameCamera.Get();
  platform::Camera* ui = _uiCamera.Get();
  if (!finishTransform || !game || !ui) return;
  const platform::Vector3 viewport = ui->WorldToViewportPoint(finishTransform->Position());
  const platform::Vector3 p = game->ViewportToWorldPoint(viewport);
  const platform::Vector3 eye = game->GetTransform().Position();
  const platform::Vector3 dir = (p - eye).Normalized();
  const float d = (p - eye).Magnitude();
  _finishPosition = _finishPosition - dir * (d - _desc.distanceToCamera);
}

void IngameToUICollectable::Collect(std::function<void()> onFinishCallback) {
  _frames.Dispose();
  auto flight = std::make_shared<Flight>();
  flight->delay = _desc.collectDelay.Random();
  flight->done = std::move(onFinishCallback);
  _flight = flight;
  auto step = [this, flight] {
    platform::Transform* object = _object.Get();
    if (!object) {
      _frames.Dispose();
      return;
    }
    const float delta = platform::Time::DeltaTime();
    if (!flight->started) {
      flight->waited += delta;
      if (flight->waited < flight->delay) return;
      // The frame that ends the wait only draws the random values and records the scale; movement
      // begins on the next one.
      flight->started = true;
      flight->duration = _desc.collectDuration.Random();
      flight->speed = _desc.velocity.Random();
      flight->damping = _desc.velocityDamping.Random();
      flight->startScale = object->LocalScale();
      return;
    }
    flight->t += delta;
    // Written as a negation so that a zero, negative or NaN duration ends the flight on its first
    // moving frame and skips the division.
    const bool last = !(flight->duration > 0.0f) || flight->t >= flight->duration;
    const float u = last ? 1.0f : flight->t / flight->duration;
    // With speed 2, damping 4 and a delta of 0.05 the factor is 0.2, so the speed drops to 1.6 and
    // this frame's drift is 0.08.
    flight->speed = platform::Mathf::Lerp(flight->speed, 0.0f, delta * flight->damping);
    platform::Vector3 position = object->Position() + object->Up() * (flight->speed * delta);
    // The blend starts from the current position, not the launch point, so the pull adds up from
    // frame to frame.
    position =
        platform::Vector3::Lerp(position, _finishPosition, _desc.collectVelocityCurve.Evaluate(u));
    object->SetPosition(position);
    object->SetLocalScale(platform::Vector3::Lerp(flight->startScale, platform::Vector3::Zero,
                                                  _desc.scaleCurve.Evaluate(u)));
    if (last) {
      // The registration goes first so that the callback can call Collect again without its new
      // flight being cancelled here.
      _frames.Dispose();
      if (auto done = std::move(flight->done)) done();
    }
  };
  _frames = platform::Timers::EveryFrame(nullptr, std::move(step));
}
