// The leaderboard cache record of "/motorcrossliderboard.dat": 400 string
// members, the name texts then the time texts of rows 1-10 of levels 1-20.
// An empty text is kept as a null member.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace moto {

struct liderboardText {
  // Slot 10(L-1) + i-1 holds level L, row i: member "lvl<L>_<i>" in names,
  // "lvl<L>sure<i>" in times.
  std::array<std::string, 200> names;
  std::array<std::string, 200> times;

  static constexpr std::string_view kClassName = "liderboardText";
  static std::string NameMember(std::size_t slot);
  static std::string TimeMember(std::size_t slot);

  std::string Encode() const;
  // Null members read as empty texts; a member of another type or another
  // root class is an error (one line).
  static std::optional<liderboardText> Decode(std::string_view bytes, std::string* error);
};

}  // namespace moto
