// Grillable: the browning of one ingredient, added by a grill to the food that enters it.
//
// The power (0..1) lives in the renderer's property block as "_GrillPower", so each piece
// browns on its own while sharing its material. A renderer whose shared material has no
// "_GrillPower" is remembered as not grillable: the component stays as that mark and ignores
// every grill call. The grill routine raises the power from where it is to 1 along the curve in
// (1 - power) x duration of scaled game time, its first step in the frame of the start.
#pragma once

#include "cutting/igrillable.h"
#include "platform/math/animation_curve.h"
#include "platform/render/material_property_block.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/routine.h"

namespace platform {
class MeshRenderer;
}

class Grillable : public platform::Component, public IGrillable {
  PLATFORM_COMPONENT(Grillable)

 public:
  static int GrillPower();  // the property id of "_GrillPower"

  Grillable() = default;
  Grillable(const Grillable& other) : platform::Component(other) {}

  float CurrentGrillPower() const override { return _currentGrillPower; }
  bool CanGrill() const { return _canGrill; }
  void SetGrill(float power) override;
  void StartGrill(float grillDuration, const platform::AnimationCurve& grillCurve);
  void StopGrill();
  bool IsGrilling() const { return _grillRoutine.IsRunning(); }

  void OnCreate() override;

 private:
  platform::Routine Grill(float duration, platform::AnimationCurve curve);

  platform::Handle<platform::MeshRenderer> _cachedMeshRenderer;
  platform::MaterialPropertyBlock _materialPropertyBlock;
  float _currentGrillPower = 0.0f;
  bool _canGrill = false;
  platform::RoutineHandle _grillRoutine;
};
