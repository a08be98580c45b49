// The save record: the 192 members of "/motorcrossplayerdata.dat", in the
// order the file keeps them. Numbered runs are arrays here; the member name
// of each slot is given next to it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "progress/FlatRecord.h"

namespace moto {

struct MotorCrossPlayerCoinData {
  using OptString = std::optional<std::string>;  // nullopt = a null member

  int coinData = 0;
  int noAdsData = 0;
  int gameloginstate = 0;
  OptString TitleId;  // back-end settings the game never writes
  OptString CatalogVersion;
  bool KeepSessionKey = false;
  bool SkipLogin = false;
  OptString AuthKey;
  OptString loginusername;
  OptString loginpassword;  // written empty; the password lives in the credential store
  bool is_user_special_login_local = false;
  std::array<int, 7> adam{};              // adam[i] is member "adam<i+2>"
  std::array<int, 10> motor{};            // motor[i] is "motor<i+2>"
  std::array<int, 4> levelpacket{};       // levelpacket[i] is "levelpacket<i+2>"
  std::array<float, 20> besttimelevel{};  // besttimelevel[i] is "besttimelevel<i+1>", seconds
  std::array<int, 20> starcountlevel{};   // starcountlevel[i] is "starcountlevel<i+1>"
  // Per level n (1-20) the first, second and third place: slot 3(n-1)+k of
  // "lvl<n>birinci", "lvl<n>ikinci", "lvl<n>ucuncu" (names) and of the same
  // with "derece" appended (times).
  std::array<OptString, 60> lvlNames;
  std::array<OptString, 60> lvlTimes;

  static constexpr std::string_view kClassName = "MotorCrossPlayerCoinData";
  static constexpr int kMemberCount = 192;

  nrbf::FlatRecord ToRecord() const;
  // Members are matched by name; missing ones keep their defaults. Another
  // root class or a member of the wrong type is an error (one line).
  static std::optional<MotorCrossPlayerCoinData> FromRecord(const nrbf::FlatRecord& record,
                                                            std::string* error);

  std::string Encode() const;
  static std::optional<MotorCrossPlayerCoinData> Decode(std::string_view bytes, std::string* error);
};

// The library name our files carry in their library record.
extern const char* const kSaveLibraryName;

}  // namespace moto
