/*
 * Keeps the layer names in one function-local table, built with the defaults on first use, and
 * turns names into indices and masks by linear search. Index lookups reject values outside the
 * table before touching it.
 */
#include "platform/physics/layer_mask.h"

#include <array>

#include "platform/events/test_reset.h"
#include "platform/log/log.h"

namespace platform {

namespace {

std::array<std::string, LayerMask::LAYER_COUNT>& Names() {
  static std::array<std::string, LayerMask::LAYER_COUNT> names = [] {
    std::array<std::string, LayerMask::LAYER_COUNT> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    // Registered inside the initialiser, so it happens once.
    RegisterTestReset([] { LayerMask::ResetNames(); });
    return n;
  }();
  return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so an empty name would otherwise match layer 3.
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < LAYER_COUNT; ++i) {
    // If two layers share a name, the lowest index wins.
    if (names[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= LAYER_COUNT) return {};
  return Names()[static_cast<std::size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= LAYER_COUNT) {
    LogError("LayerMask::SetLayerName: layer ", layer, " out of range");
    return;
  }
  Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  std::uint32_t mask = 0;
  for (std::string_view n : names) {
    const int layer = NameToLayer(n);
    if (layer < 0) {
      LogWarning("LayerMask::GetMask: no layer named '", n, "'");
      continue;
    }
    // {"Default", "Water"} gives 1 | 16 = 17. The unsigned 1 keeps the shift to layer 31 well
    // defined.
    mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

void LayerMask::ResetNames() {
  auto& names = Names();
  names = {};
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
}

}  // namespace platform
