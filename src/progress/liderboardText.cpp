/*
 * Turns the cached leaderboard texts into the bytes of one flat record and back. Encode and Decode
 * take their member names from the same two helpers, so a change to a name's form makes records
 * already written unreadable.
 */
#include "progress/liderboardText.h"

#include "progress/FlatRecord.h"
#include "progress/MotorCrossPlayerCoinData.h"
#include "progress/NrbfWriter.h"

namespace moto {

std::string liderboardText::NameMember(std::size_t slot) {
  // Both numbers count from 1: slot 57 gives "lvl6_8", slot 199 "lvl20_10".
  return "lvl" + std::to_string(slot / 10 + 1) + "_" + std::to_string(slot % 10 + 1);
}

std::string liderboardText::TimeMember(std::size_t slot) {
  return "lvl" + std::to_string(slot / 10 + 1) + "sure" + std::to_string(slot % 10 + 1);
}

std::string liderboardText::Encode() const {
  nrbf::FlatRecord rec;
  rec.className = kClassName;
  rec.libraryName = kSaveLibraryName;
  auto text = [](const std::string& s) { return s.empty() ? std::nullopt : std::optional<std::string>(s); };
  for (std::size_t i = 0; i < names.size(); ++i) rec.AddString(NameMember(i), text(names[i]));
  for (std::size_t i = 0; i < times.size(); ++i) rec.AddString(TimeMember(i), text(times[i]));
  return nrbf::WriteFlatRecord(rec);
}

std::optional<liderboardText> liderboardText::Decode(std::string_view bytes, std::string* error) {
  const auto rec = nrbf::ReadFlatRecord(bytes, error);
  if (!rec) return std::nullopt;
  if (rec->className != kClassName) {
    // `error` may be null, so it is tested before each write here.
    if (error) *error = "the root object is a " + rec->className + ", not a " + std::string(kClassName);
    return std::nullopt;
  }
  liderboardText d;
  // Returns the error text, empty on success; a null member becomes "".
  auto read = [&](const std::string& name, std::string& out) {
    std::optional<std::string> v;
    std::string e = rec->GetString(name, v);
    out = v.value_or("");
    return e;
  };
  for (std::size_t i = 0; i < 400; ++i) {
    // 257 reads times[57] from "lvl6sure8". The first failure drops the whole record, so no
    // half-filled one is returned.
    std::string e = i < 200 ? read(NameMember(i), d.names[i]) : read(TimeMember(i - 200), d.times[i - 200]);
    if (!e.empty()) {
      if (error) *error = e;
      return std::nullopt;
    }
  }
  return d;
}

}  // namespace moto
