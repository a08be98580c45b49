/*
 * Turns the ground file's JSON into a table of materials and per-biome choices, then resolves that
 * table for one level. Parsing starts from built-in values and lays the file's fields over them,
 * so a partial file is enough; a fault that is found drops the whole file and gives the built-in
 * table with the reason in `error`. GameGroundTable keeps one table for the whole run, and
 * LevelGroundMaterials lays a level's own materials and names over the table it is given.
 */
#include "scenes/level/GroundTable.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace moto {

using nlohmann::json;

namespace {

GroundMaterial Material(const char* name, float grip, float rolling, float sinkage) {
  GroundMaterial m;
  m.name = name;
  m.grip = grip;
  m.rollingResistance = rolling;
  m.sinkage = sinkage;
  return m;
}

// The same values as assets/ground.json: what a build without its assets rides on.
GroundTable BuiltIn() {
  GroundTable t;
  for (const GroundMaterial& m : {Material("dirt", 1.0f, 0.02f, 0.0f), Material("grass", 0.6f, 0.25f, 0.04f),
                                  Material("sand", 0.6f, 0.3f, 0.042f), Material("mud", 0.45f, 0.35f, 0.04f),
                                  Material("rock", 0.7f, 0.1f, 0.0f)})
    t.materials[m.name] = m;
  // The order is track, offTrack, steep, steepSlope. The names are not checked here, so they must
  // match keys filled in above.
  t.biomes[Biome::Valley] = {"dirt", "grass", "rock", 0.7f};
  t.biomes[Biome::Quarry] = {"dirt", "sand", "rock", 0.55f};
  t.biomes[Biome::Coast] = {"dirt", "sand", "rock", 0.7f};
  t.biomes[Biome::Forest] = {"dirt", "mud", "rock", 0.7f};
  t.biomes[Biome::Mountain] = {"dirt", "grass", "rock", 0.5f};
  return t;
}

// An absent key gives the fallback. A key that is present must hold a number within the limits, so
// null or a text throws instead of falling back.
float NumberIn(const json& o, const char* key, float fallback, float lo, float hi, const std::string& path) {
  if (!o.contains(key)) return fallback;
  const json& v = o.at(key);
  if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo || v.get<double>() > hi)
    throw std::runtime_error(path + "." + key + ": must be a number from " + std::to_string(lo) + " to " +
                             std::to_string(hi));
  return v.get<float>();
}

std::string NameIn(const json& o, const char* key, const std::string& fallback, const GroundTable& t,
                   const std::string& path) {
  if (!o.contains(key)) return fallback;
  // The name is looked up in the table as it stands now, which is why Read takes in "materials"
  // before "biomes": a biome can then name a material that the same file adds.
  if (!o.at(key).is_string() || !t.materials.count(o.at(key).get<std::string>()))
    throw std::runtime_error(path + "." + key + ": must name one of the materials");
  return o.at(key).get<std::string>();
}

void Read(const json& doc, GroundTable& t) {
  if (!doc.is_object()) throw std::runtime_error("expected an object");
  if (doc.contains("materials")) {
    if (!doc.at("materials").is_object()) throw std::runtime_error("materials: expected an object");
    for (const auto& [name, m] : doc.at("materials").items()) {
      const std::string path = "materials." + name;
      if (!m.is_object()) throw std::runtime_error(path + ": expected an object");
      // Finds the built-in entry or makes a new one with GroundMaterial's defaults; each field
      // then falls back to what is already there. With {"mud": {"grip": 0.5}} mud keeps its
      // rolling resistance of 0.35 and its sinkage of 0.04.
      GroundMaterial& g = t.materials[name];
      g.name = name;
      g.grip = NumberIn(m, "grip", g.grip, 0.0f, 2.0f, path);
      g.rollingResistance = NumberIn(m, "rollingResistance", g.rollingResistance, 0.0f, 2.0f, path);
      g.sinkage = NumberIn(m, "sinkage", g.sinkage, 0.0f, 0.2f, path);
    }
  }
  const std::map<std::string, Biome> biomes = {{"valley", Biome::Valley},
                                               {"quarry", Biome::Quarry},
                                               {"coast", Biome::Coast},
                                               {"forest", Biome::Forest},
                                               {"mountain", Biome::Mountain}};
  if (!doc.contains("biomes")) return;
  // Walks the known biomes rather than the file's keys, so a biome the file leaves out keeps its
  // built-in choice.
  for (const auto& [name, biome] : biomes) {
    if (!doc.at("biomes").contains(name)) continue;
    const json& b = doc.at("biomes").at(name);
    const std::string path = "biomes." + name;
    if (!b.is_object()) throw std::runtime_error(path + ": expected an object");
    GroundChoice& c = t.biomes[biome];
    c.track = NameIn(b, "track", c.track, t, path);
    c.offTrack = NameIn(b, "offTrack", c.offTrack, t, path);
    c.steep = NameIn(b, "steep", c.steep, t, path);
    c.steepSlope = NumberIn(b, "steepSlope", c.steepSlope, 0.05f, 10.0f, path);
  }
}

}  // namespace

GroundTable ParseGroundTable(const std::string& text, const std::string& file) {
  GroundTable t = BuiltIn();
  // With exceptions turned off, broken text comes back as a discarded value; throwing for it
  // inside the try sends it down the same path as a bad field.
  const json doc = json::parse(text, nullptr, false);
  try {
    if (doc.is_discarded()) throw std::runtime_error("not a valid JSON document");
    Read(doc, t);
  } catch (const std::exception& e) {
    // Read may have changed part of `t` before it threw, so a fresh table is returned instead of a
    // half-read one.
    GroundTable fallback = BuiltIn();
    fallback.error = file + ": " + e.what();
    return fallback;
  }
  return t;
}

const GroundTable& GameGroundTable() {
  // The initialiser runs on the first call only, so the file is read and the warning logged at
  // most once per run.
  static const GroundTable table = [] {
    const std::string path = AssetPath(kGroundAsset);
    const auto text = ReadFile(path);
    GroundTable t = text ? ParseGroundTable(*text, kGroundAsset) : BuiltIn();
    if (!text) t.error = path + ": cannot be read";
    if (!t.error.empty()) Log::Warning("ground: " + t.error + "; the built-in ground is used");
    return t;
  }();
  return table;
}

std::vector<GroundMaterial> LevelGroundMaterials(const LevelData& level, const GroundTable& table,
                                                 float* steepSlope) {
  std::map<std::string, GroundMaterial> materials = table.materials;
  // A level's entry replaces the table's entry of that name as a whole; the two are not merged
  // field by field.
  for (const auto& [name, m] : level.ground.materials) materials[name] = m;
  auto b = table.biomes.find(level.weather.biome);
  const GroundChoice choice = b != table.biomes.end() ? b->second : GroundChoice{};
  auto pick = [&](const std::string& own, const std::string& biome) {
    const std::string& name = own.empty() ? biome : own;
    auto it = materials.find(name);
    if (it != materials.end()) return it->second;
    Log::Warning("ground: " + level.file + " names no material \"" + name + "\"; plain ground is used");
    // An unknown name does not stop the level from loading: it gets default values under the name
    // that was asked for.
    GroundMaterial plain;
    plain.name = name;
    return plain;
  };
  // The level's slope is -1 unless its file gives one, so a value above zero means that the level
  // overrides the biome. Callers that don't need the slope may pass null.
  if (steepSlope) *steepSlope = level.ground.steepSlope > 0.0f ? level.ground.steepSlope : choice.steepSlope;
  return {pick(level.ground.track, choice.track), pick(level.ground.offTrack, choice.offTrack),
          pick(level.ground.steep, choice.steep)};
}

}  // namespace moto
