/*
 * Keeps typed values in one map and mirrors them to a JSON file with a section per type. The
 * constructor loads the file, the setters mark the store dirty, and both Save and SaveWhenDue end
 * in Write, which clears the mark on success. Save ignores the back-off, but a failure there still
 * lengthens it for SaveWhenDue.
 */
#include "platform/core/Prefs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace moto {

using nlohmann::json;

namespace {
constexpr int kFormatVersion = 1;
constexpr double kFirstRetry = 1.0;  // s after the first failed write
constexpr double kLastRetry = 30.0;  // s: the longest pause between tries
}  // namespace

Prefs::Prefs(std::string path) : path_(std::move(path)) {
  const auto text = ReadFile(path_);
  if (!text) return;  // first start
  if (!Parse(*text)) {
    // Parse stores entries as it reads, so a failure halfway leaves some behind.
    values_.clear();
    const std::string aside = SetAside(path_);
    Log::Warning(Str("preferences file ", path_, " is damaged; starting with defaults",
                     aside.empty() ? std::string() : " (kept as " + aside + ")"));
  }
}

int Prefs::GetInt(std::string_view key, int absent) const {
  auto it = values_.find(key);
  if (it == values_.end()) return absent;
  // A type mismatch gives null and so the fallback; nothing is converted, although HasKey still
  // reports the key.
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : absent;
}

float Prefs::GetFloat(std::string_view key, float absent) const {
  auto it = values_.find(key);
  if (it == values_.end()) return absent;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : absent;
}

std::string Prefs::GetString(std::string_view key, const std::string& absent) const {
  auto it = values_.find(key);
  if (it == values_.end()) return absent;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : absent;
}

void Prefs::SetInt(std::string_view key, int value) { Set(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Set(key, value); }
void Prefs::SetString(std::string_view key, std::string value) { Set(key, std::move(value)); }

bool Prefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Prefs::Set(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    // Equality covers type and value: storing the same int again causes no write, while int 1 over
    // float 1.0 counts as a change.
    if (it->second == value) return;
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
  dirty_ = true;
}

std::string Prefs::Serialise() const {
  // The section records the type, so Parse can restore an int or a float without judging by how
  // the number is written.
  json ints = json::object(), floats = json::object(), strings = json::object();
  for (const auto& [key, value] : values_) {
    if (const int* i = std::get_if<int>(&value))
      ints[key] = *i;
    else if (const float* f = std::get_if<float>(&value))
      floats[key] = *f;
    else
      strings[key] = std::get<std::string>(value);
  }
  json doc = {{"version", kFormatVersion}, {"int", ints}, {"float", floats}, {"string", strings}};
  // Invalid UTF-8 in a string (never typed by a player) is replaced, not fatal.
  return doc.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

bool Prefs::Parse(const std::string& text) {
  // With exceptions off, malformed text comes back as a discarded value.
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return false;
  const auto version = doc.find("version");
  // The type is tested before the value is read, since reading a non-number would throw. Any other
  // version is refused, and the constructor then treats the file as damaged.
  if (version == doc.end() || !version->is_number_integer() || version->get<int>() != kFormatVersion)
    return false;
  for (const char* name : {"int", "float", "string"}) {
    const auto section = doc.find(name);
    // A missing section counts as empty, but a single unsuitable entry in a present one rejects
    // the whole file.
    if (section == doc.end()) continue;
    if (!section->is_object()) return false;
    for (auto it = section->begin(); it != section->end(); ++it) {
      const json& v = it.value();
      // The range is checked in 64 bits because converting to int would narrow silently:
      // 3000000000 is refused, not wrapped.
      if (name[0] == 'i' && v.is_number_integer() && v.get<std::int64_t>() >= INT32_MIN &&
          v.get<std::int64_t>() <= INT32_MAX)
        values_[it.key()] = v.get<int>();
      // A number past a float's range would be kept as infinity, written
      // back as null and lose the whole file on the next start.
      else if (name[0] == 'f' && v.is_number() &&
               std::fabs(v.get<double>()) <= double(std::numeric_limits<float>::max()))
        values_[it.key()] = v.get<float>();
      else if (name[0] == 's' && v.is_string())
        values_[it.key()] = v.get<std::string>();
      else
        return false;
    }
  }
  return true;
}

bool Prefs::Save() {
  // A store without a path reports success and stays dirty.
  if (!dirty_ || path_.empty()) return true;
  return Write();
}

bool Prefs::SaveWhenDue(double now) {
  // Recorded before the early returns, because Save has no clock and Write schedules the next try
  // from this time.
  lastNow_ = now;
  if (!dirty_ || path_.empty()) return true;
  if (failing_ && now < retryAt_) return false;
  return Write();
}

bool Prefs::Write() {
  std::string error;
  if (!WriteFileAtomic(path_, Serialise(), 0644, &error)) {
    if (!failing_)
      Log::Warning(Str("cannot write the preferences file ", path_, " (", error,
                       "); the settings are kept in memory and the write is tried again"));
    // failing_ still describes the previous write here, so it must be set afterwards. Pauses run
    // 1, 2, 4, 8, 16, then 30 s: a first failure at 10 s is retried at 11 s, and if that fails, at
    // 13 s.
    retryDelay_ = failing_ ? std::min(retryDelay_ * 2.0, kLastRetry) : kFirstRetry;
    retryAt_ = lastNow_ + retryDelay_;
    failing_ = true;
    return false;
  }
  if (failing_) Log::Info("preferences file written again: " + path_);
  failing_ = false;
  dirty_ = false;
  return true;
}

}  // namespace moto
