// The design data files of data/*.json compiled into the program: the build turns each file
// into one entry (its name without ".json", its text), so the game runs without a data folder.
#pragma once

#include <span>

namespace content {

struct EmbeddedDataFile {
  const char* name;
  const char* text;
};

// Every embedded file, sorted by name.
std::span<const EmbeddedDataFile> EmbeddedDataFiles();

}  // namespace content
