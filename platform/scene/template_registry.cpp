/*
 * Stores templates by name and builds them lazily. An entry holds a builder, a finished template
 * or both: Register supplies the first, Add the second, and Find turns a builder into a cached
 * template on first use. The registry owns the templates and hands out plain pointers.
 */
#include "platform/scene/template_registry.h"

#include <unordered_map>

#include "platform/events/test_reset.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"

namespace platform {

namespace {
struct Entry {
  TemplateRegistry::Builder builder;
  std::unique_ptr<GameObject> templ;
};

std::unordered_map<std::string, Entry>& Entries() {
  static std::unordered_map<std::string, Entry> entries;
  return entries;
}

const bool g_resetRegistered = [] {
  RegisterTestReset([] { TemplateRegistry::Clear(); });
  return true;
}();

bool IsTemplateRoot(const GameObject* o) {
  return o && o->IsTemplate() && !o->GetTransform().Parent();
}
}  // namespace

void TemplateRegistry::Register(const std::string& name, Builder builder) {
  if (!builder) {
    LogError("TemplateRegistry::Register('", name, "'): no builder");
    return;
  }
  Entry& e = Entries()[name];
  e.builder = std::move(builder);
  // Dropping the built template makes the next Find use the new builder. Pointers from earlier
  // Find calls dangle from here on.
  e.templ.reset();
}

void TemplateRegistry::Add(const std::string& name, std::unique_ptr<GameObject> templ) {
  if (!IsTemplateRoot(templ.get())) {
    LogError("TemplateRegistry::Add('", name, "'): not a template root");
    return;
  }
  Entry& e = Entries()[name];
  e.builder = nullptr;
  e.templ = std::move(templ);
}

bool TemplateRegistry::IsRegistered(const std::string& name) { return Entries().count(name) > 0; }

GameObject* TemplateRegistry::Find(const std::string& name) {
  auto it = Entries().find(name);
  if (it == Entries().end()) {
    LogError("Template '", name, "' is not registered");
    return nullptr;
  }
  Entry& e = it->second;
  if (!e.templ && e.builder) {
    std::unique_ptr<GameObject> built;
    try {
      built = e.builder();
    } catch (const std::exception& ex) {
      LogError("Template builder '", name, "' threw: ", ex.what());
    } catch (...) {
      LogError("Template builder '", name, "' threw an unknown exception");
    }
    // A builder that threw leaves built null, so it logs a second error here. The entry stays
    // without a template, and the next Find runs the builder again.
    if (!IsTemplateRoot(built.get())) {
      LogError("Template builder '", name, "' made no template");
      return nullptr;
    }
    e.templ = std::move(built);
  }
  return e.templ.get();
}

void TemplateRegistry::Clear() {
  // Free outside the map: destructors must not see a half-erased registry.
  std::unordered_map<std::string, Entry> entries = std::move(Entries());
  // The moved-from map is cleared to give it a definite empty state; the old templates die when
  // the local map goes out of scope, after this line.
  Entries().clear();
}

}  // namespace platform
