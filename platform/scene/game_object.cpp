/*
 * Builds, searches, clones and tears down the object tree. A parent's transform owns its child
 * objects and an object owns its components, so raw pointers handed out here are borrowed. Objects
 * with no scene are templates, which can be edited and cloned without a running world. Code here
 * keeps the tree and its active flags right, then hands over to the current world for whatever
 * runs component steps: creation, activation and destruction. Cloning follows a strict order: copy
 * the whole tree, remap references, attach and pose it, refresh the flags, and only then awaken
 * it.
 */
#include "platform/scene/game_object.h"

#include "platform/log/log.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace platform {

namespace {
// Process-wide: templates and the objects of all engines are counted together.
std::size_t g_liveObjects = 0;
}

GameObject::GameObject(std::string name, Scene* scene)
    : _name(std::move(name)), _scene(scene), _transform(this) {
  ++g_liveObjects;
}

GameObject::~GameObject() {
  --g_liveObjects;
  // An object can be freed while its destruction is still queued, for example along with its
  // owner, so the world is told to forget it first.
  if (_destroyPending) {
    if (detail::World* world = detail::World::Current()) world->ForgetPending(*this);
  }
  // Components before children (member order would do it the other way round for children).
  _components.clear();
}

std::size_t GameObject::LiveCount() { return g_liveObjects; }

// With a parent, the new object takes the parent's scene and active state and needs no engine, so
// this also builds children of templates. Without one it becomes a root in the world's scene for
// new objects. Returns nullptr after logging when the parent is destroyed or there is no engine.
GameObject* GameObject::Create(std::string name, Transform* parent) {
  if (parent) {
    if (parent->IsDestroyed()) {
      LogError("GameObject::Create('", name, "'): parent is destroyed");
      return nullptr;
    }
    GameObject& p = parent->GetGameObject();
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), p._scene));
    GameObject* raw = owned.get();
    raw->_transform._parent = parent;
    raw->_activeInHierarchy = p._activeInHierarchy;
    parent->_children.push_back(std::move(owned));
    return raw;
  }
  detail::World* world = detail::World::Current();
  if (!world) {
    LogError("GameObject::Create('", name, "'): no engine");
    return nullptr;
  }
  return world->SceneForNewObjects().CreateObject(std::move(name));
}

// A null scene is what marks a template. The caller owns the result.
std::unique_ptr<GameObject> GameObject::CreateTemplate(std::string name) {
  return std::unique_ptr<GameObject>(new GameObject(std::move(name), nullptr));
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  // A destroyed object still records its own flag, but nothing is propagated to its children.
  if (IsDestroyed()) return;
  if (detail::World* world = detail::World::Current()) {
    world->RefreshHierarchy(*this);
  } else {
    // With no world there are no steps to run, so just the cached flags are updated.
    RefreshFlags(*this);
  }
}

// Works top down because each child reads its parent's fresh flag. A child with its own flag set
// turns inactive under an inactive parent and active again when the parent returns; an object
// without a parent counts as having an active one.
void GameObject::RefreshFlags(GameObject& root) {
  GameObject* parent = root.ParentObject();
  bool parentActive = parent ? parent->_activeInHierarchy : true;
  root._activeInHierarchy = parentActive && root._activeSelf;
  for (auto& child : root._transform._children) RefreshFlags(*child);
}

void GameObject::SetSceneRecursive(GameObject& root, Scene* scene) {
  root._scene = scene;
  for (auto& child : root._transform._children) SetSceneRecursive(*child, scene);
}

void GameObject::SetLayer(int layer) {
  // A rejected value leaves the old layer in place.
  if (layer < 0 || layer >= LAYER_COUNT) {
    LogError("Layer ", layer, " out of range 0..", LAYER_COUNT - 1, " on '", _name, "'");
    return;
  }
  _layer = layer;
}

// Takes ownership even on failure: a rejected component is freed when the parameter goes out of
// scope. The null check comes first because the later checks read the component.
Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  if (!component) {
    LogError("AddComponent on '", _name, "': no component");
    return nullptr;
  }
  if (component->_gameObject) {
    LogError("AddComponent on '", _name, "': ", component->TypeName(),
             " already belongs to an object");
    return nullptr;
  }
  if (IsDestroyed()) {
    LogError("AddComponent of ", component->TypeName(), " on destroyed object '", _name, "'");
    return nullptr;
  }
  Component* raw = component.get();
  // The owner is set and the component stored before Create, so code run from there can already
  // reach its object and siblings.
  raw->_gameObject = this;
  _components.push_back(std::move(component));
  detail::World* world = detail::World::Current();
  // On a template, or on an inactive object, the component is just stored and none of its steps
  // run here.
  if (world && world->IsLive(*this) && _activeInHierarchy) world->Create(*raw);
  return raw;
}

// Unlike the contact dispatchers, this also reaches components that have not been created yet, and
// it doesn't look at the active flag. The size is read again on each pass, so a component added by
// a receiver gets the message too.
void GameObject::SendMessage(std::string_view message) {
  // Index loop: a receiver may add components.
  for (std::size_t i = 0; i < _components.size(); ++i) {
    Component* c = _components[i].get();
    if (c->IsDestroyed()) continue;
    detail::Guarded(*c, "OnMessage", [&] { c->OnMessage(message); });
  }
}

void GameObject::DispatchContact(ContactStep step, Collider* other) {
  for (std::size_t i = 0; i < _components.size(); ++i) {
    Component* c = _components[i].get();
    // Components whose creation has not run yet are skipped, so contact handlers can rely on it
    // having happened.
    if (c->IsDestroyed() || !c->_created) continue;
    switch (step) {
      case ContactStep::kEnter:
        detail::Guarded(*c, "OnContactEnter", [&] { c->OnContactEnter(other); });
        break;
      case ContactStep::kStay:
        detail::Guarded(*c, "OnContactStay", [&] { c->OnContactStay(other); });
        break;
      case ContactStep::kExit:
        detail::Guarded(*c, "OnContactExit", [&] { c->OnContactExit(other); });
        break;
    }
  }
}

// Filters receivers as DispatchContact does, but hands over the collision data instead of the
// other collider.
void GameObject::DispatchCollision(ContactStep step, const Collision& collision) {
  for (std::size_t i = 0; i < _components.size(); ++i) {
    Component* c = _components[i].get();
    if (c->IsDestroyed() || !c->_created) continue;
    switch (step) {
      case ContactStep::kEnter:
        detail::Guarded(*c, "OnCollideEnter", [&] { c->OnCollideEnter(collision); });
        break;
      case ContactStep::kStay:
        break;  // no stay step for collisions
      case ContactStep::kExit:
        detail::Guarded(*c, "OnCollideExit", [&] { c->OnCollideExit(collision); });
        break;
    }
  }
}

namespace {
// Depth first, an object before its children. An inactive or destroyed object hides its whole
// subtree, so an active-looking child below it is not found.
GameObject* FindIn(GameObject& o, std::string_view name) {
  if (o.IsDestroyed() || !o.ActiveInHierarchy()) return nullptr;
  if (o.Name() == name) return &o;
  Transform& t = o.GetTransform();
  for (std::size_t i = 0; i < t.ChildCount(); ++i) {
    if (GameObject* found = FindIn(t.GetChild(i)->GetGameObject(), name)) return found;
  }
  return nullptr;
}

// Unlike FindIn, this visits inactive objects as well; only destroyed subtrees are left out. The
// context pointer is passed through untouched.
void VisitTree(GameObject& o, void (*visit)(GameObject&, void*), void* context) {
  if (o.IsDestroyed()) return;
  visit(o, context);
  Transform& t = o.GetTransform();
  for (std::size_t i = 0; i < t.ChildCount(); ++i) {
    VisitTree(t.GetChild(i)->GetGameObject(), visit, context);
  }
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
  detail::World* world = detail::World::Current();
  if (!world) return nullptr;
  // The active scene is searched first, so on equal names its object wins over a persistent one.
  for (Scene* scene : {&world->ActiveScene(), &world->PersistentScene()}) {
    for (std::size_t i = 0; i < scene->RootCount(); ++i) {
      if (GameObject* found = FindIn(*scene->Root(i), name)) return found;
    }
  }
  return nullptr;
}

void GameObject::ForEachLoadedObjectImpl(void (*visit)(GameObject&, void*), void* context) {
  detail::World* world = detail::World::Current();
  if (!world) return;
  for (Scene* scene : {&world->ActiveScene(), &world->PersistentScene()}) {
    for (GameObject* root : scene->Roots()) VisitTree(*root, visit, context);
  }
}

void GameObject::DestroyComponent(Component* component) { Destroy(component); }

// --- cloning ---------------------------------------------------------------------------------

Transform* CloneMap::RemapTransform(Transform* original) const {
  // Transforms have no map entries of their own, so the lookup goes through the owning object,
  // which must exist: the original may not be null. A transform outside the cloned tree has no
  // clone and is returned unchanged, so the reference keeps pointing at the same place.
  EngineObject* clone = Find(&original->GetGameObject());
  return clone ? &static_cast<GameObject*>(clone)->GetTransform() : original;
}

namespace detail {

// Makes the tree of `src` for `scene`; no steps, no parent yet.
std::unique_ptr<GameObject> World::CloneTree(const GameObject& src, Scene* scene, CloneMap& map,
                                             std::vector<Component*>& clones) {
  // Starts as a template and then gets its scene; it has no children yet, so the recursive call
  // touches this object alone.
  std::unique_ptr<GameObject> copy = GameObject::CreateTemplate(src.Name());
  GameObject::SetSceneRecursive(*copy, scene);
  copy->_activeSelf = src.ActiveSelf();
  copy->SetLayer(src.Layer());
  Transform& t = copy->GetTransform();
  const Transform& st = src.GetTransform();
  t.SetLocalPosition(st.LocalPosition());
  t.SetLocalRotation(st.LocalRotation());
  t.SetLocalScale(st.LocalScale());
  map.Add(&src, copy.get());
  for (std::size_t i = 0; i < src.ComponentCount(); ++i) {
    const Component* c = src.ComponentAt(i);
    // Destroyed components and children are left out and get no map entry.
    if (c->IsDestroyed()) continue;
    std::unique_ptr<Component> cc = c->Clone();
    // A component that can't be cloned is dropped with an error, and the rest of the tree is still
    // copied.
    if (!cc) {
      LogError("Instantiate: ", c->TypeName(), " on '", src.Name(), "' made no clone");
      continue;
    }
    map.Add(c, cc.get());
    clones.push_back(cc.get());
    // Linked by hand instead of through AddComponent, which could run creation steps on a
    // half-built tree.
    cc->_gameObject = copy.get();
    copy->_components.push_back(std::move(cc));
  }
  for (std::size_t i = 0; i < st.ChildCount(); ++i) {
    const GameObject& child = st.GetChild(i)->GetGameObject();
    if (child.IsDestroyed()) continue;
    std::unique_ptr<GameObject> childCopy = CloneTree(child, scene, map, clones);
    childCopy->_transform._parent = &copy->_transform;
    copy->_transform._children.push_back(std::move(childCopy));
  }
  return copy;
}

// Lets the caller supply the map, which afterwards holds the original-to-clone pairs.
GameObject* InstantiateWithMap(const GameObject& original, Transform* parent, bool keepWorldPose,
                               const Vector3* position, const Quaternion* rotation, CloneMap& map) {
  return World::Instantiate(original, parent, keepWorldPose, position, rotation, map);
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent, bool keepWorldPose,
                               const Vector3* position, const Quaternion* rotation, CloneMap& map) {
  if (original.IsDestroyed()) {
    LogError("Instantiate: the original '", original.Name(), "' is destroyed");
    return nullptr;
  }
  if (parent && parent->IsDestroyed()) {
    LogError("Instantiate of '", original.Name(), "': the parent is destroyed");
    return nullptr;
  }
  World* world = World::Current();
  Scene* scene = nullptr;
  if (parent) {
    // Null when the parent is a template; the clone then joins that template and is not awakened.
    scene = parent->GetGameObject().GetScene();
  } else if (world) {
    scene = &world->SceneForNewObjects();
  } else {
    LogError("Instantiate of '", original.Name(), "': no engine and no parent");
    return nullptr;
  }

  const Transform& ot = original.GetTransform();
  // The world pose is taken before any component's clone or remap code runs. The copied tree holds
  // local values only, which mean something else under another parent.
  Vector3 worldPosition = ot.Position();
  Quaternion worldRotation = ot.Rotation();
  Vector3 worldScale = ot.LossyScale();

  std::vector<Component*> clones;
  std::unique_ptr<GameObject> owned = CloneTree(original, scene, map, clones);
  GameObject* clone = owned.get();
  // Remapping waits until the whole tree exists, so a component can refer to an object or
  // component that was cloned after it.
  for (Component* c : clones) {
    Guarded(*c, "RemapReferences", [&] { c->RemapReferences(map); });
  }

  Transform& t = clone->GetTransform();
  if (parent) {
    t._parent = parent;
    parent->_children.push_back(std::move(owned));
    // An explicit position switches this off. Otherwise, without keepWorldPose, the copied local
    // values simply apply under the new parent.
    if (keepWorldPose && !position) {
      t.SetPosition(worldPosition);
      t.SetRotation(worldRotation);
      Vector3 ps = parent->LossyScale();
      // Divides out the parent's scale per axis: world scale 6 under a parent scale of 2 gives
      // local 3. An axis where the parent's scale is 0 gets 0, avoiding the division.
      t.SetLocalScale({ps.x != 0 ? worldScale.x / ps.x : 0.0f,
                       ps.y != 0 ? worldScale.y / ps.y : 0.0f,
                       ps.z != 0 ? worldScale.z / ps.z : 0.0f});
    }
  } else {
    scene->AttachRoot(std::move(owned));
    // A root has no parent to inherit from, so the original's world values become its local ones:
    // an original of scale 3 under a parent of scale 2 yields a root of scale 6.
    t.SetPosition(worldPosition);
    t.SetRotation(worldRotation);
    t.SetLocalScale(worldScale);
  }
  // Explicit values are world space and override the pose chosen above; the scale is not affected.
  if (position) t.SetPosition(*position);
  if (rotation) t.SetRotation(*rotation);

  // Must follow attaching, since the flags depend on the parent, and precede Awaken, so that
  // component code sees the final active state.
  GameObject::RefreshFlags(*clone);
  if (world && world->IsLive(scene)) world->Awaken(*clone);
  // Component code run by Awaken may destroy the clone, so callers must be ready for nullptr even
  // when cloning worked.
  return clone->IsDestroyed() ? nullptr : clone;
}

}  // namespace detail

GameObject* Instantiate(const GameObject& original, Transform* parent, bool keepWorldPose) {
  CloneMap map;
  return detail::InstantiateWithMap(original, parent, keepWorldPose, nullptr, nullptr, map);
}

GameObject* Instantiate(const GameObject& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
  CloneMap map;
  return detail::InstantiateWithMap(original, parent, false, &position, &rotation, map);
}

// --- destruction -----------------------------------------------------------------------------

void Destroy(GameObject* object) {
  // Null and repeated calls do nothing, so a second Destroy on the same object is harmless.
  if (!object || object->IsDestroyed()) return;
  if (detail::World* world = detail::World::Current()) {
    world->RequestDestroy(*object);
  } else if (object->IsTemplate() && object->GetTransform().Parent()) {
    // Without an engine there is no end of frame to wait for, so a template's child goes at once.
    // A template root is owned by whoever holds its unique_ptr and can't be removed here, so it
    // falls to the error below.
    detail::World::DestroyTemplateChild(*object);
  } else {
    LogError("Destroy('", object->Name(), "'): no engine");
  }
}

void Destroy(Component* component) {
  if (!component || component->IsDestroyed()) return;
  if (detail::World* world = detail::World::Current()) {
    world->RequestDestroy(*component);
  } else {
    LogError("Destroy(", component->TypeName(), "): no engine");
  }
}

void DestroyImmediate(GameObject* object) {
  // No check for an earlier Destroy here, unlike above: an object already marked destroyed is
  // still passed on to DestroyNow.
  if (!object) return;
  if (detail::World* world = detail::World::Current()) {
    world->DestroyNow(*object);
  } else if (object->IsTemplate() && object->GetTransform().Parent()) {
    detail::World::DestroyTemplateChild(*object);
  } else {
    LogError("DestroyImmediate('", object->Name(), "'): no engine");
  }
}

void DestroyImmediate(Component* component) {
  if (!component) return;
  // Components have no template path: without an engine the component stays where it is and an
  // error is logged.
  if (detail::World* world = detail::World::Current()) {
    world->DestroyNow(*component);
  } else {
    LogError("DestroyImmediate(", component->TypeName(), "): no engine");
  }
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object || object->IsDestroyed()) return;
  if (object->IsTemplate()) {
    LogError("DontDestroyOnLoad('", object->Name(), "'): templates live outside scenes");
    return;
  }
  detail::World* world = detail::World::Current();
  if (!world) return;
  // Persistence applies to whole trees, since a child is owned by its parent. Calling this on a
  // grandchild therefore moves the root with everything below it, and only warns.
  GameObject& root = object->GetTransform().Root().GetGameObject();
  if (&root != object) {
    LogWarning("DontDestroyOnLoad('", object->Name(), "'): applied to its root '", root.Name(),
               "'");
  }
  world->MoveToPersistent(root);
}

}  // namespace platform
