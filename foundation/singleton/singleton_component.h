// Base of every scene-wide manager component: at most one registered instance per type,
// reached from anywhere through T::Instance().
//
// Instance() returns the live instance or creates one on first use under the persistent
// root "AutoSingletons"; once every instance of T has been removed it returns null for the
// rest of the run, so teardown code uses InstanceIfExist(), which never creates. Subclasses
// that override OnCreate or OnRemove call the base first.
#pragma once

#include "foundation/singleton/singleton_registry.h"
#include "platform/scene/component.h"

class ISingletonComponent {
 public:
  virtual ~ISingletonComponent() = default;
  virtual bool IsSingletonObject() const = 0;
};

template <class T>
class SingletonComponent : public platform::Component, public ISingletonComponent {
 public:
  // The live instance, created on demand; null after the type was destroyed for good.
  static T* Instance() { return SingletonRegistry<T>::GetSingleton(true); }
  // The live instance or null; never creates.
  static T* InstanceIfExist() { return SingletonRegistry<T>::GetSingleton(false); }

  void OnCreate() override {
    if (IsSingletonObject()) SingletonRegistry<T>::InternalAwake(static_cast<T*>(this));
  }
  void OnRemove() override {
    if (IsSingletonObject()) SingletonRegistry<T>::InternalDestroy();
  }
  bool IsSingletonObject() const override { return true; }

 protected:
  SingletonComponent() = default;
  SingletonComponent(const SingletonComponent&) = default;
};
