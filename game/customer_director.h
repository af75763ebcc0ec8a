// Picks the builder for a customer's settings: the male builder for exactly
// MaleCustomerSettings, the female one for exactly FemaleCustomerSettings; anything else (or a
// missing builder) gives no customer.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/handle.h"

class BaseCustomerSettings;
class Customer;
class FemaleCustomerBuilder;
class MaleCustomerBuilder;

class CustomerDirector : public platform::Component {
  PLATFORM_COMPONENT(CustomerDirector)

 public:
  platform::Handle<MaleCustomerBuilder> maleCustomerBuilder;
  platform::Handle<FemaleCustomerBuilder> femaleCustomerBuilder;

  CustomerDirector() = default;
  CustomerDirector(const CustomerDirector&) = default;

  Customer* GetCustomer(BaseCustomerSettings* settings);

  void RemapReferences(const platform::CloneMap& map) override;
};
