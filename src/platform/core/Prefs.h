// The preference store: settings, selections and hand-over flags by key.
// A key never written reads 0, 0.0 or "" (as does a key holding another
// type). Writes are seen at once; the store is written to its file at the end
// of any frame that changed it (and by Save), atomically, so a crash loses at
// most that frame's changes and never the file. When the disk refuses a
// write (full), the changes stay in memory and the end-of-frame write backs
// off (1 s, doubling to 30 s), told once in the log, and once more when a
// write works again.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace moto {

class Prefs {
 public:
  // In memory only (tests that do not care about the disk).
  Prefs() = default;
  // Backed by a file; a missing file is a first start, a damaged one is set
  // aside as <file>.damaged with a log line and the store starts empty.
  explicit Prefs(std::string path);

  int GetInt(std::string_view key, int absent = 0) const;
  float GetFloat(std::string_view key, float absent = 0.0f) const;
  std::string GetString(std::string_view key, const std::string& absent = {}) const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string value);
  bool HasKey(std::string_view key) const;

  // Writes the file now if anything changed since the last write; false
  // when the write failed (the changes stay pending and are tried again).
  bool Save();
  // The end of a frame's write: as Save, but after a failure only once the
  // back-off has passed. `now` in seconds of real time.
  bool SaveWhenDue(double now);
  bool dirty() const { return dirty_; }
  const std::string& path() const { return path_; }

  // The file's text for a set of values (exposed for tests and tools).
  std::string Serialise() const;

 private:
  using Value = std::variant<int, float, std::string>;
  void Set(std::string_view key, Value value);
  bool Parse(const std::string& text);

  bool Write();

  std::string path_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
  bool failing_ = false;     // the last write failed (and was told)
  double retryDelay_ = 0.0;  // s until the next end-of-frame try after a failure
  double retryAt_ = 0.0;     // real time of that try
  double lastNow_ = 0.0;     // the real time SaveWhenDue last saw
};

}  // namespace moto
