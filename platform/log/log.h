// Engine log: info, warning and error lines to stderr and an optional file.
//
// Arguments are streamed: LogWarning("No instance of ", name, " found"). A
// LogCapture alive on any thread records every line (tests read it); while a
// capture is alive, lines still reach stderr only if `echo` was asked for.
#pragma once

#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { kInfo = 0, kWarning = 1, kError = 2 };

struct LogEntry {
  LogLevel level;
  std::string message;
};

// Writes one line. Thread-safe.
void Log(LogLevel level, std::string_view message);

// Lines below this level are dropped (stderr and file alike; captures still see them).
void SetMinLogLevel(LogLevel level);
LogLevel MinLogLevel();

// Mirrors every line to `path` (appending). An empty path closes the file. Returns false and
// logs an error when the file cannot be opened.
bool SetLogFile(const std::string& path);

namespace detail {
template <class... Args>
std::string Concat(const Args&... args) {
  std::ostringstream out;
  (out << ... << args);
  return out.str();
}
}  // namespace detail

template <class... Args>
void LogInfo(const Args&... args) {
  Log(LogLevel::kInfo, detail::Concat(args...));
}
template <class... Args>
void LogWarning(const Args&... args) {
  Log(LogLevel::kWarning, detail::Concat(args...));
}
template <class... Args>
void LogError(const Args&... args) {
  Log(LogLevel::kError, detail::Concat(args...));
}

// Records log lines while alive. Captures nest; each sees the lines logged during its life.
class LogCapture {
 public:
  explicit LogCapture(bool echo = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> Entries() const;
  // Number of lines at `level` whose message contains `text` (empty text: every line).
  int Count(LogLevel level, std::string_view text = {}) const;
  bool Contains(std::string_view text) const;
  void Clear();

 private:
  friend void Log(LogLevel, std::string_view);
  void Add(LogLevel level, std::string_view message);

  mutable std::mutex _mutex;
  std::vector<LogEntry> _entries;
  bool _echo;
};

}  // namespace platform
