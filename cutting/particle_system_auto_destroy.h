// ParticleSystemAutoDestroy: gives a pooled one-shot effect back once its particles have died.
//
// At its first frame it finds the particle system and the pool marker on its object; every
// frame after, when that particle system is no longer alive, the object goes back to its pool,
// or is destroyed when it came from none.
#pragma once

#include "foundation/pool/template_pool.h"
#include "platform/render/particle_system.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

class ParticleSystemAutoDestroy : public platform::Component {
  PLATFORM_COMPONENT(ParticleSystemAutoDestroy)

 public:
  ParticleSystemAutoDestroy() = default;
  ParticleSystemAutoDestroy(const ParticleSystemAutoDestroy& other) : platform::Component(other) {}

  void OnFirstFrame() override;
  void Tick() override;

 private:
  platform::Handle<platform::ParticleSystem> _particleSystem;
  platform::Handle<TemplatePoolableObject> _poolMarker;
};
