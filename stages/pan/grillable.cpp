/*
 * Browns one piece of food by writing a shader value into its renderer's property block. OnCreate
 * decides once whether the material takes that value, and SetGrill and StartGrill do nothing if it
 * does not. StartGrill replaces the running routine, which passes its steps through SetGrill, so a
 * later start resumes from the last power.
 */
#include "stages/pan/grillable.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/math/mathf.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/shader.h"
#include "platform/time/time.h"

int Grillable::GrillPower() {
  static const int id = platform::Shader::PropertyToID("_GrillPower");
  return id;
}

void Grillable::OnCreate() {
  platform::MeshRenderer* renderer = GetComponent<platform::MeshRenderer>();
  _cachedMeshRenderer = renderer;
  const auto material = renderer ? renderer->SharedMaterial() : nullptr;
  _canGrill = material && material->HasProperty(GrillPower());
  if (!_canGrill) return;
  _currentGrillPower = material->GetFloat(GrillPower());
}

void Grillable::SetGrill(float power) {
  if (!_canGrill) return;
  _currentGrillPower = power;
  platform::MeshRenderer* renderer = _cachedMeshRenderer.Get();
  if (!renderer) return;
  // Reading the current block first keeps the other values set on this renderer.
  renderer->GetPropertyBlock(_materialPropertyBlock);
  _materialPropertyBlock.SetFloat(GrillPower(), power);
  renderer->SetPropertyBlock(_materialPropertyBlock);
}

void Grillable::StartGrill(float grillDuration, const platform::AnimationCurve& grillCurve) {
  if (!_canGrill) return;
  _grillRoutine.Stop();
  _grillRoutine = StartRoutine(Grill(grillDuration, grillCurve));
}

void Grillable::StopGrill() { _grillRoutine.Stop(); }

platform::Routine Grillable::Grill(float duration, platform::AnimationCurve curve) {
  const float start = _currentGrillPower;
  // At start 0.25 and duration 8 the run is 6 seconds; from a start of 1 it is 0, and the loop
  // ends before dividing by it.
  const float run = std::max(0.0f, (1.0f - start) * duration);
  // The curve is sampled over the run itself, so food that comes back browns smoothly from
  // where it stopped to 1.
  float elapsed = 0.0f;
  while (true) {
    elapsed += platform::Time::DeltaTime();
    if (!(elapsed < run)) break;
    const float t =
        platform::Mathf::Clamp01(curve.Evaluate(platform::Mathf::Clamp01(elapsed / run)));
    SetGrill(platform::Mathf::Lerp(start, 1.0f, t));
    co_await platform::WaitForNextFrame();
  }
  // A curve that ends at 0.8 leaves a start of 0.5 at 0.9.
  SetGrill(platform::Mathf::Lerp(start, 1.0f, platform::Mathf::Clamp01(curve.Evaluate(1.0f))));
}
