/*
 * Computes world poses by recursing through the parents and changes the hierarchy by moving owning
 * pointers between child lists. Only local position, rotation and scale are stored, so a world
 * getter costs one step per ancestor, and a world setter first converts its value into the
 * parent's space. Sibling order is list order, in the parent's _children or, for a root, in its
 * scene's list. SetParent ties both halves together: it reads the world pose, moves the object,
 * restores the pose if asked and then has the active state updated.
 */
#include "platform/scene/transform.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace platform {

namespace {
// A zero scale axis yields 0 instead of infinity, so dividing {4, 5, 6} by {2, 0, 1} gives {2, 0,
// 6}.
float SafeInverse(float v) { return v != 0.0f ? 1.0f / v : 0.0f; }
Vector3 Divide(const Vector3& a, const Vector3& b) {
  return {a.x * SafeInverse(b.x), a.y * SafeInverse(b.y), a.z * SafeInverse(b.z)};
}
}  // namespace

Transform::Transform(GameObject* owner) : _owner(owner) {}
// Defined here because destroying _children deletes GameObjects, a type transform.h only forward
// declares.
Transform::~Transform() = default;

bool Transform::IsDestroyed() const { return _owner->IsDestroyed(); }
const ObjectId& Transform::Id() const { return _owner->Id(); }

Vector3 Transform::LocalEulerAngles() const { return _localRotation.EulerAngles(); }
void Transform::SetLocalEulerAngles(const Vector3& degrees) {
  _localRotation = Quaternion::Euler(degrees);
}

Vector3 Transform::Position() const {
  return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(const Vector3& p) {
  _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
}

Quaternion Transform::Rotation() const {
  return _parent ? _parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(const Quaternion& r) {
  // Solves world = parent * local for local, hence the parent's inverse on the left; quaternion
  // products don't commute.
  _localRotation = _parent ? Quaternion::Inverse(_parent->Rotation()) * r : r;
}

Vector3 Transform::EulerAngles() const { return Rotation().EulerAngles(); }
void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
  SetPosition(p);
  SetRotation(r);
}

Vector3 Transform::LossyScale() const {
  return _parent ? Vector3::Scale(_parent->LossyScale(), _localScale) : _localScale;
}

Vector3 Transform::Right() const { return Rotation() * Vector3::Right; }
Vector3 Transform::Up() const { return Rotation() * Vector3::Up; }
Vector3 Transform::Forward() const { return Rotation() * Vector3::Forward; }

Vector3 Transform::TransformPoint(const Vector3& local) const {
  // Scale first, then rotation, then offset; the result is in the parent's space and the recursion
  // carries it up to the root.
  Vector3 p = _localPosition + _localRotation * Vector3::Scale(_localScale, local);
  return _parent ? _parent->TransformPoint(p) : p;
}

Vector3 Transform::TransformVector(const Vector3& local) const {
  Vector3 v = _localRotation * Vector3::Scale(_localScale, local);
  return _parent ? _parent->TransformVector(v) : v;
}

Vector3 Transform::TransformDirection(const Vector3& local) const { return Rotation() * local; }

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  // Undoes the outermost ancestor first, then this level in the reverse order of TransformPoint:
  // offset, rotation, scale.
  Vector3 p = _parent ? _parent->InverseTransformPoint(world) : world;
  return Divide(Quaternion::Inverse(_localRotation) * (p - _localPosition), _localScale);
}

Vector3 Transform::InverseTransformVector(const Vector3& world) const {
  Vector3 v = _parent ? _parent->InverseTransformVector(world) : world;
  return Divide(Quaternion::Inverse(_localRotation) * v, _localScale);
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
  return Quaternion::Inverse(Rotation()) * world;
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
  Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
  return _parent ? _parent->LocalToWorldMatrix() * local : local;
}

Matrix4x4 Transform::WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

void Transform::LookAt(const Vector3& target, const Vector3& up) {
  Vector3 forward = target - Position();
  // A target at (nearly) the same position gives no direction, so the rotation stays as it is.
  if (Vector3::Dot(forward, forward) < Vector3::kEqualSqrDistance) return;
  SetRotation(Quaternion::LookRotation(forward, up));
}

void Transform::ResetLocal() {
  _localPosition = Vector3::Zero;
  _localRotation = Quaternion::Identity;
  _localScale = Vector3::One;
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->_parent) t = t->_parent;
  return *t;
}

Transform* Transform::GetChild(std::size_t index) const {
  if (index >= _children.size()) {
    LogError("Transform::GetChild: index ", index, " out of range (", _children.size(),
             " children) on '", _owner->Name(), "'");
    return nullptr;
  }
  return &_children[index]->_transform;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty() && t) {
    std::size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (const auto& child : t->_children) {
      // Destroyed children can still be in the list; skipping them lets a live sibling of the same
      // name be found.
      if (!child->IsDestroyed() && child->Name() == name) {
        next = &child->_transform;
        break;
      }
    }
    t = next;
  }
  // t is still this only when the path was empty, which finds nothing.
  return const_cast<Transform*>(t == this ? nullptr : t);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->_parent) {
    if (t == &ancestor) return true;
  }
  return false;
}

std::size_t Transform::SiblingIndex() const {
  if (_parent) {
    const auto& list = _parent->_children;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i].get() == _owner) return i;
    }
    return 0;
  }
  if (Scene* scene = _owner->GetScene()) {
    const auto& roots = scene->MutableRoots();
    for (std::size_t i = 0; i < roots.size(); ++i) {
      if (roots[i].get() == _owner) return i;
    }
  }
  return 0;
}

void Transform::SetSiblingIndex(std::size_t index) {
  std::vector<std::unique_ptr<GameObject>>* list = nullptr;
  if (_parent) {
    list = &_parent->_children;
  } else if (Scene* scene = _owner->GetScene()) {
    list = &scene->MutableRoots();
  }
  if (!list) return;
  std::size_t from = SiblingIndex();
  // SiblingIndex also returns 0 when it finds nothing, so the slot is checked again. This covers
  // an empty list too, for which size() - 1 below would wrap around.
  if (from >= list->size() || (*list)[from].get() != _owner) return;
  index = std::min(index, list->size() - 1);
  if (from == index) return;
  std::unique_ptr<GameObject> self = std::move((*list)[from]);
  list->erase(list->begin() + static_cast<std::ptrdiff_t>(from));
  // The index is the final place, counted after removal: moving A in [A, B, C] to 2 leaves [B, C],
  // and inserting at 2 gives [B, C, A].
  list->insert(list->begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(SIZE_MAX); }

void Transform::DestroyChildren() {
  for (const auto& child : _children) Destroy(child.get());
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
  GameObject& self = *_owner;
  if (parent == _parent) return;
  if (self.IsDestroyed() || (parent && parent->IsDestroyed())) {
    LogError("SetParent refused on '", self.Name(), "': destroyed object");
    return;
  }
  // IsChildOf is true for the transform itself, so this also refuses parenting an object to
  // itself.
  if (parent && parent->IsChildOf(*this)) {
    LogError("SetParent refused: '", parent->_owner->Name(), "' is '", self.Name(),
             "' or below it");
    return;
  }
  Scene* targetScene = parent ? parent->_owner->GetScene() : self.GetScene();
  // A null scene marks a template, so both sides must have a scene or both must lack one.
  if ((targetScene == nullptr) != (self.GetScene() == nullptr)) {
    LogError("SetParent refused on '", self.Name(), "': templates and scene objects don't mix");
    return;
  }
  if (!parent && !targetScene) {
    LogError("SetParent refused on '", self.Name(), "': a template child cannot become a root");
    return;
  }

  // Read before _parent changes, because these getters go through the old parent.
  Vector3 position = Position();
  Quaternion rotation = Rotation();
  Vector3 scale = LossyScale();

  // Take ownership from the old place.
  std::unique_ptr<GameObject> owned;
  if (_parent) {
    auto& list = _parent->_children;
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (it->get() == _owner) {
        // Moved out before the erase, which would otherwise delete the object.
        owned = std::move(*it);
        list.erase(it);
        break;
      }
    }
  } else {
    owned = self.GetScene()->DetachRoot(_owner);
  }
  if (!owned) {
    LogError("SetParent: '", self.Name(), "' not found under its parent");
    return;
  }

  Scene* oldScene = self.GetScene();
  _parent = parent;
  if (parent) {
    parent->_children.push_back(std::move(owned));
  } else {
    targetScene->AttachRoot(std::move(owned));
  }
  if (targetScene != oldScene) GameObject::SetSceneRecursive(self, targetScene);

  if (keepWorldPose) {
    SetPosition(position);
    SetRotation(rotation);
    // Scale has no world setter, so the parent's share is divided out here: world scale 2 under a
    // parent of scale 4 becomes local 0.5.
    _localScale = parent ? Divide(scale, parent->LossyScale()) : scale;
  }

  detail::World* world = detail::World::Current();
  // Only an object entering a live scene from one that isn't live, such as a scene still being
  // built, is awakened; a move between live scenes just refreshes its active state.
  bool wasLive = world && world->IsLive(oldScene);
  bool live = world && world->IsLive(targetScene);
  if (world) {
    world->RefreshHierarchy(self);
    if (live && !wasLive) world->Awaken(self);
  } else {
    GameObject::RefreshFlags(self);
  }
}

}  // namespace platform
