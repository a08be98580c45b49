// The vocabulary of MS-NRBF, the binary object serialization format our save
// files and the leaderboard cache are written in: record kinds, member type
// kinds, primitive types, and the small value cell the reader and writer share.
#pragma once

#include <cstdint>
#include <string>

namespace moto::nrbf {

enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

// How a member's value is written: inline (Primitive) or as a record.
enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
  None = 0,  // not a primitive (our own marker; never in a file)
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

// A type that may stand in a member's or an element's type list.
bool IsMemberPrimitive(std::uint8_t type);
const char* PrimitiveTypeName(PrimitiveType type);
const char* BinaryTypeName(BinaryType type);

// One member or array slot. Primitive payloads keep their raw bits (a
// Single's IEEE 754 bits, an Int32 sign-extended); Char keeps its code point,
// Decimal an index into the document's decimal texts. Records in the slot
// (strings, objects, arrays) are held by object id.
struct Value {
  enum class Kind : std::uint8_t { Null, Primitive, Reference };
  Kind kind = Kind::Null;
  PrimitiveType type = PrimitiveType::None;
  std::int32_t ref = 0;
  std::uint64_t bits = 0;

  static Value Null() { return {}; }
  static Value Reference(std::int32_t id) { return {Kind::Reference, PrimitiveType::None, id, 0}; }
  static Value Primitive(PrimitiveType type, std::uint64_t bits) { return {Kind::Primitive, type, 0, bits}; }
};

// Declared type of a member or of an array's elements.
struct MemberType {
  BinaryType binary = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray
  std::string className;                          // SystemClass and Class
  std::int32_t libraryId = 0;                     // Class
};

}  // namespace moto::nrbf
