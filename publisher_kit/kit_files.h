// The kit's files in the application's data folder.
//
// Names are joined to the data folder safely (no absolute paths, no ".."); writes go through a
// temporary file and a rename, so a crash never leaves half a file behind.
#pragma once

#include <optional>
#include <string>

namespace novari_files {

// Full path of `name` in the data folder; empty when the name is not a safe relative name.
std::string DataPath(const std::string& name);
bool Exists(const std::string& name);
// The whole text, or nullopt when the file is missing or unreadable. A file larger than
// platform::MAX_STORED_FILE_BYTES is damage: it is not loaded and reads as a text that does not
// parse, so callers report it and keep it aside.
std::optional<std::string> Read(const std::string& name);
// Logs and returns false on failure.
bool Write(const std::string& name, const std::string& text);
// Keeps a copy of a damaged file beside it ("<name>.damaged-<time>") before it is overwritten;
// the copy's path, or empty when there is none (logged).
std::string KeepDamaged(const std::string& name);
// As KeepDamaged, then removes the file (for files the kit only reads, so a damaged one is not
// read and reported again at every start).
std::string MoveDamagedAside(const std::string& name);
// The application's text resource of that name (embedded default), or nullopt.
std::optional<std::string> ReadResource(const std::string& name);

// A new random install identifier (hex text); never derived from the hardware.
std::string NewInstallId();

// The platform's key-value store of settings.
int ReadIntSetting(const std::string& key, int defaultValue);
void WriteIntSetting(const std::string& key, int value);

}  // namespace novari_files
