#include "progress/SaveJson.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

#include "progress/MotorCrossPlayerCoinData.h"

namespace moto {

namespace {

nlohmann::ordered_json MemberJson(const nrbf::FlatMember& m) {
  using nrbf::PrimitiveType;
  switch (m.kind) {
    case nrbf::FlatMember::Kind::String:
      return m.text;
    case nrbf::FlatMember::Kind::Primitive:
      break;
    default:
      return nullptr;
  }
  switch (m.value.type) {
    case PrimitiveType::Int32:
      return std::int32_t(std::uint32_t(m.value.bits));
    case PrimitiveType::Boolean:
      return m.value.bits != 0;
    case PrimitiveType::Single: {
      float f = 0;
      const std::uint32_t b = std::uint32_t(m.value.bits);
      std::memcpy(&f, &b, 4);
      // The shortest text that reads back as this float (61.37, not
      // 61.369998931884766); it converts back to the same bits.
      char text[32];
      const auto end = std::to_chars(text, text + sizeof text, f).ptr;
      return std::strtod(std::string(text, end).c_str(), nullptr);
    }
    default:
      return nullptr;  // the save record holds no other primitive
  }
}

}  // namespace

std::optional<std::string> SaveFileToJson(std::string_view bytes, std::string* error) {
  const auto save = MotorCrossPlayerCoinData::Decode(bytes, error);
  if (!save) return std::nullopt;
  // Through the record again, so a member missing from the file shows its
  // default under its own name.
  const nrbf::FlatRecord record = save->ToRecord();
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const nrbf::FlatMember& m : record.members()) out[m.name] = MemberJson(m);
  return out.dump(2) + "\n";
}

}  // namespace moto
