/*
 * Keeps one process-wide list of weak handles to cuttables and answers queries over it. Handles
 * that have expired are skipped when the list is read and erased on the next Count or Register.
 * The first Register also hands three callbacks to LiveCuttables, so code that knows only that
 * view reads and empties this same list.
 */
#include "cutting/cuttables_controller.h"

#include <algorithm>

#include "cutting/cuttable.h"
#include "game/live_cuttables.h"
#include "platform/events/test_reset.h"
#include "platform/scene/handle.h"

namespace {

struct Registry {
  std::vector<platform::Handle<Cuttable>> cuttables;
  bool backendInstalled = false;
};

Registry& GetRegistry() {
  // Built on first use, so registering does not depend on static initialisation order. The second
  // static makes the reset hook register just once.
  static Registry registry;
  static const bool hooked = [] {
    // A fresh Registry also turns backendInstalled off, so the next Register installs the backend
    // again.
    platform::RegisterTestReset([] { registry = Registry{}; });
    return true;
  }();
  (void)hooked;
  return registry;
}

// Forgets entries whose cuttable has been destroyed.
void Compact(Registry& registry) {
  std::erase_if(registry.cuttables, [](const platform::Handle<Cuttable>& h) { return !h; });
}

}  // namespace

std::vector<Cuttable*> CuttablesController::Cuttables() {
  Registry& registry = GetRegistry();
  std::vector<Cuttable*> out;
  out.reserve(registry.cuttables.size());
  for (const platform::Handle<Cuttable>& handle : registry.cuttables) {
    // Returns a separate vector of raw pointers, so callers may register or unregister while they
    // walk it.
    if (Cuttable* cuttable = handle.Get()) out.push_back(cuttable);
  }
  return out;
}

std::size_t CuttablesController::Count() {
  Registry& registry = GetRegistry();
  Compact(registry);
  return registry.cuttables.size();
}

bool CuttablesController::Contains(const Cuttable* cuttable) {
  if (!cuttable) return false;
  const auto& list = GetRegistry().cuttables;
  return std::any_of(list.begin(), list.end(), [cuttable](const platform::Handle<Cuttable>& h) {
    // The ID is compared as well as the address: a new cuttable can be allocated where a destroyed
    // one stood, and the stale handle would otherwise match it.
    return h.Raw() == cuttable && h.Id() == cuttable->Id();
  });
}

void CuttablesController::Register(Cuttable* cuttable) {
  if (!cuttable || cuttable->IsDestroyed()) return;
  Registry& registry = GetRegistry();
  if (!registry.backendInstalled) InstallBackend();
  Compact(registry);
  if (!Contains(cuttable)) registry.cuttables.emplace_back(cuttable);
}

void CuttablesController::Unregister(Cuttable* cuttable) {
  if (!cuttable) return;
  auto& list = GetRegistry().cuttables;
  std::erase_if(list, [cuttable](const platform::Handle<Cuttable>& h) {
    return h.Raw() == cuttable && h.Id() == cuttable->Id();
  });
}

void CuttablesController::Initialize() { GetRegistry().cuttables.clear(); }

void CuttablesController::Clear() { GetRegistry().cuttables.clear(); }

void CuttablesController::InstallBackend() {
  GetRegistry().backendInstalled = true;
  LiveCuttables::Backend backend;
  backend.initialize = [] { CuttablesController::Initialize(); };
  backend.clear = [] { CuttablesController::Clear(); };
  backend.list = [] {
    std::vector<LiveCuttable> out;
    for (Cuttable* cuttable : CuttablesController::Cuttables()) {
      out.push_back(LiveCuttable{cuttable->CachedRigidbody(), cuttable->CachedCollider()});
    }
    return out;
  };
  LiveCuttables::SetBackend(std::move(backend));
}
