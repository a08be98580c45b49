/*
 * Converts the coin balance to and from a one-member record, leaving the byte format to the flat
 * record reader and writer. Decode yields a value only when reading, class name and member type
 * all pass.
 */
#include "progress/PlayerCoinData.h"

#include "progress/FlatRecord.h"
#include "progress/MotorCrossPlayerCoinData.h"
#include "progress/NrbfWriter.h"

namespace moto {

std::string PlayerCoinData::Encode() const {
  nrbf::FlatRecord rec;
  rec.className = kClassName;
  rec.libraryName = kSaveLibraryName;
  rec.AddInt32("coinData", coinData);
  return nrbf::WriteFlatRecord(rec);
}

std::optional<PlayerCoinData> PlayerCoinData::Decode(std::string_view bytes, std::string* error) {
  const auto rec = nrbf::ReadFlatRecord(bytes, error);
  if (!rec) return std::nullopt;
  if (rec->className != kClassName) {
    if (error) *error = "the root object is a " + rec->className + ", not a " + std::string(kClassName);
    return std::nullopt;
  }
  PlayerCoinData d;
  // GetInt32 reports failure as a non-empty message, which is handed on unchanged.
  if (std::string e = rec->GetInt32("coinData", d.coinData); !e.empty()) {
    if (error) *error = e;
    return std::nullopt;
  }
  return d;
}

}  // namespace moto
