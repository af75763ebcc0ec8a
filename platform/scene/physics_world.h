// The hook through which the frame loop steps the physics world.
//
// The physics layer registers one world with the engine (Engine::SetPhysicsWorld). Each fixed
// step, after every PhysicsTick and every-physics-step stream, the engine calls Step(fixed
// delta); the world integrates and dispatches contact steps (GameObject::DispatchContact /
// DispatchCollision) before it returns.
#pragma once

namespace platform {

class IPhysicsWorld {
 public:
  virtual ~IPhysicsWorld() = default;
  virtual void Step(float fixedDeltaTime) = 0;
};

}  // namespace platform
