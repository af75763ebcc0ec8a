/*
 * Turns a settings object into a customer through the builder that matches it, and a caller must
 * be ready for a null result. Init has to come before GetCustomer on the builder, since it hands
 * over the settings the customer is to be made from.
 */
#include "game/customer_director.h"

#include <typeinfo>

#include "game/customer.h"
#include "game/customer_builder.h"
#include "game/customer_settings.h"
#include "platform/log/log.h"

Customer* CustomerDirector::GetCustomer(BaseCustomerSettings* settings) {
  if (!settings) return nullptr;
  // typeid on the dereferenced pointer gives the object's dynamic type, because the base class has
  // virtual methods. A class derived from MaleCustomerSettings would therefore not match.
  if (typeid(*settings) == typeid(MaleCustomerSettings)) {
    MaleCustomerBuilder* builder = maleCustomerBuilder.Get();
    if (!builder) {
      platform::LogError("CustomerDirector: no male customer builder");
      return nullptr;
    }
    builder->Init(static_cast<MaleCustomerSettings*>(settings));
    return builder->GetCustomer();
  }
  if (typeid(*settings) == typeid(FemaleCustomerSettings)) {
    FemaleCustomerBuilder* builder = femaleCustomerBuilder.Get();
    if (!builder) {
      platform::LogError("CustomerDirector: no female customer builder");
      return nullptr;
    }
    builder->Init(static_cast<FemaleCustomerSettings*>(settings));
    return builder->GetCustomer();
  }
  return nullptr;
}

void CustomerDirector::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(maleCustomerBuilder);
  map.RemapInPlace(femaleCustomerBuilder);
}
