// Creates and removes the customer at its place in the restaurant, and holds the customer view
// and the finished-dish view of the camera.
//
// CurrentCustomer is the one shown now (none before the first, after HideCustomer, or when the
// recipe's settings gave no customer). ShowNewCustomer does not remove the previous customer:
// the restaurant calls HideCustomer first. onCustomerShown always runs once, with none.
#pragma once

#include <functional>

#include "game/camera_translate_settings.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

class BaseCustomerSettings;
class Customer;
class CustomerDirector;
class Recipe;

class CustomerController : public platform::Component {
  PLATFORM_COMPONENT(CustomerController)

 public:
  using ShownCallback = std::function<void(Customer*)>;
  using Callback = std::function<void()>;

  // Design data, in declaration order.
  platform::Handle<platform::Transform> defaultCameraTransform;
  CameraTranslateSettings defaultCameraTranslateSettings;
  platform::Handle<platform::Transform> resultCameraTransform;
  CameraTranslateSettings resultCameraTranslateSettings;
  platform::Handle<platform::Transform> customerTransform;
  platform::Handle<CustomerDirector> customerDirector;

  CustomerController() = default;
  // Design data only; the current customer never copies.
  CustomerController(const CustomerController& other);

  Customer* CurrentCustomer() const { return _currentCustomer.Get(); }
  platform::Transform* DefaultCameraTransform() const { return defaultCameraTransform.Get(); }
  const CameraTranslateSettings& DefaultCameraTranslateSettings() const {
    return defaultCameraTranslateSettings;
  }
  platform::Transform* ResultCameraTransform() const { return resultCameraTransform.Get(); }
  const CameraTranslateSettings& ResultCameraTranslateSettings() const {
    return resultCameraTranslateSettings;
  }

  // A customer for the recipe's settings, shown with its order; settings that give no customer
  // are logged and the show goes on without one (onCustomerShown at once).
  void ShowNewCustomer(Recipe* recipe, ShownCallback onCustomerShown);
  // Destroys the current customer at once (not animated), then calls back.
  void HideCustomer(Callback onCustomerHidden);
  // The director's customer, under this controller at the world pose of customerTransform.
  Customer* CreateNewCustomer(BaseCustomerSettings* settings);

  void RemapReferences(const platform::CloneMap& map) override;

 private:
  platform::Handle<Customer> _currentCustomer;
};
