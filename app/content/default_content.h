// The game's default content in one call: the physics layer table, the recipe-stage kinds the
// recipes name, the ingredient-type reader of the ResourceManager, every template builder
// (ingredients, cut effects, knives, hand, stages, level, customers) and every design data file
// of data/ as an embedded default, so the game runs without a data folder.
//
// Call RegisterDefaultContent once at start-up, before any data asset or template is used; a
// file in the assets folder still wins over its embedded copy. Calling it again re-registers
// the same content (templates already built are dropped and built afresh on next use).
#pragma once

#include <string>
#include <vector>

namespace content {

void RegisterDefaultContent();
// Only the embedded copies of data/*.json.
void RegisterEmbeddedData();
// The names of the data assets and resources this content ships (the data/ file names).
std::vector<std::string> EmbeddedDataNames();

}  // namespace content
