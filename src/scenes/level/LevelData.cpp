/*
 * Turns a level file's JSON text into a LevelData, or into one line saying what is wrong and
 * where. ParseLevel parses the text, Read walks the document from the top, and the helpers go
 * through a Reader, which pairs a JSON object with its path so that an error can name the field.
 * An absent optional field keeps the default from LevelData.h, while a bad value throws and ends
 * the read. The terrain is read before the track, because the control points are checked against
 * its size.
 */
#include "scenes/level/LevelData.h"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/Files.h"

namespace moto {

using nlohmann::json;

namespace {

// A text from the file as a message shows it: control bytes (a line break
// would split the one-line error) as '?', and at most 40 bytes.
std::string Shown(const std::string& s) {
  std::string out = s.size() > 40 ? s.substr(0, 40) + "..." : s;
  // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 letters, would be
  // negative there, count as below 0x20 and turn into '?'.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

// Thrown inside the parser only; ParseLevel turns it into one line.
struct FieldError {
  // The full path from the root, such as "track.features[2].at"; empty when the document itself is
  // at fault. The type does not derive from std::exception, so ParseLevel needs a catch clause of
  // its own for it.
  std::string field;
  std::string what;
};

// A typed view of one JSON object. The getters share one pattern: an absent key returns the
// fallback unchecked, a present one must have the right type and, for numbers, lie in range. It
// holds a reference into the parsed document, so it must not outlive that document.
class Reader {
 public:
  Reader(const json& node, std::string path) : node_(node), path_(std::move(path)) {}

  // A key whose value is null counts as present, so it fails the type check instead of giving the
  // fallback.
  bool Has(const char* key) const { return node_.contains(key); }
  // The root's path is empty and adds no dot: "width" under "track" gives "track.width", while
  // "track" itself stays "track".
  std::string Path(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
  Reader Child(const char* key) const {
    // Callers test Has first; for an absent key at() would throw the JSON library's own exception,
    // and the message would lack the field's path.
    const json& c = node_.at(key);
    if (!c.is_object()) throw FieldError{Path(key), "expected an object"};
    return Reader(c, Path(key));
  }

  float Number(const char* key, float fallback, float lo, float hi) const {
    if (!Has(key)) return fallback;
    const json& v = node_.at(key);
    if (!v.is_number()) throw FieldError{Path(key), "expected a number"};
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi)
      throw FieldError{Path(key), "must be between " + Fmt(lo) + " and " + Fmt(hi)};
    return static_cast<float>(d);
  }
  int Int(const char* key, int fallback, int lo, int hi) const {
    if (!Has(key)) return fallback;
    const json& v = node_.at(key);
    // The library stores 4.0 as a floating-point number, so only a number written without fraction
    // or exponent passes.
    if (!v.is_number_integer()) throw FieldError{Path(key), "expected a whole number"};
    const auto i = v.get<std::int64_t>();
    // Compared in 64 bits before narrowing: 4294967297 is refused here, where a 32-bit int would
    // have turned it into 1.
    if (i < lo || i > hi)
      throw FieldError{Path(key), "must be between " + std::to_string(lo) + " and " + std::to_string(hi)};
    return static_cast<int>(i);
  }
  bool Bool(const char* key, bool fallback) const {
    if (!Has(key)) return fallback;
    if (!node_.at(key).is_boolean()) throw FieldError{Path(key), "expected true or false"};
    return node_.at(key).get<bool>();
  }
  std::string String(const char* key, const std::string& fallback) const {
    if (!Has(key)) return fallback;
    if (!node_.at(key).is_string()) throw FieldError{Path(key), "expected a text"};
    return node_.at(key).get<std::string>();
  }
  template <class E>
  E Enum(const char* key, E fallback, const std::map<std::string, E>& names) const {
    if (!Has(key)) return fallback;
    const std::string s = String(key, "");
    auto it = names.find(s);
    if (it == names.end()) {
      std::string options;
      // The map is sorted, so the options come out in alphabetical order: "hill" as the terrain's
      // shape gives "'hill' is not one of canyon, dunes, hills, terraces".
      for (const auto& [n, e] : names) options += (options.empty() ? "" : ", ") + n;
      throw FieldError{Path(key), "'" + Shown(s) + "' is not one of " + options};
    }
    return it->second;
  }
  // Calls each(reader, index) for every object of the array `key`.
  template <class F>
  void Array(const char* key, std::size_t maxCount, F each) const {
    if (!Has(key)) return;
    const json& a = node_.at(key);
    if (!a.is_array()) throw FieldError{Path(key), "expected a list"};
    // Checked before the first element is read, so an oversized list costs no further work.
    if (a.size() > maxCount)
      throw FieldError{Path(key), "has more than " + std::to_string(maxCount) + " entries"};
    // The callback gets the raw element and its path, such as "props[3]", not a Reader: control
    // points are arrays, so each callback checks the element's type itself. An absent or empty
    // list makes no calls.
    for (std::size_t i = 0; i < a.size(); ++i) each(a[i], Path(key) + "[" + std::to_string(i) + "]");
  }
  const json& node() const { return node_; }

  static std::string Fmt(float v) {
    // to_string writes six decimals. Stripping zeros stops at the point, which then goes too:
    // 0.250000 becomes "0.25" and 2000.000000 becomes "2000", keeping the zeros before the point.
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }

 private:
  const json& node_;
  std::string path_;
};

// The counterpart of Reader::Child for nodes that have no key of their own: list elements, a
// level's materials and the document's root.
Reader ObjectAt(const json& node, const std::string& path) {
  if (!node.is_object()) throw FieldError{path, "expected an object"};
  return Reader(node, path);
}

Vec3 ReadVec3(const json& node, const std::string& path) {
  if (!node.is_array() || node.size() != 3) throw FieldError{path, "expected [x, y, z]"};
  Vec3 v;
  for (int i = 0; i < 3; ++i) {
    if (!node[i].is_number() || !std::isfinite(node[i].get<double>()))
      throw FieldError{path, "expected [x, y, z]"};
    v[i] = node[i].get<float>();
  }
  return v;
}

// Upper limit for distances along the track. The centreline's length is not known while parsing,
// so a position is not compared with it here.
constexpr float kBig = 100000.0f;

// `t` comes in holding the defaults, and each field passes its current value as the fallback, so
// an absent field stays as it was.
void ReadTerrain(const Reader& r, TerrainSettings& t) {
  t.shape = r.Enum<TerrainShape>("shape", t.shape,
                                 {{"hills", TerrainShape::Hills},
                                  {"terraces", TerrainShape::Terraces},
                                  {"dunes", TerrainShape::Dunes},
                                  {"canyon", TerrainShape::Canyon}});
  t.size = r.Number("size", t.size, 50.0f, 2000.0f);
  t.spacing = r.Number("spacing", t.spacing, 0.25f, 8.0f);
  // The upper limit is 1073741824, which fits an int, so the value passes through Int and back to
  // unsigned unchanged.
  t.seed = static_cast<std::uint32_t>(r.Int("seed", static_cast<int>(t.seed), 0, 1 << 30));
  t.baseHeight = r.Number("baseHeight", t.baseHeight, -500.0f, 500.0f);
  t.hillHeight = r.Number("hillHeight", t.hillHeight, 0.0f, 200.0f);
  t.hillScale = r.Number("hillScale", t.hillScale, 10.0f, 2000.0f);
  t.octaves = r.Int("octaves", t.octaves, 1, 8);
  t.rimHeight = r.Number("rimHeight", t.rimHeight, 0.0f, 300.0f);
  t.rimWidth = r.Number("rimWidth", t.rimWidth, 1.0f, 500.0f);
  t.terraceStep = r.Number("terraceStep", t.terraceStep, 0.5f, 100.0f);
  t.seaLevel = r.Number("seaLevel", t.seaLevel, -500.0f, 500.0f);
  // Needed on top of the single ranges, which would allow 2000 / 0.25 = 8000. A side of 1024 at
  // 0.25 gives exactly 4096 and passes. It runs after both fields are read, so it also covers a
  // default paired with a value from the file.
  if (t.size / t.spacing > 4096.0f)
    throw FieldError{r.Path("spacing"), "gives more than 4096 samples a side"};
}

void ReadTrack(const Reader& r, TrackSettings& t, float terrainSize) {
  t.width = r.Number("width", t.width, 3.0f, 40.0f);
  t.shoulder = r.Number("shoulder", t.shoulder, 0.5f, 60.0f);
  t.smoothing = r.Number("smoothing", t.smoothing, 0.0f, 400.0f);
  t.maxGrade = r.Number("maxGrade", t.maxGrade, 0.01f, 1.0f);
  t.sink = r.Number("sink", t.sink, -5.0f, 5.0f);
  t.closed = r.Bool("closed", t.closed);
  r.Array("points", 2000, [&](const json& p, const std::string& path) {
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
      throw FieldError{path, "expected [x, z]"};
    // Vec2's y holds the world's z here and in the check below.
    const Vec2 v(p[0].get<float>(), p[1].get<float>());
    // Written as a negated "inside" test so that a coordinate that compares false with everything,
    // as NaN does, is refused as well.
    if (!(v.x >= 0 && v.x <= terrainSize && v.y >= 0 && v.y <= terrainSize))
      throw FieldError{path, "lies outside the terrain (0 .. " + Reader::Fmt(terrainSize) + ")"};
    t.points.push_back(v);
  });
  // Also catches an absent "points": Array then makes no calls and the list stays empty.
  if (t.points.size() < 4) throw FieldError{r.Path("points"), "needs at least 4 control points"};
  r.Array("features", 500, [&](const json& node, const std::string& path) {
    const Reader f = ObjectAt(node, path);
    TrackFeature feat;
    feat.kind = f.Enum<FeatureKind>("type", feat.kind,
                                    {{"tabletop", FeatureKind::Tabletop},
                                     {"double", FeatureKind::Double},
                                     {"triple", FeatureKind::Triple},
                                     {"stepUp", FeatureKind::StepUp},
                                     {"stepDown", FeatureKind::StepDown},
                                     {"whoops", FeatureKind::Whoops},
                                     {"roller", FeatureKind::Roller},
                                     {"berm", FeatureKind::Berm},
                                     {"offCamber", FeatureKind::OffCamber}});
    // The one required field of a feature. Zero is a valid place on the track, so a default would
    // hide that the field was forgotten.
    if (!f.Has("at")) throw FieldError{f.Path("at"), "is missing"};
    feat.at = f.Number("at", 0.0f, 0.0f, kBig);
    feat.length = f.Number("length", feat.length, 1.0f, 400.0f);
    feat.height = f.Number("height", feat.height, 0.0f, 20.0f);
    feat.spacing = f.Number("spacing", feat.spacing, 1.0f, 50.0f);
    feat.bank = f.Number("bank", feat.bank, 0.0f, 45.0f);
    t.features.push_back(feat);
  });
}

// {"grip": g, "rollingResistance": r} of one material, over `m`.
void ReadMaterial(const Reader& r, GroundMaterial& m) {
  m.grip = r.Number("grip", m.grip, 0.0f, 2.0f);
  m.rollingResistance = r.Number("rollingResistance", m.rollingResistance, 0.0f, 2.0f);
}

void ReadGround(const Reader& r, GroundOverride& g) {
  // The names are stored unchecked, since the shared material table is not at hand here;
  // LevelGroundMaterials looks them up and warns about an unknown one.
  g.track = r.String("track", g.track);
  g.offTrack = r.String("offTrack", g.offTrack);
  g.steep = r.String("steep", g.steep);
  // The default of -1 lies outside the range but survives, because Number returns the fallback
  // before it checks the limits. That keeps "not given" apart from every value a file can set.
  g.steepSlope = r.Number("steepSlope", g.steepSlope, 0.05f, 10.0f);
  if (!r.Has("materials")) return;
  const Reader ms = r.Child("materials");
  for (const auto& [name, node] : ms.node().items()) {
    // Starts from GroundMaterial's defaults, not from the shared table's entry: a level that gives
    // "grass" only a grip does not inherit the table's rolling resistance for grass.
    GroundMaterial m;
    m.name = name;
    ReadMaterial(ObjectAt(node, ms.Path(name)), m);
    g.materials[name] = m;
  }
}

// Fills a LevelData that owns copies of everything it takes, so nothing in it refers to `doc`
// afterwards. The track is the only block that must be there; the others may be left out.
LevelData Read(const json& doc, const std::string& file) {
  LevelData L;
  L.file = file;
  const Reader r = ObjectAt(doc, "");
  L.kind = r.Enum<LevelKind>("kind", L.kind,
                             {{"career", LevelKind::Career},
                              {"freeRide", LevelKind::FreeRide},
                              {"quickRace", LevelKind::QuickRace}});
  L.level = r.Int("level", L.level, 1, 20);
  L.name = r.String("name", "");
  L.character = r.String("character", "");
  if (r.Has("terrain")) ReadTerrain(r.Child("terrain"), L.terrain);
  if (!r.Has("track")) throw FieldError{"track", "is missing"};
  // Needs the final terrain size, so it must stay after ReadTerrain. Without a "terrain" block the
  // points are checked against the default side of 600 m.
  ReadTrack(r.Child("track"), L.track, L.terrain.size);
  L.pathNodeSpacing = r.Number("pathNodeSpacing", L.pathNodeSpacing, 1.0f, 50.0f);
  L.startAt = r.Number("startAt", L.startAt, 0.0f, kBig);
  L.finishAt = r.Number("finishAt", L.finishAt, 0.0f, kBig);
  r.Array("respawnZones", 200, [&](const json& node, const std::string& path) {
    const Reader z = ObjectAt(node, path);
    RespawnZone zone;
    zone.shape = z.Enum<RespawnShape>("shape", zone.shape,
                                      {{"below", RespawnShape::Below}, {"box", RespawnShape::Box}});
    // ReadVec3 takes a bare node and has no fallback, so Has decides whether the zone's default
    // stays.
    if (z.Has("center")) zone.center = ReadVec3(z.node().at("center"), z.Path("center"));
    if (z.Has("size")) zone.size = ReadVec3(z.node().at("size"), z.Path("size"));
    zone.depth = z.Number("depth", zone.depth, 0.0f, 1000.0f);
    L.respawnZones.push_back(zone);
  });
  r.Array("props", 200, [&](const json& node, const std::string& path) {
    const Reader p = ObjectAt(node, path);
    PropGroup g;
    g.kind = p.Enum<PropKind>("type", g.kind,
                              {{"fence", PropKind::Fence},
                               {"hayBales", PropKind::HayBales},
                               {"tyres", PropKind::Tyres},
                               {"trees", PropKind::Trees},
                               {"rocks", PropKind::Rocks},
                               {"banners", PropKind::Banners},
                               {"finishArch", PropKind::FinishArch},
                               {"floodlights", PropKind::Floodlights},
                               {"ramps", PropKind::Ramps}});
    g.from = p.Number("from", g.from, 0.0f, kBig);
    g.to = p.Number("to", g.to, 0.0f, kBig);
    g.spacing = p.Number("spacing", g.spacing, 0.5f, 500.0f);
    g.count = p.Int("count", g.count, 0, 5000);
    g.clearance = p.Number("clearance", g.clearance, 0.0f, 200.0f);
    g.within = p.Number("within", g.within, 0.0f, 1000.0f);
    L.props.push_back(g);
  });
  if (r.Has("weather")) {
    const Reader w = r.Child("weather");
    L.weather.timeOfDay = w.Enum<TimeOfDay>("timeOfDay", L.weather.timeOfDay,
                                            {{"morning", TimeOfDay::Morning},
                                             {"noon", TimeOfDay::Noon},
                                             {"evening", TimeOfDay::Evening},
                                             {"dusk", TimeOfDay::Dusk},
                                             {"night", TimeOfDay::Night}});
    L.weather.biome = w.Enum<Biome>("biome", L.weather.biome,
                                    {{"valley", Biome::Valley},
                                     {"quarry", Biome::Quarry},
                                     {"coast", Biome::Coast},
                                     {"forest", Biome::Forest},
                                     {"mountain", Biome::Mountain}});
    L.weather.fogDensity = w.Number("fog", L.weather.fogDensity, 0.0f, 0.2f);
    L.weather.rain = w.Bool("rain", L.weather.rain);
    L.weather.lightning = w.Bool("lightning", L.weather.lightning);
  }
  if (r.Has("ground")) ReadGround(r.Child("ground"), L.ground);
  r.Array("opponents", 3, [&](const json& node, const std::string& path) {
    const Reader o = ObjectAt(node, path);
    Opponent op;
    // Bikes 0 to 10 and riders 0 to 7 are the same ranges that GenerateLevel keeps to for its
    // rivals.
    op.bike = o.Int("bike", op.bike, 0, 10);
    op.rider = o.Int("rider", op.rider, 0, 7);
    op.skill = o.Number("skill", op.skill, 0.0f, 1.0f);
    L.opponents.push_back(op);
  });
  if (r.Has("stars")) {
    const Reader s = r.Child("stars");
    L.minCoinTime = s.Number("oneStarAbove", 0.0f, 0.0f, 36000.0f);
    L.maxCoinTime = s.Number("fiveStarsAtOrUnder", 0.0f, 0.0f, 36000.0f);
    // Equal times pass. An absent time counts as 0, so a block with only "fiveStarsAtOrUnder": 90
    // is refused, as 90 > 0, while one with only "oneStarAbove" is accepted.
    if (L.maxCoinTime > L.minCoinTime)
      throw FieldError{"stars.fiveStarsAtOrUnder", "is slower than stars.oneStarAbove"};
  }
  L.coinPerStar = r.Int("coinPerStar", L.coinPerStar, 0, 10000);
  return L;
}

}  // namespace

// Exactly one half of the result is filled: the level on success, the error otherwise. Exceptions
// derived from std::exception and FieldError do not leave this function.
LevelLoadResult ParseLevel(const std::string& text, const std::string& file) {
  LevelLoadResult result;
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    result.error = file + ": not a valid JSON document";
    return result;
  }
  try {
    // Assigned only once Read has returned, so a fault halfway through leaves the level empty
    // rather than partly filled.
    result.level = Read(doc, file);
  } catch (const FieldError& e) {
    result.error = file + ": " + (e.field.empty() ? std::string("the file") : e.field) + ": " + e.what;
  } catch (const std::exception& e) {
    result.error = file + ": " + e.what();
  }
  return result;
}

LevelLoadResult LoadLevelFile(const std::string& path) {
  const auto text = ReadFile(path);
  if (!text) return {std::nullopt, path + ": cannot be read"};
  // The path serves as the file's name, so it is what messages show and what LevelData::file
  // holds.
  return ParseLevel(*text, path);
}

}  // namespace moto
