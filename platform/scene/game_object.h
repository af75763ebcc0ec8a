// Scene objects: a name, an active flag, a layer, a Transform and a list of components.
//
// A scene owns its root objects, an object owns its children (through its transform) and its
// components. Everyone else holds Handle<GameObject> / Handle<T>. An object either lives in a
// scene (the active scene, the persistent scene, or a scene being loaded) or is a template
// outside any scene: templates never tick and run no creation steps (see component.h for the
// life cycle). Destroy is deferred to the end of the frame but reads as none at once.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"

namespace platform {

class Scene;

// Which contact step DispatchContact / DispatchCollision delivers.
enum class ContactStep { kEnter, kStay, kExit };

class GameObject final : public EngineObject {
 public:
  static constexpr int LAYER_COUNT = 32;

  // A new empty object: child of `parent` when given (same scene, or template), else a root of
  // the active scene (of the scene being built while a scene builder runs). Null with an error
  // when there is no engine and no parent.
  static GameObject* Create(std::string name, Transform* parent = nullptr);
  // A new template root outside any scene, owned by the caller (usually a TemplateRegistry).
  static std::unique_ptr<GameObject> CreateTemplate(std::string name);

  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  // Runs creation / OnActivate / OnDeactivate steps of the subtree as its activity changes.
  void SetActive(bool active);

  int Layer() const { return _layer; }
  // 0..31; other values log an error and keep the layer.
  void SetLayer(int layer);

  Transform& GetTransform() { return _transform; }
  const Transform& GetTransform() const { return _transform; }
  // The scene holding the object; nullptr for a template.
  Scene* GetScene() const { return _scene; }
  bool IsTemplate() const { return _scene == nullptr; }

  // Adds a component. On an object active in a live scene its OnCreate (and OnActivate) run
  // before this returns. Null with an error on a destroyed object (the component is dropped).
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "T must be a Component");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    return static_cast<T*>(AddComponent(std::move(owned)));
  }
  Component* AddComponent(std::unique_ptr<Component> component);

  // First live component that is a T (dynamic_cast: bases and interfaces match).
  template <class T>
  T* GetComponent() const {
    for (const auto& c : _components) {
      if (c->IsDestroyed()) continue;
      if (T* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  // First live component whose dynamic type is exactly T.
  template <class T>
  T* GetComponentExact() const {
    for (const auto& c : _components) {
      if (!c->IsDestroyed() && typeid(*c) == typeid(T)) return static_cast<T*>(c.get());
    }
    return nullptr;
  }
  template <class T>
  bool TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    CollectComponents(out);
    return out;
  }
  // Self first, then children depth-first. Inactive objects are skipped unless asked for (the
  // object itself too).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (std::size_t i = 0; i < _transform.ChildCount(); ++i) {
      const GameObject& child = _transform.GetChild(i)->GetGameObject();
      if (child.IsDestroyed()) continue;
      if (T* t = child.GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  // Self first, then each parent up to the root.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* o = this; o; o = o->ParentObject()) {
      if (!includeInactive && !o->_activeInHierarchy) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const GameObject* o = this; o; o = o->ParentObject()) {
      if (!includeInactive && !o->_activeInHierarchy) continue;
      o->CollectComponents(out);
    }
    return out;
  }
  // Destroys (deferred) the first T; false when there is none.
  template <class T>
  bool RemoveComponent() {
    T* t = GetComponent<T>();
    if (!t) return false;
    DestroyComponent(t);
    return true;
  }

  // Every component, destroyed ones included until the end of the frame.
  std::size_t ComponentCount() const { return _components.size(); }
  Component* ComponentAt(std::size_t index) const {
    return index < _components.size() ? _components[index].get() : nullptr;
  }

  // Calls OnMessage(message) on every live component of this object (enabled or not).
  void SendMessage(std::string_view message);
  // Contact steps from the physics world to every created, live component of this object.
  void DispatchContact(ContactStep step, Collider* other);
  void DispatchCollision(ContactStep step, const Collision& collision);

  // First object named `name` that is active in the hierarchy, in the active scene then the
  // persistent scene (depth-first).
  static GameObject* Find(std::string_view name);
  // First live component of type T in the active and persistent scenes.
  template <class T>
  static T* FindFirstObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    ForEachLoadedObject([&](GameObject& o) {
      if (found || (!includeInactive && !o._activeInHierarchy)) return;
      found = o.GetComponent<T>();
    });
    return found;
  }
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    ForEachLoadedObject([&](GameObject& o) {
      if (!includeInactive && !o._activeInHierarchy) return;
      o.CollectComponents(out);
    });
    return out;
  }

  // Scene objects alive in memory, templates included (leak checks).
  static std::size_t LiveCount();

 private:
  friend class Transform;
  friend class Scene;
  friend class detail::World;

  GameObject(std::string name, Scene* scene);

  GameObject* ParentObject() const {
    return _transform.Parent() ? &_transform.Parent()->GetGameObject() : nullptr;
  }
  template <class T>
  void CollectComponents(std::vector<T*>& out) const {
    for (const auto& c : _components) {
      if (c->IsDestroyed()) continue;
      if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
  }
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    CollectComponents(out);
    for (std::size_t i = 0; i < _transform.ChildCount(); ++i) {
      const GameObject& child = _transform.GetChild(i)->GetGameObject();
      if (!child.IsDestroyed()) child.CollectInChildren(out, includeInactive);
    }
  }
  static void DestroyComponent(Component* component);
  static void SetSceneRecursive(GameObject& root, Scene* scene);
  // Recomputes active-in-hierarchy under `root` from its parent, running no steps.
  static void RefreshFlags(GameObject& root);
  static void ForEachLoadedObjectImpl(void (*visit)(GameObject&, void*), void* context);
  template <class F>
  static void ForEachLoadedObject(F&& f) {
    ForEachLoadedObjectImpl([](GameObject& o, void* ctx) { (*static_cast<F*>(ctx))(o); }, &f);
  }

  std::string _name;
  Scene* _scene;
  Transform _transform;
  std::vector<std::unique_ptr<Component>> _components;
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _destroyPending = false;
};

namespace detail {
GameObject* InstantiateWithMap(const GameObject& original, Transform* parent, bool keepWorldPose,
                               const Vector3* position, const Quaternion* rotation, CloneMap& map);
}  // namespace detail

// Deep clone of `original` (objects and components); references inside the tree point into the
// clone. With a parent the clone is its child (local pose kept unless keepWorldPose), else a
// root of the active scene. Creation steps of the clone run before this returns. Null with an
// error for a missing or destroyed original.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                        bool keepWorldPose = false);
GameObject* Instantiate(const GameObject& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);
// Clones the component's object; returns the matching component of the clone.
template <class T>
T* Instantiate(const T& component, Transform* parent = nullptr, bool keepWorldPose = false) {
  static_assert(std::is_base_of_v<Component, T>, "T must be a Component");
  CloneMap map;
  GameObject* clone = detail::InstantiateWithMap(component.GetGameObject(), parent, keepWorldPose,
                                                 nullptr, nullptr, map);
  return clone ? static_cast<T*>(map.Find(&component)) : nullptr;
}

// Deferred destruction: marked at once (handles read none, no more per-frame steps), then at the
// end of the frame OnDeactivate and OnRemove run and the memory goes. Null or already destroyed
// does nothing. A template (or template child) is destroyed at once.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Destroys now (steps included). Avoid inside the steps of the same object.
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);
// Moves the object's root into the persistent scene, which survives every scene load.
void DontDestroyOnLoad(GameObject* object);

// Component shortcuts (declared in component.h).
template <class T>
T* Component::GetComponent() const {
  return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return _gameObject ? _gameObject->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return _gameObject ? _gameObject->GetComponentInParent<T>(includeInactive) : nullptr;
}

}  // namespace platform
