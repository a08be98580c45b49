/*
 * Turns a flat record into stream bytes in one forward pass: the stream header, the library, the
 * class description, then one value per member and the end mark. All of it is appended to a single
 * Out buffer, and nothing is patched afterwards. Values carry no names, so they must follow the
 * same member order as the class description.
 */
#include "progress/NrbfWriter.h"

#include <cassert>
#include <cstdint>
#include <map>

namespace moto::nrbf {

namespace {

constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;
// String ids count up from here, clear of the root and library ids, because references find their
// target by id.
constexpr std::int32_t kFirstStringId = 3;

class Out {
 public:
  std::string bytes;

  void U8(std::uint8_t v) { bytes.push_back(char(v)); }
  // Appends the low n bytes, lowest first, whatever the host's byte order. Higher bits are
  // dropped, so a sign-extended Int32 of -2 becomes fe ff ff ff.
  void Raw(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) bytes.push_back(char((v >> (8 * i)) & 0xff));
  }
  void I32(std::int32_t v) { Raw(std::uint32_t(v), 4); }
  void Record(RecordType t) { U8(std::uint8_t(t)); }
  // The length prefix counts bytes, not characters, in groups of 7 bits, low group first, with the
  // high bit set while more follow: 300 gives ac 02. The do-while makes an empty string still
  // write its single 0 byte.
  void String(const std::string& s) {
    std::uint32_t n = std::uint32_t(s.size());
    do {
      const std::uint8_t b = n & 0x7f;
      n >>= 7;
      U8(n ? (b | 0x80) : b);
    } while (n);
    bytes += s;
  }
  // Writes the code point as UTF-8, one to four bytes with no length prefix: 0xe9 becomes c3 a9.
  void Char(std::uint32_t cp) {
    if (cp < 0x80) {
      U8(std::uint8_t(cp));
    } else if (cp < 0x800) {
      U8(std::uint8_t(0xc0 | (cp >> 6)));
      U8(std::uint8_t(0x80 | (cp & 0x3f)));
    } else if (cp < 0x10000) {
      U8(std::uint8_t(0xe0 | (cp >> 12)));
      U8(std::uint8_t(0x80 | ((cp >> 6) & 0x3f)));
      U8(std::uint8_t(0x80 | (cp & 0x3f)));
    } else {
      U8(std::uint8_t(0xf0 | (cp >> 18)));
      U8(std::uint8_t(0x80 | ((cp >> 12) & 0x3f)));
      U8(std::uint8_t(0x80 | ((cp >> 6) & 0x3f)));
      U8(std::uint8_t(0x80 | (cp & 0x3f)));
    }
  }
};

int PrimitiveSize(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
      return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
      return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
      return 4;
    default:
      return 8;
  }
}

void WritePrimitive(Out& out, const FlatMember& m) {
  switch (m.value.type) {
    case PrimitiveType::Char:
      out.Char(std::uint32_t(m.value.bits));
      break;
    // A decimal goes out as its text, since bits holds only an index for it.
    case PrimitiveType::Decimal:
      out.String(m.text);
      break;
    default:
      out.Raw(m.value.bits, PrimitiveSize(m.value.type));
      break;
  }
}

void WriteClassHeader(Out& out, const FlatRecord& record) {
  out.Record(RecordType::ClassWithMembersAndTypes);
  out.I32(kRootId);
  out.String(record.className);
  out.I32(std::int32_t(record.members().size()));
  for (const FlatMember& m : record.members()) out.String(m.name);
  // The type lists are separate passes: first one kind byte for each member, then a primitive code
  // for the primitive ones alone. Int32, String, Boolean gives 0 1 0, then 8 1. A null member is
  // declared as String too.
  for (const FlatMember& m : record.members())
    out.U8(std::uint8_t(m.kind == FlatMember::Kind::Primitive ? BinaryType::Primitive : BinaryType::String));
  for (const FlatMember& m : record.members())
    if (m.kind == FlatMember::Kind::Primitive) out.U8(std::uint8_t(m.value.type));
  out.I32(kLibraryId);
}

}  // namespace

std::string WriteFlatRecord(const FlatRecord& record) {
  Out out;
  out.bytes.reserve(64 + 24 * record.members().size());
  out.Record(RecordType::SerializedStreamHeader);
  out.I32(kRootId);
  out.I32(-1);
  out.I32(1);
  out.I32(0);
  out.Record(RecordType::BinaryLibrary);
  out.I32(kLibraryId);
  out.String(record.libraryName);
  WriteClassHeader(out, record);

  std::map<std::string, std::int32_t, std::less<>> written;  // text -> its string object id
  std::int32_t nextId = kFirstStringId;
  for (const FlatMember& m : record.members()) {
    assert(m.kind != FlatMember::Kind::Other);
    if (m.kind == FlatMember::Kind::Primitive) {
      WritePrimitive(out, m);
    } else if (m.kind != FlatMember::Kind::String) {
      out.Record(RecordType::ObjectNull);
    } else if (const auto it = written.find(m.text); it != written.end()) {
      out.Record(RecordType::MemberReference);
      out.I32(it->second);
    } else {
      // Must store the id before nextId++ below moves on, or later references would point at the
      // wrong string.
      written.emplace(m.text, nextId);
      out.Record(RecordType::BinaryObjectString);
      out.I32(nextId++);
      out.String(m.text);
    }
  }
  out.Record(RecordType::MessageEnd);
  return std::move(out.bytes);
}

}  // namespace moto::nrbf
