// Whole-file text reads and atomic writes, and safe joining of a folder and a file name.
//
// WriteTextFileAtomic never leaves a half-written file: it writes a temporary file in the same
// folder, flushes and syncs it, then renames it over the target. JoinPath refuses names that
// could leave the folder (absolute paths, ".." parts) or that hold a NUL byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// folder + "/" + name, or nullopt (with a logged error) for an empty, absolute or ".."
// name, or one holding NUL. Relative sub-folders ("kits/a.json") are allowed.
std::optional<std::string> JoinPath(std::string_view folder, std::string_view name);

// True when `name` is a single plain file name: not empty, no '/', '\\', NUL or "..".
bool IsPlainName(std::string_view name);

// The whole file, or nullopt when it is missing or unreadable (missing is not logged,
// unreadable is).
std::optional<std::string> ReadTextFile(const std::string& path);

// Replaces the file atomically; creates missing parent folders. Returns false and logs an
// error on failure, leaving any earlier file untouched and no temporary file behind.
bool WriteTextFileAtomic(const std::string& path, std::string_view text);

// Creates the folder and its parents; true when it exists afterwards.
bool EnsureFolder(const std::string& path);

bool FileExists(const std::string& path);

}  // namespace platform
