// The per-type record behind SingletonComponent<T>: the registered instance, how many
// instances are alive, and whether the type was destroyed for good.
//
// An instance is known only through its own creation step (InternalAwake); the first one
// registers, later ones are counted and warned about. Once the count falls back to 0 the
// registry never creates an instance again for the rest of the run.
#pragma once

#include <string>
#include <typeinfo>

#include "platform/events/test_reset.h"
#include "platform/log/log.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_name.h"

namespace detail {
// The shared root of auto-created instances: found by name, else created and made
// persistent. `cache` is the caller's cached handle.
platform::Transform* FindOrCreateAutoSingletonRoot(const std::string& name,
                                                   platform::Handle<platform::Transform>& cache);
}  // namespace detail

template <class T>
class SingletonRegistry {
 public:
  static inline platform::Handle<T> instanceT;
  static inline const std::type_info& typeT = typeid(T);
  static inline int globalInstanceCount = 0;
  static inline bool destroySingletonCalled = false;
  static inline std::string autocreateRooName = "AutoSingletons";
  static inline platform::Handle<platform::Transform> autoCreateRoot;

  static platform::Transform* AutocreateRoot() {
    return detail::FindOrCreateAutoSingletonRoot(autocreateRooName, autoCreateRoot);
  }

  static void InternalAwake(T* instance) {
    EnsureResetHook();
    ++globalInstanceCount;
    if (globalInstanceCount > 1) {
      platform::LogWarning("More than one awake of SingletonComponent ", platform::TypeName<T>());
      return;
    }
    instanceT = instance;
  }

  static void InternalDestroy() {
    if (globalInstanceCount <= 0) {
      platform::LogWarning("More than one destroy of SingletonComponent ", platform::TypeName<T>());
      return;
    }
    --globalInstanceCount;
    if (globalInstanceCount == 0) {
      destroySingletonCalled = true;
      instanceT.Reset();
    }
  }

  // The live instance; with autoCreate, one made under the auto root when there is none
  // (never after the type was destroyed for good). Null when there is none.
  static T* GetSingleton(bool autoCreate) {
    EnsureResetHook();
    if (T* live = instanceT.Get()) return live;
    T* result = nullptr;
    if (autoCreate && !destroySingletonCalled) {
      result = Create();
    } else if (autoCreate && !_reportedGone) {
      _reportedGone = true;
      platform::LogWarning("SingletonComponent ", platform::TypeName<T>(),
                           " was destroyed for good; Instance returns none");
    }
    instanceT = result;
    return result;
  }

 private:
  static T* Create() {
    const std::string name(platform::TypeName<T>());
    platform::Transform* root = AutocreateRoot();
    platform::GameObject* object = root ? platform::GameObject::Create(name, root) : nullptr;
    if (object == nullptr) {
      platform::LogError("Cannot create singleton ", name, ": no scene to create it in");
      return nullptr;
    }
    object->AddComponent<T>();                       // its creation step registers it
    platform::LogInfo("Create singleton : ", name);  // expected on first use, not a fault
    T* result = object->GetComponent<T>();
    if (result == nullptr) {
      platform::LogError("Auto created object does not have component ", name);
    }
    return result;
  }

  static void EnsureResetHook() {
    static const bool registered = [] {
      platform::RegisterTestReset([] {
        instanceT.Reset();
        globalInstanceCount = 0;
        destroySingletonCalled = false;
        autoCreateRoot.Reset();
        _reportedGone = false;
      });
      return true;
    }();
    (void)registered;
  }

  static inline bool _reportedGone = false;
};
