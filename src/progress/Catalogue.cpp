#include "progress/Catalogue.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "common/Numbering.h"
#include "platform/core/Files.h"

namespace moto {

namespace {

using nlohmann::json;

bool Number(const json& o, const char* key, float lo, float hi, float& out) {
  const auto it = o.find(key);
  if (it == o.end() || !it->is_number()) return false;
  const double v = it->get<double>();
  if (!(v >= lo && v <= hi)) return false;
  out = float(v);
  return true;
}

std::string ParseGears(const json& t, BikeTuningEntry& out) {
  const auto g = t.find("gears");
  if (g == t.end() || !g->is_array() || g->size() < 5 || g->size() > 6)
    return ".gears must list 5 or 6 ratios";
  for (const json& r : *g) {
    if (!r.is_number() || r.get<double>() <= 0.5 || r.get<double>() > 100)
      return ".gears must be ratios above 0.5";
    if (!out.gearRatios.empty() && r.get<double>() >= out.gearRatios.back())
      return ".gears must fall from the lowest gear up";
    out.gearRatios.push_back(float(r.get<double>()));
  }
  return {};
}

std::string ParseSteering(const json& t, BikeTuningEntry& out) {
  const auto s = t.find("steering");
  if (s == t.end() || !s->is_array() || s->size() < 2)
    return ".steering must list at least two [km/h, degrees] keys";
  for (const json& k : *s) {
    if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number() || k[0].get<double>() < 0 ||
        k[1].get<double>() < 0 || k[1].get<double>() > 60)
      return ".steering keys must be [km/h, degrees] with degrees 0..60";
    if (!out.steering.empty() && k[0].get<double>() <= out.steering.back().first)
      return ".steering speeds must rise";
    out.steering.emplace_back(float(k[0].get<double>()), float(k[1].get<double>()));
  }
  return {};
}

std::string ParseTuning(const json& t, BikeTuningEntry& out) {
  if (!t.is_object()) return " must be an object";
  if (!Number(t, "Engine", 30, 200, out.Engine)) return ".Engine must be a number 30..200";
  if (!Number(t, "Direksiyon_Katsayisi", 0.1f, 5, out.Direksiyon_Katsayisi))
    return ".Direksiyon_Katsayisi must be a number 0.1..5";
  if (!Number(t, "airRes", 0, 20, out.airRes)) return ".airRes must be a number 0..20";
  if (std::string e = ParseGears(t, out); !e.empty()) return e;
  if (std::string e = ParseSteering(t, out); !e.empty()) return e;
  for (const TuningExtraRange& r : kTuningExtras) {
    if (!t.contains(r.key)) continue;
    float v = 0;
    if (!Number(t, r.key, r.min, r.max, v))
      return std::string(".") + r.key + " must be a number " + std::to_string(r.min) + ".." +
             std::to_string(r.max);
    out.extras[r.key] = v;
  }
  if (const auto b = t.find("body"); b != t.end()) {
    if (!b->is_array() || b->size() != 3) return ".body must be [r, g, b]";
    for (const json& c : *b) {
      if (!c.is_number() || c.get<double>() < 0 || c.get<double>() > 1)
        return ".body must be [r, g, b] in 0..1";
      out.body.push_back(float(c.get<double>()));
    }
  }
  return {};
}

std::string ParseItems(const json& root, const char* section, std::size_t count,
                       std::vector<CatalogueItem>& out) {
  const auto it = root.find(section);
  if (it == root.end() || !it->is_array()) return std::string(section) + " must be a list";
  if (it->size() != count)
    return std::string(section) + " must have " + std::to_string(count) + " entries, not " +
           std::to_string(it->size());
  for (std::size_t i = 0; i < count; ++i) {
    const json& e = (*it)[i];
    const std::string where = std::string(section) + "[" + std::to_string(i) + "]";
    if (!e.is_object()) return where + " must be an object";
    const auto name = e.find("name");
    if (name == e.end() || !name->is_string() || name->get<std::string>().empty())
      return where + ".name must be a text";
    const auto price = e.find("price");
    if (price == e.end() || !price->is_number_integer() || price->get<long long>() < 0 ||
        price->get<long long>() > 1000000000)
      return where + ".price must be a whole number 0 or more";
    if (i == 0 && price->get<long long>() != 0)
      return where + ".price must be 0: the first is owned from the start";
    CatalogueItem item{name->get<std::string>(), int(price->get<long long>()), std::nullopt};
    if (const auto t = e.find("tuning"); t != e.end()) {
      BikeTuningEntry tuning;
      if (std::string fault = ParseTuning(*t, tuning); !fault.empty()) return where + ".tuning" + fault;
      item.tuning = std::move(tuning);
    }
    out.push_back(std::move(item));
  }
  return {};
}

}  // namespace

std::optional<Catalogue> Catalogue::Parse(std::string_view text, std::string* error) {
  json root;
  try {
    root = json::parse(text);
  } catch (const json::parse_error& e) {
    if (error) *error = std::string("catalogue: not JSON: ") + e.what();
    return std::nullopt;
  }
  if (!root.is_object()) {
    if (error) *error = "catalogue: must be a JSON object";
    return std::nullopt;
  }
  Catalogue c;
  std::string e = ParseItems(root, "bikes", kBikeCount, c.bikes);
  if (e.empty()) e = ParseItems(root, "riders", kRiderCount, c.riders);
  if (!e.empty()) {
    if (error) *error = "catalogue: " + e;
    return std::nullopt;
  }
  return c;
}

std::optional<Catalogue> Catalogue::Load(const std::string& path, std::string* error) {
  const auto text = ReadFile(path);
  if (!text) {
    if (error) *error = "catalogue: cannot read " + path;
    return std::nullopt;
  }
  auto c = Parse(*text, error);
  if (!c && error) *error = path + ": " + *error;
  return c;
}

std::string AssetPath(std::string_view name) {
  const char* env = std::getenv("MOTO_ASSETS_DIR");
#ifdef MOTO_ASSETS_DIR
  const std::string dir = env && *env ? env : MOTO_ASSETS_DIR;
#else
  const std::string dir = env && *env ? env : "assets";
#endif
  return dir + "/" + std::string(name);
}

}  // namespace moto
