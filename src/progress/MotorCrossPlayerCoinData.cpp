/*
 * Converts the save between its struct and the bytes of an MS-NRBF stream, with a FlatRecord as
 * the step between. Encode goes struct, ToRecord, bytes; Decode goes bytes, record, FromRecord,
 * struct. Both directions run the same VisitMembers list, once with a Writer that appends members
 * and once with a Reader that looks them up by name, so a new member is added to the struct and to
 * that list.
 */
#include "progress/MotorCrossPlayerCoinData.h"

#include "progress/NrbfWriter.h"

namespace moto {

// ToRecord writes this name, but FromRecord compares only the class name, so a record with another
// library name still loads.
const char* const kSaveLibraryName = "motocross, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

namespace {

const char* const kPlaces[3] = {"birinci", "ikinci", "ucuncu"};

std::string Numbered(const char* stem, std::size_t number) { return stem + std::to_string(number); }

// Slot 4 is level 4 / 3 + 1 = 2, place 4 % 3 = 1: "lvl2ikinci" for the name and "lvl2ikinciderece"
// for the time.
std::string PlaceName(std::size_t slot, bool time) {
  return "lvl" + std::to_string(slot / 3 + 1) + kPlaces[slot % 3] + (time ? "derece" : "");
}

// Visits every member in file order with its name: the one list both
// directions share, so reading and writing cannot drift apart.
template <class Self, class Visitor>
void VisitMembers(Self& d, Visitor&& v) {
  // The order of these calls is the member order of a written file. They come to kMemberCount: 11
  // single members, then 7 + 10 + 4 + 20 + 20 in the numbered runs and 60 + 60 in the places, 192
  // in all.
  v.Int("coinData", d.coinData);
  v.Int("noAdsData", d.noAdsData);
  v.Int("gameloginstate", d.gameloginstate);
  v.Str("TitleId", d.TitleId);
  v.Str("CatalogVersion", d.CatalogVersion);
  v.Bool("KeepSessionKey", d.KeepSessionKey);
  v.Bool("SkipLogin", d.SkipLogin);
  v.Str("AuthKey", d.AuthKey);
  v.Str("loginusername", d.loginusername);
  v.Str("loginpassword", d.loginpassword);
  v.Bool("is_user_special_login_local", d.is_user_special_login_local);
  for (std::size_t i = 0; i < d.adam.size(); ++i) v.Int(Numbered("adam", i + 2), d.adam[i]);
  for (std::size_t i = 0; i < d.motor.size(); ++i) v.Int(Numbered("motor", i + 2), d.motor[i]);
  for (std::size_t i = 0; i < d.levelpacket.size(); ++i)
    v.Int(Numbered("levelpacket", i + 2), d.levelpacket[i]);
  for (std::size_t i = 0; i < d.besttimelevel.size(); ++i)
    v.Float(Numbered("besttimelevel", i + 1), d.besttimelevel[i]);
  for (std::size_t i = 0; i < d.starcountlevel.size(); ++i)
    v.Int(Numbered("starcountlevel", i + 1), d.starcountlevel[i]);
  // All 60 names come before the first time; the two runs are not interleaved per level.
  for (std::size_t i = 0; i < d.lvlNames.size(); ++i) v.Str(PlaceName(i, false), d.lvlNames[i]);
  for (std::size_t i = 0; i < d.lvlTimes.size(); ++i) v.Str(PlaceName(i, true), d.lvlTimes[i]);
}

struct Writer {
  nrbf::FlatRecord& rec;
  void Int(std::string name, int v) { rec.AddInt32(std::move(name), v); }
  void Float(std::string name, float v) { rec.AddSingle(std::move(name), v); }
  void Bool(std::string name, bool v) { rec.AddBoolean(std::move(name), v); }
  void Str(std::string name, const std::optional<std::string>& v) { rec.AddString(std::move(name), v); }
};

// Collects the first type error; later members are still visited but the
// result is thrown away.
struct Reader {
  const nrbf::FlatRecord& rec;
  std::string error;
  void Keep(std::string e) {
    // The getters return "" when all is well, so `error` stays empty until the first real fault
    // and is not overwritten after it.
    if (error.empty()) error = std::move(e);
  }
  void Int(const std::string& name, int& v) { Keep(rec.GetInt32(name, v)); }
  void Float(const std::string& name, float& v) { Keep(rec.GetSingle(name, v)); }
  void Bool(const std::string& name, bool& v) { Keep(rec.GetBoolean(name, v)); }
  void Str(const std::string& name, std::optional<std::string>& v) { Keep(rec.GetString(name, v)); }
};

}  // namespace

nrbf::FlatRecord MotorCrossPlayerCoinData::ToRecord() const {
  nrbf::FlatRecord rec;
  rec.className = kClassName;
  rec.libraryName = kSaveLibraryName;
  // *this is const, so Self is deduced as a const type and the visitor gets read-only members;
  // that is why Writer takes values and const references.
  VisitMembers(*this, Writer{rec});
  return rec;
}

std::optional<MotorCrossPlayerCoinData> MotorCrossPlayerCoinData::FromRecord(const nrbf::FlatRecord& record,
                                                                             std::string* error) {
  // Missing members are not errors, so without this check a record of some unrelated class could
  // load as a save full of defaults.
  if (record.className != kClassName) {
    if (error) *error = "the root object is a " + record.className + ", not a " + std::string(kClassName);
    return std::nullopt;
  }
  MotorCrossPlayerCoinData d;
  // A named object, unlike the temporary Writer, because its `error` is read after the visit.
  Reader reader{record, {}};
  VisitMembers(d, reader);
  if (!reader.error.empty()) {
    if (error) *error = reader.error;
    return std::nullopt;
  }
  return d;
}

std::string MotorCrossPlayerCoinData::Encode() const { return nrbf::WriteFlatRecord(ToRecord()); }

std::optional<MotorCrossPlayerCoinData> MotorCrossPlayerCoinData::Decode(std::string_view bytes,
                                                                         std::string* error) {
  const auto rec = nrbf::ReadFlatRecord(bytes, error);
  if (!rec) return std::nullopt;
  return FromRecord(*rec, error);
}

}  // namespace moto
