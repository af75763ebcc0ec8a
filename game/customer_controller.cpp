/*
 * Looks up the settings named by a recipe, has the director build a customer from them, places it
 * and starts its show. A weakly held current customer links ShowNewCustomer with HideCustomer,
 * which destroys it. A failed lookup or build ends in the same callback as a success, but with
 * null, so the caller's flow continues.
 */
#include "game/customer_controller.h"

#include "game/customer.h"
#include "game/customer_director.h"
#include "game/customer_settings.h"
#include "game/model/recipe.h"
#include "platform/log/log.h"

CustomerController::CustomerController(const CustomerController& other)
    : platform::Component(other),
      defaultCameraTransform(other.defaultCameraTransform),
      defaultCameraTranslateSettings(other.defaultCameraTranslateSettings),
      resultCameraTransform(other.resultCameraTransform),
      resultCameraTranslateSettings(other.resultCameraTranslateSettings),
      customerTransform(other.customerTransform),
      customerDirector(other.customerDirector) {}

void CustomerController::ShowNewCustomer(Recipe* recipe, ShownCallback onCustomerShown) {
  BaseCustomerSettings* settings =
      recipe ? CustomerSettingsLibrary::Find(recipe->customerSettings) : nullptr;
  Customer* customer = settings ? CreateNewCustomer(settings) : nullptr;
  if (!customer) {
    platform::LogError("CustomerController: no customer for recipe \"",
                       recipe ? recipe->recipeKey : std::string("<none>"),
                       "\"; the level goes on without one");
    if (onCustomerShown) onCustomerShown(nullptr);
    return;
  }
  // Both assignments precede Show: the order bubble needs the recipe, and a callback that runs
  // during Show already finds this customer as the current one.
  _currentCustomer = customer;
  customer->SetRecipe(recipe);
  customer->Show(std::move(onCustomerShown));
}

void CustomerController::HideCustomer(Callback onCustomerHidden) {
  if (Customer* customer = _currentCustomer.Get()) platform::Destroy(&customer->GetGameObject());
  // Cleared before the callback, so a callback that shows the next customer does not have its new
  // handle wiped afterwards.
  _currentCustomer.Reset();
  if (onCustomerHidden) onCustomerHidden();
}

Customer* CustomerController::CreateNewCustomer(BaseCustomerSettings* settings) {
  CustomerDirector* director = customerDirector.Get();
  if (!director) {
    platform::LogError("CustomerController: no customer director");
    return nullptr;
  }
  Customer* customer = director->GetCustomer(settings);
  if (!customer) return nullptr;
  platform::Transform& t = customer->GetTransform();
  // Parented first, then given a world pose, so the controller's own transform does not shift the
  // result. Without a place the customer keeps its world pose.
  t.SetParent(&GetTransform(), true);
  if (const platform::Transform* place = customerTransform.Get()) {
    t.SetPositionAndRotation(place->Position(), place->Rotation());
  }
  return customer;
}

void CustomerController::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(defaultCameraTransform);
  map.RemapInPlace(resultCameraTransform);
  map.RemapInPlace(customerTransform);
  map.RemapInPlace(customerDirector);
}
