// A flat record: one class instance whose members are primitives and
// strings, the shape of every file the game keeps (the save, the legacy coin
// file, the leaderboard cache). Read from any MS-NRBF document whose root is
// such an instance, and written back by NrbfWriter.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "progress/NrbfDocument.h"
#include "progress/NrbfTypes.h"

namespace moto::nrbf {

struct FlatMember {
  enum class Kind : std::uint8_t { Null, Primitive, String, Other };
  std::string name;
  MemberType type;  // as declared by the class
  Kind kind = Kind::Null;
  Value value;       // Primitive: its type and bits
  std::string text;  // String, and the text of a Decimal
};

class FlatRecord {
 public:
  std::string className;
  std::string libraryName;

  const std::vector<FlatMember>& members() const { return members_; }
  // The first member of that name, or null.
  const FlatMember* Find(std::string_view name) const;

  void AddInt32(std::string name, std::int32_t v);
  void AddSingle(std::string name, float v);
  void AddBoolean(std::string name, bool v);
  // nullopt is written as a null record.
  void AddString(std::string name, const std::optional<std::string>& v);
  void Add(FlatMember member);

  // Typed reads by name. A missing member leaves `out` as it is and is not
  // an error; a member of another type is: the result is then one line
  // naming it ("member coinData is a String, not Int32"), else "".
  std::string GetInt32(std::string_view name, std::int32_t& out) const;
  std::string GetSingle(std::string_view name, float& out) const;
  std::string GetBoolean(std::string_view name, bool& out) const;
  std::string GetString(std::string_view name, std::optional<std::string>& out) const;

  // The root instance of a document, its string members resolved.
  static std::optional<FlatRecord> FromDocument(const Document& doc, std::string* error);

 private:
  std::string GetPrimitive(std::string_view name, PrimitiveType type, std::uint64_t& bits, bool& found) const;

  std::vector<FlatMember> members_;
  // Name -> first member of that name; built by the first Find (a record
  // being written never needs it).
  mutable std::map<std::string, std::size_t, std::less<>> index_;
  mutable bool indexed_ = false;
};

// Reads a whole stream whose root is a flat record.
std::optional<FlatRecord> ReadFlatRecord(std::string_view bytes, std::string* error);

}  // namespace moto::nrbf
