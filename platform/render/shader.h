// Shaders by name, and property ids.
//
// Headless: Find makes the shader the first time a name is asked for and returns the same one
// afterwards (an empty name gives null with an error). PropertyToID maps a property name to a
// stable id for the life of the process (same name, same id).
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Shader {
 public:
  explicit Shader(std::string name) : _name(std::move(name)) {}

  static std::shared_ptr<Shader> Find(std::string_view name);
  static int PropertyToID(std::string_view name);
  // The name of an id from PropertyToID ("" for unknown ids).
  static std::string PropertyName(int id);

  const std::string& Name() const { return _name; }

 private:
  std::string _name;
};

}  // namespace platform
