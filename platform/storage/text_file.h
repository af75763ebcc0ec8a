// Whole-file text reads and atomic writes, and safe joining of a folder and a file name.
//
// WriteTextFileAtomic never leaves a half-written file: it writes a temporary file in the same
// folder, flushes and syncs it, then renames it over the target. JoinPath refuses names that
// could leave the folder (absolute paths, ".." parts) or that hold a NUL byte.
#pragma once

#include <cstdint>
#include <functional>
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

// Stored files the game reads are small; a larger one is damage, not data.
inline constexpr std::uintmax_t MAX_STORED_FILE_BYTES = 8 * 1024 * 1024;
// True when `path` is a file larger than `maxBytes`.
bool FileLargerThan(const std::string& path, std::uintmax_t maxBytes);

// Replaces the file atomically; creates missing parent folders. Returns false and logs an
// error on failure, leaving any earlier file untouched and no temporary file behind. The
// temporary file is "<path>.tmp-<pid>-<n>".
bool WriteTextFileAtomic(const std::string& path, std::string_view text);

// The points of an atomic write at which a crash leaves the disk in a different state: the
// temporary file is complete (the target still holds its earlier text), then the target holds
// `text`. Tests set a hook to see every state a crash could leave behind.
enum class WriteStep { TempWritten, Renamed };
using WriteHook = std::function<void(const std::string& path, std::string_view text, WriteStep)>;
// Replaces the process-wide hook (none clears it).
void SetWriteHook(WriteHook hook);

// Keeps a copy of a damaged file beside it, "<path>.damaged-<UTC time>[-n]" (never replacing an
// earlier copy); the copy's path, or nullopt (logged) when it could not be made.
std::optional<std::string> KeepDamagedCopy(const std::string& path);

// Removes the temporary files of interrupted atomic writes in `folder` ("*.tmp-<pid>-<n>"),
// except those of a write in progress: this process's own, and those of another live process
// younger than a minute. Returns how many were removed.
int RemoveStaleTempFiles(const std::string& folder);

// Creates the folder and its parents; true when it exists afterwards.
bool EnsureFolder(const std::string& path);

bool FileExists(const std::string& path);

}  // namespace platform
