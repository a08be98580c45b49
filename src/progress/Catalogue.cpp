#include "progress/Catalogue.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "common/Numbering.h"
#include "platform/core/Files.h"

namespace moto {

namespace {

using nlohmann::json;

std::string ParseItems(const json& root, const char* section, std::size_t count, std::vector<CatalogueItem>& out) {
  const auto it = root.find(section);
  if (it == root.end() || !it->is_array()) return std::string(section) + " must be a list";
  if (it->size() != count)
    return std::string(section) + " must have " + std::to_string(count) + " entries, not " + std::to_string(it->size());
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
    if (i == 0 && price->get<long long>() != 0) return where + ".price must be 0: the first is owned from the start";
    out.push_back({name->get<std::string>(), int(price->get<long long>())});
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
