// Reading assets/daylight.json: every time of day must be there, every
// colour three numbers in 0..1; the first fault names the file and field.
#include "scenes/Daylight.h"

#include <nlohmann/json.hpp>

#include "platform/core/Files.h"

namespace moto {

namespace {

using nlohmann::json;

// Must keep the order of DaylightTable, because ParseDaylight uses one index for both the name and
// the entry it fills.
constexpr const char* kTimes[] = {"morning", "noon", "evening", "dusk", "night"};

// An optional field: absent keeps `out`; present must be `count` numbers in lo..hi.
std::string Numbers(const json& o, const char* key, std::size_t count, float lo, float hi, float* out) {
  const auto it = o.find(key);
  if (it == o.end()) return {};
  // The array and size checks come first, so the loop can't index past the end; it stops at the
  // first bad element.
  bool ok = it->is_array() && it->size() == count;
  for (std::size_t i = 0; ok && i < count; ++i) {
    const json& v = (*it)[i];
    ok = v.is_number() && v.get<double>() >= lo && v.get<double>() <= hi;
  }
  if (!ok)
    return std::string(key) + ": expected " + std::to_string(count) + " numbers in " +
           std::to_string(static_cast<int>(lo)) + ".." + std::to_string(static_cast<int>(hi));
  // Runs only after every element has passed, so a faulty field leaves the caller's values whole
  // rather than half overwritten.
  for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<float>((*it)[i].get<double>());
  return {};
}

std::string ColourField(const json& o, const char* key, Color& c) {
  // Seeded with the current colour, so an absent field or a fault writes the same red, green and
  // blue back; alpha becomes 1 in each case.
  float rgb[3] = {c.r, c.g, c.b};
  const std::string fault = Numbers(o, key, 3, 0.0f, 1.0f, rgb);
  c = Color{rgb[0], rgb[1], rgb[2], 1};
  return fault;
}

// Returns an empty string on success. A fault of the entry as a whole starts with a space, one of
// a field with the field's name; ParseDaylight relies on that difference to join the message.
std::string ParseEntry(const json& o, Daylight& d) {
  if (!o.is_object()) return " must be an object";
  Environment& e = d.environment;
  const std::pair<const char*, Color*> colours[] = {{"skyZenith", &e.skyZenith},
                                                    {"skyHorizon", &e.skyHorizon},
                                                    {"ambientSky", &e.ambientSky},
                                                    {"groundColor", &e.groundColor},
                                                    {"sunColor", &d.sunColor}};
  for (const auto& [key, colour] : colours)
    if (std::string fault = ColourField(o, key, *colour); !fault.empty()) return fault;
  float euler[3] = {d.sunEuler.x, d.sunEuler.y, d.sunEuler.z};
  if (std::string fault = Numbers(o, "sunEuler", 3, -360.0f, 360.0f, euler); !fault.empty()) return fault;
  d.sunEuler = {euler[0], euler[1], euler[2]};
  if (const auto it = o.find("sunIntensity"); it != o.end()) {
    if (!it->is_number() || !(it->get<double>() >= 0.0 && it->get<double>() <= 4.0))
      return "sunIntensity: expected a number in 0..4";
    d.sunIntensity = static_cast<float>(it->get<double>());
  }
  return {};
}

}  // namespace

DaylightLoadResult ParseDaylight(std::string_view text, const std::string& file) {
  DaylightLoadResult result;
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // check treats like a root that isn't an object.
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    result.error = file + ": not a JSON object";
    return result;
  }
  // Filled apart from the result and copied over only after the last entry passes, so an error in
  // the night entry doesn't leave the earlier times loaded beside default ones.
  DaylightTable table;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const auto it = root.find(kTimes[i]);
    const std::string fault = it == root.end() ? " is missing" : ParseEntry(*it, table[i]);
    if (!fault.empty()) {
      // The leading space decides the joint: "night" and " is missing" give "night is missing",
      // while a sunColor fault gets a dot and reads "night.sunColor: expected 3 numbers in 0..1".
      result.error = file + ": " + kTimes[i] + (fault[0] == ' ' ? "" : ".") + fault;
      return result;
    }
  }
  result.table = table;
  return result;
}

DaylightLoadResult LoadDaylight(const std::string& path) {
  const auto text = ReadFile(path);
  if (!text) {
    DaylightLoadResult result;
    result.error = path + ": cannot be read";
    return result;
  }
  return ParseDaylight(*text, path);
}

}  // namespace moto
