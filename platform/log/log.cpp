/*
 * Hands a line to the live captures first, then to stderr and the open file if its level passes
 * the minimum. One shared state holds the capture list and the file under a mutex; the minimum
 * level is atomic, so it is read and set without that lock. Captures register themselves on
 * construction and leave on destruction. Each keeps its entries under its own mutex, which Log
 * takes while holding the shared one, so the lock order is shared state first, capture second.
 */
#include "platform/log/log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>

namespace platform {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<LogCapture*> captures;
  std::ofstream file;
  std::atomic<LogLevel> min_level{LogLevel::kInfo};
};

LogState& State() {
  static LogState* state = new LogState();  // never destroyed: logging works during exit
  return *state;
}

const char* LevelTag(LogLevel level) {
  switch (level) {
    case LogLevel::kInfo:
      return "info";
    case LogLevel::kWarning:
      return "warning";
    case LogLevel::kError:
      return "error";
  }
  return "?";
}

}  // namespace

void Log(LogLevel level, std::string_view message) {
  LogState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  // Stderr is on with no captures, or when at least one live capture asked for echo; a silent
  // capture beside an echoing one does not mute it.
  bool echo = state.captures.empty();
  for (LogCapture* capture : state.captures) {
    capture->Add(level, message);
    echo = echo || capture->_echo;
  }
  if (level < state.min_level.load()) return;
  if (echo) {
    // A string_view need not end in a null character, so its length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", LevelTag(level), static_cast<int>(message.size()),
                 message.data());
  }
  if (state.file.is_open()) {
    state.file << '[' << LevelTag(level) << "] " << message << '\n';
    state.file.flush();
  }
}

void SetMinLogLevel(LogLevel level) { State().min_level.store(level); }
LogLevel MinLogLevel() { return State().min_level.load(); }

bool SetLogFile(const std::string& path) {
  LogState& state = State();
  {
    // This scope ends before the LogError below, which locks the same non-recursive mutex and
    // would deadlock inside it.
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.file.is_open()) state.file.close();
    if (path.empty()) return true;
    state.file.open(path, std::ios::app);
    if (state.file.is_open()) return true;
  }
  LogError("Cannot open log file ", path);
  return false;
}

LogCapture::LogCapture(bool echo) : _echo(echo) {
  LogState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.captures.push_back(this);
}

LogCapture::~LogCapture() {
  LogState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  // Taking the shared lock waits out a Log call in progress, so afterwards no thread can reach
  // this object through the list.
  state.captures.erase(std::remove(state.captures.begin(), state.captures.end(), this),
                       state.captures.end());
}

void LogCapture::Add(LogLevel level, std::string_view message) {
  std::lock_guard<std::mutex> lock(_mutex);
  _entries.push_back({level, std::string(message)});
}

std::vector<LogEntry> LogCapture::Entries() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _entries;
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
  std::lock_guard<std::mutex> lock(_mutex);
  return static_cast<int>(std::count_if(_entries.begin(), _entries.end(), [&](const LogEntry& e) {
    return e.level == level && e.message.find(text) != std::string::npos;
  }));
}

bool LogCapture::Contains(std::string_view text) const {
  std::lock_guard<std::mutex> lock(_mutex);
  return std::any_of(_entries.begin(), _entries.end(),
                     [&](const LogEntry& e) { return e.message.find(text) != std::string::npos; });
}

void LogCapture::Clear() {
  std::lock_guard<std::mutex> lock(_mutex);
  _entries.clear();
}

}  // namespace platform
