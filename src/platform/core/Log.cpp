/*
 * Writes each line to stderr and the log file under one lock, then passes it to the listeners once
 * the lock is free. The functions share a single state object, built on first use, so logging also
 * works during static initialisation.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>

namespace moto {

namespace {

struct LogState {
  std::mutex mutex;  // the back-end's worker threads may log too
  std::FILE* file = nullptr;
  bool toStderr = true;
  std::map<int, Log::Listener> listeners;
  int nextListener = 1;
};

LogState& State() {
  static LogState state;
  return state;
}

constexpr std::uintmax_t kMaxLogBytes = 1 << 20;

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "";
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
  }
  return "";
}

}  // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
  LogState& s = State();
  std::map<int, Listener> listeners;
  {
    std::lock_guard lock(s.mutex);
    // The view need not end in a null character, so its length is passed as the precision.
    if (s.toStderr) std::fprintf(stderr, "%s%.*s\n", Prefix(level), int(line.size()), line.data());
    if (s.file) {
      std::fprintf(s.file, "%s%.*s\n", Prefix(level), int(line.size()), line.data());
      // Flushing per line keeps the last lines on disk if the program crashes.
      std::fflush(s.file);
    }
    // Calling a copy outside the lock lets a listener log, or add and remove listeners, without
    // deadlocking. One removed meanwhile may still get this line.
    listeners = s.listeners;
  }
  for (auto& [id, listener] : listeners) listener(level, line);
}

void Log::SetFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  if (path.empty()) return;
  std::error_code ec;
  // For a missing file file_size returns the largest value and sets ec, so the second test is what
  // prevents a pointless rename.
  if (std::filesystem::file_size(path, ec) > kMaxLogBytes && !ec)
    std::filesystem::rename(path, path + ".1", ec);
  s.file = std::fopen(path.c_str(), "a");
  if (!s.file && s.toStderr) std::fprintf(stderr, "warning: cannot write the log file %s\n", path.c_str());
}

void Log::SetStderr(bool enabled) {
  std::lock_guard lock(State().mutex);
  State().toStderr = enabled;
}

int Log::AddListener(Listener listener) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  const int id = s.nextListener++;
  s.listeners[id] = std::move(listener);
  return id;
}

void Log::RemoveListener(int id) {
  std::lock_guard lock(State().mutex);
  State().listeners.erase(id);
}

}  // namespace moto
