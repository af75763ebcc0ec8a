// Templates by name: data assets name the templates they instantiate.
//
// Register a builder for a name; Find builds the template on first use and returns the same
// one afterwards. Templates live outside every scene for the rest of the process (until the test
// reset) and are cloned with Instantiate.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

class GameObject;

class TemplateRegistry {
 public:
  using Builder = std::function<std::unique_ptr<GameObject>()>;

  // Registers (or replaces, dropping an already built template) the builder of `name`.
  static void Register(const std::string& name, Builder builder);
  // Registers a template that is already built (must be a template root).
  static void Add(const std::string& name, std::unique_ptr<GameObject> templ);
  static bool IsRegistered(const std::string& name);
  // The template, built on first use; nullptr with an error for an unknown name or a builder
  // that made nothing.
  static GameObject* Find(const std::string& name);
  // Forgets every builder and template (test reset).
  static void Clear();
};

}  // namespace platform
