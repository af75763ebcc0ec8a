// Name trait: the unqualified name of a type ("PoolManager", not "game::PoolManager").
//
// Used for single-instance object names, data-asset file names and pool ids. Template
// arguments stay as the compiler spells them, with their own namespaces stripped too
// ("StoredJsonValue<DayProgress>").
#pragma once

#include <string>
#include <string_view>

namespace platform {

namespace detail {
// "ns::Outer<ns::Arg>" -> "Outer<Arg>".
std::string StripNamespaces(std::string_view qualified);

template <class T>
std::string_view RawTypeName() {
  std::string_view pretty = __PRETTY_FUNCTION__;  // "... RawTypeName() [with T = ns::Foo; ...]"
  const std::string_view key = "T = ";
  size_t begin = pretty.find(key);
  if (begin == std::string_view::npos) return pretty;
  begin += key.size();
  size_t end = pretty.find_first_of(";]", begin);
  return pretty.substr(begin, end - begin);
}
}  // namespace detail

template <class T>
std::string_view TypeName() {
  static const std::string name = detail::StripNamespaces(detail::RawTypeName<T>());
  return name;
}

}  // namespace platform
