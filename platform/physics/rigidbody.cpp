/*
 * Holds a rigid body's settings and passes forces, velocities and poses on to a Bullet body that
 * State() builds on first need. Setters store their value and then either update an existing
 * Bullet body or mark it dirty. Anything depending on mass, centre of mass or inertia first calls
 * the world's Prepare, so that changes made since the last step count. Activation puts the body in
 * the world and deactivation takes it out, while the Bullet state lives on until OnRemove.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>

#include "platform/log/log.h"
#include "platform/physics/bullet_state.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"

namespace platform {

using detail::FromBt;
using detail::ToBt;

namespace {
// Bullet scales velocity by (1 - d)^dt per step; this keeps exp(-drag * t).
float ToDamping(float drag) { return 1.0f - std::exp(-drag); }
}  // namespace

Rigidbody::Rigidbody() = default;

// Copies settings only. The Bullet state stays behind, so the copy builds its own on first use and
// starts without the source's velocity or pending pose.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      _mass(other._mass),
      _drag(other._drag),
      _angularDrag(other._angularDrag),
      _useGravity(other._useGravity),
      _isKinematic(other._isKinematic),
      _detection(other._detection) {}

Rigidbody::~Rigidbody() = default;

// Const getters call this too, so merely reading a velocity can create the Bullet body. Settings
// changed before that need no extra work, because they are read here.
detail::BodyState* Rigidbody::State() const {
  if (!_state) {
    auto s = std::make_unique<detail::BodyState>();
    s->motion = std::make_unique<btDefaultMotionState>();
    s->empty = std::make_unique<btEmptyShape>();
    // Bullet treats zero mass as immovable, so a kinematic body gets 0 whatever _mass holds. The
    // empty shape stands in until colliders supply a real one.
    btRigidBody::btRigidBodyConstructionInfo info(_isKinematic ? 0.0f : _mass, s->motion.get(),
                                                  s->empty.get());
    s->body = std::make_unique<btRigidBody>(info);
    s->ref.body = const_cast<Rigidbody*>(this);
    // The pointer stays valid after the move into _state below, since only ownership moves and the
    // heap object keeps its address.
    s->body->setUserPointer(&s->ref);
    // With drag 2 the damping is 1 - exp(-2), about 0.865. Over half a second Bullet then scales
    // velocity by 0.135^0.5, about 0.37, which is exp(-1).
    s->body->setDamping(ToDamping(_drag), ToDamping(_angularDrag));
    // Close to the engine's energy rule for centimetre pieces (their wobble is in rad/s).
    s->body->setSleepingThresholds(0.05f, 1.0f);
    s->body->setFriction(0.6f);
    s->body->setRollingFriction(0.0f);
    s->body->setRestitution(0.0f);
    _state = std::move(s);
    // The transform is read only once the component is created. Body and motion state get the same
    // pose so that they start in agreement.
    if (IsCreated()) {
      const Transform& t = GetTransform();
      _state->body->setWorldTransform(btTransform(ToBt(t.Rotation()), ToBt(t.Position())));
      _state->motion->setWorldTransform(_state->body->getWorldTransform());
    }
  }
  return _state.get();
}

void Rigidbody::SetMass(float mass) {
  // Written as a negated comparison so that NaN is refused along with zero and negative values.
  // The old mass stays in force.
  if (!(mass > 0.0f) || !std::isfinite(mass)) {
    LogError("Rigidbody on '", GetGameObject().Name(), "': mass ", mass, " refused");
    return;
  }
  _mass = mass;
  if (_state) _state->compoundDirty = true;
}

void Rigidbody::SetDrag(float drag) {
  _drag = std::max(drag, 0.0f);
  if (_state) _state->body->setDamping(ToDamping(_drag), ToDamping(_angularDrag));
}

void Rigidbody::SetAngularDrag(float drag) {
  _angularDrag = std::max(drag, 0.0f);
  if (_state) _state->body->setDamping(ToDamping(_drag), ToDamping(_angularDrag));
}

void Rigidbody::SetUseGravity(bool use) {
  _useGravity = use;
  // A sleeping body is not integrated, so without waking it the new setting would show no effect
  // until something else disturbed it.
  if (_state) WakeUp();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (_isKinematic == kinematic) return;
  _isKinematic = kinematic;
  // Inside a world the switch is handed over at once. Outside one a dirty flag is enough, and with
  // no state yet State() reads the new value when it builds.
  if (_state && _state->world) {
    _state->world->OnKinematicChanged(this);
  } else if (_state) {
    _state->compoundDirty = true;
  }
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
  _detection = mode;
  if (_state) _state->compoundDirty = true;
}

Vector3 Rigidbody::Velocity() const { return FromBt(State()->body->getLinearVelocity()); }

void Rigidbody::SetVelocity(const Vector3& velocity) {
  btRigidBody& b = *State()->body;
  b.setLinearVelocity(ToBt(velocity));
  // A zero velocity does not wake a sleeping body, so clearing velocity every frame lets it rest.
  if (velocity.SqrMagnitude() > 0.0f) b.activate(true);
}

Vector3 Rigidbody::AngularVelocity() const { return FromBt(State()->body->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(const Vector3& radiansPerSecond) {
  btRigidBody& b = *State()->body;
  b.setAngularVelocity(ToBt(radiansPerSecond));
  if (radiansPerSecond.SqrMagnitude() > 0.0f) b.activate(true);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
  // Bullet's linear velocity is that of the centre of mass, so the offset must be measured from
  // there and not from the transform's origin.
  const Vector3 com = WorldCenterOfMass();
  return FromBt(State()->body->getVelocityInLocalPoint(ToBt(worldPoint - com)));
}

Vector3 Rigidbody::Position() const {
  // A requested move reads back immediately, before the transform itself has changed.
  if (_state && _state->hasPendingPose) return _state->pendingPosition;
  return GetTransform().Position();
}

Quaternion Rigidbody::Rotation() const {
  if (_state && _state->hasPendingPose) return _state->pendingRotation;
  return GetTransform().Rotation();
}

void Rigidbody::MovePosition(const Vector3& position) {
  detail::BodyState* s = State();
  // The pending pose is always complete. The first move fills the other half from the transform,
  // and a later MoveRotation keeps this position, so both calls combine in either order.
  if (!s->hasPendingPose) s->pendingRotation = GetTransform().Rotation();
  s->pendingPosition = position;
  s->hasPendingPose = true;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
  detail::BodyState* s = State();
  if (!s->hasPendingPose) s->pendingPosition = GetTransform().Position();
  s->pendingRotation = rotation.Normalized();
  s->hasPendingPose = true;
}

Vector3 Rigidbody::CenterOfMass() const {
  detail::BodyState* s = State();
  if (s->world) s->world->Prepare(const_cast<Rigidbody*>(this));
  return s->com;
}

Vector3 Rigidbody::WorldCenterOfMass() const {
  const Vector3 com = CenterOfMass();
  const Transform& t = GetTransform();
  // Scale is not applied to the offset. With com (0,1,0), position (5,0,0) and a 90 degree turn
  // about z, the result is (4,0,0).
  return t.Position() + t.Rotation() * com;
}

Vector3 Rigidbody::InertiaTensor() const {
  detail::BodyState* s = State();
  if (s->world) s->world->Prepare(const_cast<Rigidbody*>(this));
  const btVector3 inv = s->body->getInvInertiaDiagLocal();
  // Bullet stores inverse inertia, where 0 means the axis cannot be turned. Such an axis is
  // reported as 0, not infinity.
  auto invert = [](btScalar v) { return v > 0 ? 1.0f / v : 0.0f; };
  return {invert(inv.x()), invert(inv.y()), invert(inv.z())};
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (_isKinematic) return;
  detail::BodyState* s = State();
  if (s->world) s->world->Prepare(this);
  btRigidBody& b = *s->body;
  switch (mode) {
    case ForceMode::kForce:
      b.applyCentralForce(ToBt(force));
      break;
    case ForceMode::kAcceleration:
      // Multiplying by mass cancels Bullet's later division: an acceleration of 3 on a 2 kg body
      // becomes a force of 6.
      b.applyCentralForce(ToBt(force * _mass));
      break;
    case ForceMode::kImpulse:
      b.applyCentralImpulse(ToBt(force));
      break;
    case ForceMode::kVelocityChange:
      b.setLinearVelocity(b.getLinearVelocity() + ToBt(force));
      break;
  }
  b.activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) {
  AddForce(GetTransform().Rotation() * localForce, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                                   ForceMode mode) {
  if (_isKinematic) return;
  // WorldCenterOfMass also runs Prepare, so this path needs no call of its own before using the
  // body.
  const Vector3 rel = worldPoint - WorldCenterOfMass();
  btRigidBody& b = *State()->body;
  switch (mode) {
    case ForceMode::kForce:
      b.applyForce(ToBt(force), ToBt(rel));
      break;
    case ForceMode::kAcceleration:
      b.applyForce(ToBt(force * _mass), ToBt(rel));
      break;
    case ForceMode::kImpulse:
      b.applyImpulse(ToBt(force), ToBt(rel));
      break;
    case ForceMode::kVelocityChange:
      // The centre of mass gains exactly the requested velocity, but the spin from the offset
      // still depends on the inertia.
      b.applyImpulse(ToBt(force * _mass), ToBt(rel));
      break;
  }
  b.activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (_isKinematic) return;
  detail::BodyState* s = State();
  if (s->world) s->world->Prepare(this);
  btRigidBody& b = *s->body;
  switch (mode) {
    case ForceMode::kForce:
      b.applyTorque(ToBt(torque));
      break;
    case ForceMode::kImpulse:
      b.applyTorqueImpulse(ToBt(torque));
      break;
    case ForceMode::kAcceleration:
    case ForceMode::kVelocityChange: {
      // Scale by the inertia so the change does not depend on it.
      const btVector3 t = b.getInvInertiaTensorWorld().inverse() * ToBt(torque);
      if (mode == ForceMode::kAcceleration) {
        b.applyTorque(t);
      } else {
        b.applyTorqueImpulse(t);
      }
      break;
    }
  }
  b.activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& localTorque, ForceMode mode) {
  // Only the rotation is applied, so the transform's scale does not change the torque's strength.
  AddTorque(GetTransform().Rotation() * localTorque, mode);
}

void Rigidbody::WakeUp() { State()->body->activate(true); }

void Rigidbody::Sleep() {
  btRigidBody& b = *State()->body;
  if (_isKinematic) return;
  // Velocities are cleared first, so the body does not resume its old motion when it wakes.
  b.setLinearVelocity(btVector3(0, 0, 0));
  b.setAngularVelocity(btVector3(0, 0, 0));
  b.setActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::IsSleeping() const {
  return State()->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::OnActivate() {
  if (PhysicsWorld* w = PhysicsWorld::Get()) w->Add(this);
}

void Rigidbody::OnDeactivate() {
  // The state is kept, so velocity and other Bullet settings are still there for a later
  // activation.
  if (_state && _state->world) _state->world->Remove(this);
}

void Rigidbody::OnRemove() {
  // The world must let go of the Bullet body before the reset destroys it, or it would be left
  // with a dangling pointer.
  if (_state && _state->world) _state->world->Remove(this);
  _state.reset();
}

}  // namespace platform
