// The game's log: one line per event, to stderr and to "motocross.log" in the
// data folder. Tests can listen to the lines.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace moto {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  static void Error(std::string_view line);
  static void Write(LogLevel level, std::string_view line);

  // Appends to this file from now on ("" stops writing a file). The file is
  // kept under a megabyte: a longer one is moved to <file>.1 first.
  static void SetFile(const std::string& path);
  // Lines still go to listeners when stderr is quiet (tests, benchmarks).
  static void SetStderr(bool enabled);

  using Listener = std::function<void(LogLevel, std::string_view)>;
  // Returns an id for RemoveListener.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
};

// Joins the arguments as text: Str("level", 7, " ", 1.5f) == "level7 1.5".
template <class... Args>
std::string Str(const Args&... args) {
  std::ostringstream out;
  (out << ... << args);
  return out.str();
}

}  // namespace moto
