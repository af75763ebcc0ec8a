/*
 * Reads whole files, replaces files by way of a synced temporary file and a rename, and clears out
 * temporary files that interrupted writes left behind. A write keeps its temporary name in a
 * process-wide set for as long as it runs. The clean-up checks that set for names carrying this
 * process's pid, and goes by liveness and file age for other pids. The set and the write hook each
 * have their own mutex. The filesystem calls take an error_code, so a disk problem turns into a
 * return value instead of an exception.
 */
#include "platform/storage/text_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

#include "platform/log/log.h"

namespace platform {
namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

// write() may accept only part of the data, so the loop moves on by what was taken: of 10 bytes, a
// first write of 4 leaves 6 to send from offset 4. On false, errno still holds the reason and the
// caller must read it before any other call.
bool WriteAll(int fd, std::string_view text) {
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      // A signal arrived before any byte was written, so the same range is tried again.
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  return true;
}

std::mutex& HookMutex() {
  static std::mutex mutex;
  return mutex;
}
WriteHook& Hook() {
  static WriteHook hook;
  return hook;
}
// The hook is copied under the lock but called outside it, so a hook may itself call SetWriteHook
// or write a file without deadlocking on the non-recursive mutex.
void CallHook(const std::string& path, std::string_view text, WriteStep step) {
  WriteHook hook;
  {
    std::lock_guard<std::mutex> lock(HookMutex());
    hook = Hook();
  }
  if (hook) hook(path, text, step);
}

// Temporary files this process is writing now.
std::mutex& InFlightMutex() {
  static std::mutex mutex;
  return mutex;
}
std::set<std::string>& InFlight() {
  static std::set<std::string> files;
  return files;
}

// The pid of "<name>.tmp-<pid>-<n>", or -1 when `name` is not such a file.
long TempFilePid(const std::string& name) {
  // The last marker counts, so a target whose own name holds ".tmp-" still parses. A marker at
  // position 0 means there is no target name in front of it.
  const std::size_t mark = name.rfind(".tmp-");
  if (mark == std::string::npos || mark == 0) return -1;
  const char* begin = name.data() + mark + 5;
  const char* end = name.data() + name.size();
  long pid = 0;
  auto [dash, error] = std::from_chars(begin, end, pid);
  // For "a.json.tmp-412-3" the first number stops at the dash and gives 412. The second must then
  // use up the rest of the name, so "a.json.tmp-412-3x" is refused.
  if (error != std::errc() || dash == begin || dash == end || *dash != '-' || pid <= 0) return -1;
  unsigned long n = 0;
  auto [stop, error2] = std::from_chars(dash + 1, end, n);
  if (error2 != std::errc() || stop == dash + 1 || stop != end) return -1;
  return pid;
}

// Signal 0 delivers nothing and only checks that the process exists. EPERM means it exists but
// belongs to someone else, so it counts as alive.
bool ProcessAlive(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

void SyncFolder(const std::string& folder) {
  // A bare file name has an empty parent path, which stands for the current folder.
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
  // Stricter than JoinPath: "a..b" is refused here, while JoinPath refuses ".." only as a whole
  // part.
  if (name.find("..") != std::string_view::npos) return false;
  return true;
}

std::optional<std::string> JoinPath(std::string_view folder, std::string_view name) {
  auto refuse = [&](const char* why) -> std::optional<std::string> {
    // The logged name is cut at its first NUL.
    LogError("Refused file name \"", std::string(name.substr(0, name.find('\0'))), "\": ", why);
    return std::nullopt;
  };
  if (name.empty()) return refuse("empty");
  if (name.find('\0') != std::string_view::npos) return refuse("holds a NUL byte");
  if (folder.find('\0') != std::string_view::npos) return refuse("folder holds a NUL byte");
  if (name.front() == '/' || name.front() == '\\') return refuse("absolute path");
  // Every part between separators must be a real name.
  size_t start = 0;
  // With `<=`, a name ending in a separator gets one last, empty part, which is accepted.
  // Backslashes split parts too, so "a\..\b" is caught on every platform.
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
  // An empty file makes this insertion set failbit on `text`, which is not checked, so the result
  // is an empty string and stays distinct from the nullopt of a missing file.
  text << in.rdbuf();
  if (in.bad()) {
    LogError("Cannot read ", path, ": read failed");
    return std::nullopt;
  }
  return text.str();
}

bool FileLargerThan(const std::string& path, std::uintmax_t maxBytes) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  // A file of exactly `maxBytes` is not larger, and one whose size cannot be read also gives
  // false.
  return !error && size > maxBytes;
}

bool EnsureFolder(const std::string& path) {
  if (path.empty()) return true;
  std::error_code error;
  std::filesystem::create_directories(path, error);
  // create_directories also returns false when the folder was already there, so success is judged
  // by what exists afterwards.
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
  // A path such as "data/" ends in a separator and names no file.
  if (target.filename().empty()) {
    LogError("Cannot write ", path, ": no file name");
    return false;
  }
  if (!EnsureFolder(folder)) return false;
  // The counter keeps two threads writing the same target from sharing a temporary file. Staying
  // in the target's folder keeps the rename within one filesystem.
  const std::string temp =
      path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
  // Registers the temporary name before the file exists and removes it on every return path, so
  // RemoveStaleTempFiles in another thread does not take a running write for a leftover. It holds
  // a reference, so `temp` must be declared first and outlive it.
  struct InFlightMark {
    explicit InFlightMark(const std::string& file) : file(file) {
      std::lock_guard<std::mutex> lock(InFlightMutex());
      InFlight().insert(file);
    }
    ~InFlightMark() {
      std::lock_guard<std::mutex> lock(InFlightMutex());
      InFlight().erase(file);
    }
    const std::string& file;
  } mark(temp);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    LogError("Cannot write ", path, ": ", ErrnoText(errno));
    return false;
  }
  bool ok = WriteAll(fd, text);
  // errno is saved at once because the close() below may overwrite it.
  int error = ok ? 0 : errno;
  // The data must reach the disk before the rename; otherwise a crash could leave the target's
  // name on a file with missing content.
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok) CallHook(path, text, WriteStep::TempWritten);
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    LogError("Cannot write ", path, ": ", ErrnoText(error));
    return false;
  }
  // The new text is already in place, so a failed folder sync does not turn the write into a
  // failure.
  SyncFolder(folder);
  CallHook(path, text, WriteStep::Renamed);
  return true;
}

std::optional<std::string> KeepDamagedCopy(const std::string& path) {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
  const std::string base = path + ".damaged-" + stamp;
  std::string aside = base;
  std::error_code error;
  // A second copy within the same second gets "-1", the next "-2". copy_file is called without an
  // overwrite option, so it fails if the name gets taken after this check.
  for (int n = 1; std::filesystem::exists(aside, error); ++n)
    aside = base + "-" + std::to_string(n);
  std::filesystem::copy_file(path, aside, error);
  if (error) {
    LogError("Cannot keep a copy of the damaged file ", path, ": ", error.message());
    return std::nullopt;
  }
  return aside;
}

void SetWriteHook(WriteHook hook) {
  std::lock_guard<std::mutex> lock(HookMutex());
  Hook() = std::move(hook);
}

int RemoveStaleTempFiles(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (!fs::is_directory(folder.empty() ? "." : folder, error)) return 0;
  const long self = static_cast<long>(::getpid());
  const auto now = fs::file_time_type::clock::now();
  int removed = 0;
  // The condition also tests `error`, so a failed step to the next entry ends the scan with the
  // count so far.
  for (fs::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    const long pid = TempFilePid(name);
    if (pid < 0 || !it->is_regular_file(error)) continue;
    const std::string path = it->path().string();
    // A file with our pid that is not registered was left by an earlier process that had the same
    // pid.
    if (pid == self) {
      std::lock_guard<std::mutex> lock(InFlightMutex());
      if (InFlight().count(path)) continue;
    } else if (ProcessAlive(pid)) {
      // Another instance may be writing it now; a write takes milliseconds, not a minute.
      const auto written = fs::last_write_time(it->path(), error);
      if (error || now - written < std::chrono::minutes(1)) continue;
    }
    if (fs::remove(it->path(), error)) {
      ++removed;
      LogInfo("Removed the temporary file of an interrupted save: ", path);
    }
  }
  return removed;
}

}  // namespace platform
