/*
 * Repoints the coins counter handle when cloned, and seeds the counter from the game flow if one
 * is set.
 */
#include "ui/ui_shared_objects.h"

#include "ui/ui_game_services.h"
#include "ui/ui_value_counter.h"

void UISharedObjects::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(valueCounter);
}

void UISharedObjects::OnFirstFrame() {
  if (UIValueCounter* counter = valueCounter.Get()) {
    counter->SetValue(UIGameServices::GameFlow().CoinsCount());
  }
}
