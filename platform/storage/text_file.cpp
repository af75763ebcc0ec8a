#include "platform/storage/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/log/log.h"

namespace platform {
namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

bool WriteAll(int fd, std::string_view text) {
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  return true;
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: makes the rename itself durable
  ::close(fd);
}

}  // namespace

bool IsPlainName(std::string_view name) {
  if (name.empty() || name == ".") return false;
  if (name.find('\0') != std::string_view::npos) return false;
  if (name.find('/') != std::string_view::npos) return false;
  if (name.find('\\') != std::string_view::npos) return false;
  if (name.find("..") != std::string_view::npos) return false;
  return true;
}

std::optional<std::string> JoinPath(std::string_view folder, std::string_view name) {
  auto refuse = [&](const char* why) -> std::optional<std::string> {
    LogError("Refused file name \"", std::string(name.substr(0, name.find('\0'))), "\": ", why);
    return std::nullopt;
  };
  if (name.empty()) return refuse("empty");
  if (name.find('\0') != std::string_view::npos) return refuse("holds a NUL byte");
  if (folder.find('\0') != std::string_view::npos) return refuse("folder holds a NUL byte");
  if (name.front() == '/' || name.front() == '\\') return refuse("absolute path");
  // Every part between separators must be a real name.
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view part = name.substr(start, end - start);
    if (part == "..") return refuse("leaves the folder");
    start = end + 1;
  }
  std::string path(folder);
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

std::optional<std::string> ReadTextFile(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return std::nullopt;
  if (std::filesystem::is_directory(path, error)) {
    LogError("Cannot read ", path, ": it is a folder");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    LogError("Cannot read ", path, ": ", ErrnoText(errno));
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    LogError("Cannot read ", path, ": read failed");
    return std::nullopt;
  }
  return text.str();
}

bool EnsureFolder(const std::string& path) {
  if (path.empty()) return true;
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (std::filesystem::is_directory(path, error)) return true;
  LogError("Cannot create folder ", path, ": ", error ? error.message() : "not a folder");
  return false;
}

bool FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

bool WriteTextFileAtomic(const std::string& path, std::string_view text) {
  static std::atomic<unsigned> counter{0};
  const std::filesystem::path target(path);
  const std::string folder = target.parent_path().string();
  if (target.filename().empty()) {
    LogError("Cannot write ", path, ": no file name");
    return false;
  }
  if (!EnsureFolder(folder)) return false;
  const std::string temp =
      path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    LogError("Cannot write ", path, ": ", ErrnoText(errno));
    return false;
  }
  bool ok = WriteAll(fd, text);
  int error = ok ? 0 : errno;
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    LogError("Cannot write ", path, ": ", ErrnoText(error));
    return false;
  }
  SyncFolder(folder);
  return true;
}

}  // namespace platform
