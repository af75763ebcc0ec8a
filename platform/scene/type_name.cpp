#include "platform/scene/type_name.h"

namespace platform::detail {

std::string StripNamespaces(std::string_view input) {
  std::string qualified(input);
  const std::string anonymous = "(anonymous namespace)::";
  for (std::size_t at; (at = qualified.find(anonymous)) != std::string::npos;) {
    qualified.erase(at, anonymous.size());
  }
  // Keep only what follows the last "::" of each name, at every template depth.
  std::string out;
  out.reserve(qualified.size());
  std::size_t segmentStart = 0;  // where the current name begins in `out`
  for (std::size_t i = 0; i < qualified.size(); ++i) {
    char ch = qualified[i];
    if (ch == ':' && i + 1 < qualified.size() && qualified[i + 1] == ':') {
      out.resize(segmentStart);
      ++i;
      continue;
    }
    out.push_back(ch);
    if (ch == '<' || ch == ',' || ch == ' ' || ch == '(' || ch == '>') segmentStart = out.size();
  }
  return out;
}

}  // namespace platform::detail
