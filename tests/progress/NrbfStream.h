// Hand-made MS-NRBF streams for the reader's tests: each call appends one
// record (or one inline value) in the format's byte layout.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace moto::test {

// Nothing is checked or counted, so a test can write broken streams as easily as good ones. Calls
// chain through a reference to the same object; on a temporary, bytes must be copied out within
// the same expression.
class NrbfStream {
 public:
  std::string bytes;

  NrbfStream& U8(std::uint8_t v) {
    bytes.push_back(char(v));
    return *this;
  }
  NrbfStream& I32(std::int32_t v) {
    // Low byte first. The unsigned cast keeps the shift free of sign bits: -1 gives ff ff ff ff.
    for (int i = 0; i < 4; ++i) bytes.push_back(char((std::uint32_t(v) >> (8 * i)) & 0xff));
    return *this;
  }
  NrbfStream& Text(const std::string& s) {
    std::uint32_t n = std::uint32_t(s.size());
    // The body runs at least once, so an empty text still gets its length byte 0. A size of 300
    // gives ac, then 02.
    do {
      U8(std::uint8_t((n & 0x7f) | (n > 0x7f ? 0x80 : 0)));
      n >>= 7;
    } while (n);
    bytes += s;
    return *this;
  }
  NrbfStream& Header(std::int32_t rootId = 1) { return U8(0).I32(rootId).I32(-1).I32(1).I32(0); }
  NrbfStream& Library(std::int32_t id, const std::string& name) { return U8(12).I32(id).Text(name); }
  // Members: name, binary type (0 primitive, 1 string, 2 object, ...), primitive type (for 0).
  struct Member {
    std::string name;
    std::uint8_t binary;
    std::uint8_t primitive = 0;
  };
  NrbfStream& Class(std::int32_t id, const std::string& name, const std::vector<Member>& members,
                    std::int32_t lib) {
    U8(5).I32(id).Text(name).I32(std::int32_t(members.size()));
    // The format groups by column, not by member: all names, all binary types, then a primitive
    // type for just the members that need one. For Trio that is n a b, then 0 1 1, then a single
    // 8, then the library id.
    for (const auto& m : members) Text(m.name);
    for (const auto& m : members) U8(m.binary);
    for (const auto& m : members)
      if (m.binary == 0 || m.binary == 7) U8(m.primitive);
    return I32(lib);
  }
  NrbfStream& String(std::int32_t id, const std::string& s) { return U8(6).I32(id).Text(s); }
  NrbfStream& Ref(std::int32_t id) { return U8(9).I32(id); }
  NrbfStream& Null() { return U8(10); }
  NrbfStream& Nulls256(std::uint8_t n) { return U8(13).U8(n); }
  NrbfStream& Nulls(std::int32_t n) { return U8(14).I32(n); }
  NrbfStream& End() { return U8(11); }
};

inline constexpr std::uint8_t kInt32 = 8;
inline constexpr std::uint8_t kSingle = 11;
inline constexpr std::uint8_t kBoolean = 1;

}  // namespace moto::test
