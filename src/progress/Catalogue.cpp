/*
 * Turns catalogue JSON into a Catalogue, or into a one-line message about the first fault found.
 * Load reads the file and hands its text to Parse, which runs ParseItems over the bikes and then
 * the riders; ParseItems calls the smaller parsers for an entry's optional blocks. The
 * string-returning parsers give an empty string for success and the fault's text otherwise, so
 * each caller must test the result before going on. Nothing half-read gets out: Parse returns
 * either a catalogue with both sections accepted or nullopt.
 */
#include "progress/Catalogue.h"

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "common/Numbering.h"
#include "platform/core/Files.h"

namespace moto {

namespace {

using nlohmann::json;

// Reads a required number from o into out. Out changes only on success; a missing key, a wrong
// type and a value out of range all give the same false, so the caller's message has to cover all
// three.
bool Number(const json& o, const char* key, float lo, float hi, float& out) {
  const auto it = o.find(key);
  if (it == o.end() || !it->is_number()) return false;
  const double v = it->get<double>();
  // Written as a negated "inside the range" test so that a NaN, which fails every comparison,
  // would be refused too. The comparison is done on the double, before narrowing to float.
  if (!(v >= lo && v <= hi)) return false;
  out = float(v);
  return true;
}

// Appends to out.gearRatios and uses its last element as the previous gear, so the list must be
// empty on entry. ParseTuning passes on the fresh entry that ParseItems makes for each item.
std::string ParseGears(const json& t, BikeTuningEntry& out) {
  const auto g = t.find("gears");
  if (g == t.end() || !g->is_array() || g->size() < 5 || g->size() > 6)
    return ".gears must list 5 or 6 ratios";
  for (const json& r : *g) {
    if (!r.is_number() || r.get<double>() <= 0.5 || r.get<double>() > 100)
      return ".gears must be ratios above 0.5";
    // The first ratio has nothing to be compared with. After that 2.5, 1.8, 1.4 passes, while 2.5,
    // 1.8, 2.0 stops at 2.0 because it is above the stored 1.8.
    if (!out.gearRatios.empty() && r.get<double>() >= out.gearRatios.back())
      return ".gears must fall from the lowest gear up";
    out.gearRatios.push_back(float(r.get<double>()));
  }
  return {};
}

// Stores [speed, angle] pairs in rising order of speed, again using the last stored pair as the
// one to beat. The angles may go up or down freely; only their range is checked.
std::string ParseSteering(const json& t, BikeTuningEntry& out) {
  const auto s = t.find("steering");
  if (s == t.end() || !s->is_array() || s->size() < 2)
    return ".steering must list at least two [km/h, degrees] keys";
  for (const json& k : *s) {
    // The order of these tests matters: k[0] and k[1] may be read only once k is known to be an
    // array of exactly two.
    if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number() || k[0].get<double>() < 0 ||
        k[1].get<double>() < 0 || k[1].get<double>() > 60)
      return ".steering keys must be [km/h, degrees] with degrees 0..60";
    if (!out.steering.empty() && k[0].get<double>() <= out.steering.back().first)
      return ".steering speeds must rise";
    out.steering.emplace_back(float(k[0].get<double>()), float(k[1].get<double>()));
  }
  return {};
}

// Faults come back as a suffix starting with "." or a space, because ParseItems puts the entry's
// place in front: "bikes[2]" + ".tuning" + ".gears must list 5 or 6 ratios".
std::string ParseTuning(const json& t, BikeTuningEntry& out) {
  if (!t.is_object()) return " must be an object";
  if (!Number(t, "Engine", 30, 200, out.Engine)) return ".Engine must be a number 30..200";
  if (!Number(t, "Direksiyon_Katsayisi", 0.1f, 5, out.Direksiyon_Katsayisi))
    return ".Direksiyon_Katsayisi must be a number 0.1..5";
  if (!Number(t, "airRes", 0, 20, out.airRes)) return ".airRes must be a number 0..20";
  if (std::string e = ParseGears(t, out); !e.empty()) return e;
  if (std::string e = ParseSteering(t, out); !e.empty()) return e;
  // Extras are optional, but one that is present must be valid. An absent key gets no entry in
  // out.extras, which keeps "not given" distinct from a given 0.
  for (const TuningExtraRange& r : kTuningExtras) {
    if (!t.contains(r.key)) continue;
    float v = 0;
    if (!Number(t, r.key, r.min, r.max, v))
      return std::string(".") + r.key + " must be a number " + std::to_string(r.min) + ".." +
             std::to_string(r.max);
    out.extras[r.key] = v;
  }
  // An absent body leaves out.body empty; a valid one leaves exactly three components in it.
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

// "#rrggbb" into c; false for anything else.
bool ParseColour(const json& v, Color& c) {
  if (!v.is_string()) return false;
  const std::string t = v.get<std::string>();
  if (t.size() != 7 || t[0] != '#') return false;
  float ch[3];
  for (int i = 0; i < 3; ++i) {
    int n = 0;
    // Two hex digits make one channel, the high digit first. For "#ff8000" and i = 1 the digits
    // are t[3] = '8' and t[4] = '0', so n = 8 * 16 + 0 = 128 and the channel is 128 / 255, about
    // 0.502.
    for (int k = 0; k < 2; ++k) {
      const char d = t[static_cast<std::size_t>(1 + 2 * i + k)];
      const int x = d >= '0' && d <= '9'   ? d - '0'
                    : d >= 'a' && d <= 'f' ? d - 'a' + 10
                    : d >= 'A' && d <= 'F' ? d - 'A' + 10
                                           : -1;
      if (x < 0) return false;
      n = n * 16 + x;
    }
    ch[i] = static_cast<float>(n) / 255.0f;
  }
  // Assigned only after all six digits have passed, so a bad text leaves c as it was. Alpha is
  // always 1, since the format has no digits for it.
  c = Color{ch[0], ch[1], ch[2], 1.0f};
  return true;
}

// A missing look is fine and leaves item.look unset, but a look that is present must be complete:
// each of the eight colours and the helmet design is required.
std::string ParseLook(const json& e, const std::string& where, CatalogueItem& item) {
  const auto it = e.find("look");
  if (it == e.end()) return {};
  if (!it->is_object()) return where + ".look must be an object";
  CatalogueRiderLook look;
  // Pairs each JSON key with the field it fills, so the loop can both store the value and name the
  // key in its message. The pointers refer to the local look, which reaches the item only when
  // everything has passed.
  const std::pair<const char*, Color*> colours[] = {{"jersey", &look.jersey},
                                                    {"jerseyTrim", &look.jerseyTrim},
                                                    {"pants", &look.pants},
                                                    {"boots", &look.boots},
                                                    {"gloves", &look.gloves},
                                                    {"helmet", &look.helmet},
                                                    {"helmetAccent", &look.helmetAccent},
                                                    {"goggles", &look.goggles}};
  for (const auto& [key, out] : colours) {
    const auto c = it->find(key);
    if (c == it->end() || !ParseColour(*c, *out))
      return where + ".look." + key + " must be a colour \"#rrggbb\"";
  }
  const auto d = it->find("helmetDesign");
  // An integer type is demanded, so 2.0 is refused although its value would be in range.
  if (d == it->end() || !d->is_number_integer() || d->get<long long>() < 0 || d->get<long long>() > 3)
    return where + ".look.helmetDesign must be 0, 1, 2 or 3";
  look.helmetDesign = static_cast<int>(d->get<long long>());
  item.look = look;
  return {};
}

// Follows the same all-or-nothing rule as ParseLook: no sound block is accepted, a block lacking
// one of its values is not.
std::string ParseSound(const json& e, const std::string& where, CatalogueItem& item) {
  const auto it = e.find("sound");
  if (it == e.end()) return {};
  if (!it->is_object()) return where + ".sound must be an object";
  CatalogueBikeSound s;
  // Volumes and pitches the sources accept: within -3..3.
  const std::pair<const char*, float*> values[] = {
      {"highRpmVolume", &s.highRpmVolume}, {"highRpmVolumeOffsett", &s.highRpmVolumeOffsett},
      {"highRpmPitch", &s.highRpmPitch},   {"highRpmPitchOffset", &s.highRpmPitchOffset},
      {"idleVolume", &s.idleVolume},       {"idlePitchOffset", &s.idlePitchOffset},
      {"skidVolume", &s.skidVolume}};
  for (const auto& [key, out] : values) {
    const auto v = it->find(key);
    if (v == it->end() || !v->is_number() || !(std::fabs(v->get<double>()) <= 3.0))
      return where + ".sound." + key + " must be a number from -3 to 3";
    *out = static_cast<float>(v->get<double>());
  }
  item.sound = s;
  return {};
}

// Finds the text in names by exact, case-sensitive match and stores its index. That index is what
// the model keeps, so reordering a names array changes the meaning of the stored numbers.
template <std::size_t N>
bool ParseChoice(const json& v, const std::array<std::string_view, N>& names, int& out) {
  if (!v.is_string()) return false;
  for (std::size_t i = 0; i < N; ++i)
    if (v.get<std::string>() == names[i]) {
      out = static_cast<int>(i);
      return true;
    }
  return false;
}

// Builds the list of choices for a message: names a, b, c become "a", "b" or "c", each in quotes.
// The last separator is " or " and the earlier ones are commas.
template <std::size_t N>
std::string ChoiceList(const std::array<std::string_view, N>& names) {
  std::string list;
  for (std::size_t i = 0; i < N; ++i)
    list += (i ? (i + 1 == N ? " or \"" : ", \"") : "\"") + std::string(names[i]) + "\"";
  return list;
}

std::string ParseModel(const json& e, const std::string& where, CatalogueItem& item) {
  const auto it = e.find("model");
  if (it == e.end()) return {};
  if (!it->is_object()) return where + ".model must be an object";
  CatalogueBikeModel m;
  // Reads one named part into out and returns the fault, taking the allowed names from the same
  // array it matches against, so the message cannot drift from the check.
  const auto choice = [&](const char* key, const auto& names, int& out) -> std::string {
    const auto v = it->find(key);
    if (v == it->end() || !ParseChoice(*v, names, out))
      return where + ".model." + key + " must be " + ChoiceList(names);
    return {};
  };
  // All five choices are evaluated, left to right, before the loop starts. The fault reported is
  // therefore the first in this order, and whatever the others wrote went into the local m, which
  // is dropped on return.
  for (std::string fault : {choice("tank", kBikeTanks, m.tank), choice("plate", kBikePlates, m.plate),
                            choice("exhaust", kBikeExhausts, m.exhaust),
                            choice("frame", kBikeFrames, m.frame), choice("fork", kBikeForks, m.fork)})
    if (!fault.empty()) return fault;
  const auto size = it->find("engineSize");
  if (size == it->end() || !size->is_number() || !(size->get<double>() >= 0.7 && size->get<double>() <= 1.4))
    return where + ".model.engineSize must be a number from 0.7 to 1.4";
  m.engineSize = static_cast<float>(size->get<double>());
  const auto wheels = it->find("wheels");
  const auto radius = [](const json& r) {
    return r.is_number() && r.get<double>() >= 0.26 && r.get<double>() <= 0.40;
  };
  // The size is tested before the elements are indexed; indexing past the end of a const JSON
  // array is undefined rather than an exception.
  if (wheels == it->end() || !wheels->is_array() || wheels->size() != 2 || !radius((*wheels)[0]) ||
      !radius((*wheels)[1]))
    return where + ".model.wheels must be [front, rear] radii from 0.26 to 0.40 m";
  m.frontWheel = static_cast<float>((*wheels)[0].get<double>());
  m.rearWheel = static_cast<float>((*wheels)[1].get<double>());
  const auto plate = it->find("plateColour");
  if (plate == it->end() || !ParseColour(*plate, m.plateColour))
    return where + ".model.plateColour must be a colour \"#rrggbb\"";
  item.model = m;
  return {};
}

// Reads one section into out, stopping at the first bad entry. Entries before it stay in out, so a
// caller must discard the list on a fault, as Parse does. Bikes and riders share these rules, and
// no optional block is demanded of either.
std::string ParseItems(const json& root, const char* section, std::size_t count,
                       std::vector<CatalogueItem>& out) {
  const auto it = root.find(section);
  if (it == root.end() || !it->is_array()) return std::string(section) + " must be a list";
  // The count must match exactly, neither short nor long, so a change of kBikeCount or kRiderCount
  // needs the JSON changed with it.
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
    // The upper limit of 1000000000 keeps the later conversion to int from overflowing.
    if (price == e.end() || !price->is_number_integer() || price->get<long long>() < 0 ||
        price->get<long long>() > 1000000000)
      return where + ".price must be a whole number 0 or more";
    if (i == 0 && price->get<long long>() != 0)
      return where + ".price must be 0: the first is owned from the start";
    // Positional initialisation: name, price, then the four optional blocks, all unset. Adding or
    // reordering fields in CatalogueItem means revisiting this list.
    CatalogueItem item{name->get<std::string>(),
                       int(price->get<long long>()),
                       std::nullopt,
                       std::nullopt,
                       std::nullopt,
                       std::nullopt};
    if (const auto t = e.find("tuning"); t != e.end()) {
      BikeTuningEntry tuning;
      if (std::string fault = ParseTuning(*t, tuning); !fault.empty()) return where + ".tuning" + fault;
      item.tuning = std::move(tuning);
    }
    // Each parser runs only while fault is still empty, so a later success cannot overwrite an
    // earlier fault.
    std::string fault = ParseLook(e, where, item);
    if (fault.empty()) fault = ParseSound(e, where, item);
    if (fault.empty()) fault = ParseModel(e, where, item);
    if (!fault.empty()) return fault;
    out.push_back(std::move(item));
  }
  return {};
}

}  // namespace

// Every exception of the JSON library becomes one line of its own: a number
// beyond a double's range ("1e400") is out_of_range, not a parse_error.
std::optional<Catalogue> Catalogue::Parse(std::string_view text, std::string* error) {
  std::string fault;
  try {
    const json root = json::parse(text);
    if (!root.is_object()) {
      fault = "must be a JSON object";
    } else {
      Catalogue c;
      fault = ParseItems(root, "bikes", kBikeCount, c.bikes);
      if (fault.empty()) fault = ParseItems(root, "riders", kRiderCount, c.riders);
      // The only successful exit; every other path falls through to the shared error report below
      // with fault filled in.
      if (fault.empty()) return c;
    }
  } catch (const json::parse_error& e) {
    // The specific JSON exceptions must be caught before std::exception, their base class, or its
    // handler would take them all and the messages would lose their distinction.
    fault = std::string("not JSON: ") + e.what();
  } catch (const json::out_of_range& e) {
    fault = std::string("a number too large: ") + e.what();
  } catch (const std::exception& e) {
    fault = std::string("cannot be read: ") + e.what();
  }
  // Error may be null when the caller only wants to know whether parsing worked. On success it is
  // left untouched, so the returned optional is the thing to test, not the text.
  if (error) *error = "catalogue: " + fault;
  return std::nullopt;
}

// Reports an unreadable file itself and leaves the content to Parse. Both failures return nullopt.
std::optional<Catalogue> Catalogue::Load(const std::string& path, std::string* error) {
  const auto text = ReadFile(path);
  if (!text) {
    if (error) *error = "catalogue: cannot read " + path;
    return std::nullopt;
  }
  auto c = Parse(*text, error);
  // Parse has just filled error, so the path can go in front of its text, giving for example
  // "PATH: catalogue: riders must be a list".
  if (!c && error) *error = path + ": " + *error;
  return c;
}

}  // namespace moto
