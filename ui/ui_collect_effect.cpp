/*
 * Splits a value over a number of flying coins and pays it into a counter as they land. Collect
 * spawns the first coin at once and the others on timers; each coin then runs its own Move
 * routine, which ends in Arrive. The coins of one call share a Run, held by shared_ptr because
 * timers and routines outlast Collect, so overlapping calls keep separate totals.
 */
#include "ui/ui_collect_effect.h"

#include <cmath>

#include "platform/math/mathf.h"
#include "platform/math/random.h"
#include "platform/scene/timers.h"
#include "platform/time/time.h"
#include "platform/ui/image.h"
#include "ui/ui_value_counter.h"

// One Collect call: the shares handed out so far.
struct UICollectEffect::Run {
  int count = 0;
  // Counts arrivals, not spawns: random delays and durations let a later coin land first.
  int index = 0;
  int remaining = 0;
  float share = 0.0f;
  std::function<void()> onFinish;
};

void UICollectEffect::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(counter);
  map.RemapInPlace(objectsTemplate);
}

void UICollectEffect::Play() { Collect(count, 56, GetTransform().Position(), nullptr); }

void UICollectEffect::Collect(int coins, int resultValue, const platform::Vector3& position,
                              std::function<void()> onFinisCallback) {
  if (coins <= 0) {
    if (onFinisCallback) onFinisCallback();
    return;
  }
  platform::Vector3 start = position;
  start.z = GetTransform().Position().z;
  auto run = std::make_shared<Run>();
  run->count = coins;
  run->remaining = resultValue;
  run->share = static_cast<float>(resultValue) / static_cast<float>(coins);
  run->onFinish = std::move(onFinisCallback);
  float at = 0.0f;
  for (int k = 0; k < coins; ++k) {
    if (k == 0) {
      Spawn(run, start);
      continue;
    }
    // The delays add up, so coins leave one after another: with the default 0.02 to 0.05 s, the
    // third coin starts 0.04 to 0.10 s after the first.
    at += createNewGemDelay.Random();
    Track(platform::Timers::Once(this, at, [this, run, start] { Spawn(run, start); }));
  }
}

void UICollectEffect::Spawn(const std::shared_ptr<Run>& run, platform::Vector3 position) {
  platform::GameObject* coin = objectsTemplate
                                   ? platform::Instantiate(*objectsTemplate, &GetTransform())
                                   : platform::GameObject::Create("coin", &GetTransform());
  if (!coin) coin = platform::GameObject::Create("coin", &GetTransform());
  coin->GetTransform().SetLocalScale(platform::Vector3(1.0f, 1.0f, 1.0f));
  const platform::Vector3 d = platform::Vector3(platform::Random::Range(-1.0f, 1.0f),
                                                platform::Random::Range(-1.0f, 1.0f), 0.0f)
                                  .Normalized();
  coin->GetTransform().SetPosition(position + d * 0.1f);
  StartRoutine(Move(run, platform::Handle<platform::GameObject>(coin), d));
}

platform::Routine UICollectEffect::Move(std::shared_ptr<Run> run,
                                        platform::Handle<platform::GameObject> coin,
                                        platform::Vector3 direction) {
  co_await platform::WaitForSeconds(collectDelay.Random());
  const float duration = collectDuration.Random();
  float speed = velocity.Random();
  const float damping = velocityDamping.Random();
  float t = 0.0f;
  // A coin destroyed in flight ends the loop but still reaches Arrive; otherwise the run would
  // never reach its count and the callback would not run.
  while (coin) {
    const float dt = platform::Time::DeltaTime();
    t += dt;
    // Flight stops at 65% of the duration, so a drawn duration of 1 s lasts at most about 0.65 s
    // and the curve is only read below 0.65.
    if (t >= 0.65f * duration) break;
    // The target is read again every frame, so the coin follows a moving counter image; without
    // one it flies to this object.
    platform::Vector3 target = GetTransform().Position();
    UIValueCounter* c = counter.Get();
    if (c && c->ValueImage()) target = c->ValueImage()->GetTransform().Position();
    target.z = GetTransform().Position().z;
    speed = platform::Mathf::Lerp(speed, 0.0f, dt * damping);
    platform::Transform& tr = coin->GetTransform();
    platform::Vector3 p = tr.Position() + direction * (speed * dt);
    p = platform::Vector3::Lerp(p, target, collectVelocityCurve.Evaluate(t / duration));
    tr.SetPosition(p);
    if ((target - p).Magnitude() < 0.05f) break;
    co_await platform::WaitForNextFrame();
  }
  if (coin) coin->SetActive(false);
  Arrive(*run, coin.Get());
}

// Each arrival pays the rounded-down share and the last also pays what is left. For 56 over 10
// coins the share is 5.6: nine coins add 5, the last adds 5 + 6 = 11, and 45 + 11 = 56.
void UICollectEffect::Arrive(Run& run, platform::GameObject* coin) {
  run.index += 1;
  int amount = static_cast<int>(std::floor(run.share));
  run.remaining -= amount;
  const bool last = run.index == run.count;
  if (last) amount += run.remaining;
  UIValueCounter* c = counter.Get();
  if (c) c->AddValue(amount);
  if (last) {
    if (c) c->PlayCollectAnimation();
    if (run.onFinish) run.onFinish();
  }
  platform::Destroy(coin);
}
