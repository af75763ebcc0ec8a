/*
 * Turns a type's runtime name into readable text, or returns the raw name when demangling fails.
 */
#include "foundation/pool/pool.h"

#include <cxxabi.h>

#include <cstdlib>

namespace pool_detail {

std::string DemangledName(const std::type_info& type) {
  int status = 0;
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string result = (status == 0 && name != nullptr) ? name : type.name();
  // The demangler's buffer comes from malloc; result already holds a copy, and free accepts null.
  std::free(name);
  return result;
}

}  // namespace pool_detail
