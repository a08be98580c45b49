// The requests and replies of the game's back-end operations, shared by the
// service core, its HTTP face and the game's clients.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace moto::backend {

struct LoginRequest {
  std::string titleId;  // "" = the service's own title
  std::string username;
  std::string password;
};
struct LoginReply {
  std::string ticket;
  std::string playerId;
};

struct RegisterRequest {
  std::string titleId;
  std::string username;
  std::string password;
  bool requireEmail = false;
};
struct RegisterReply {
  std::string ticket;
  std::string playerId;
  std::string username;
};

struct DisplayNameRequest {
  std::string displayName;
};
struct DisplayNameReply {
  std::string displayName;
};

struct LeaderboardRequest {
  std::string statistic;
  int start = 0;
  int max = 10;
};
struct LeaderboardEntry {
  int position = 0;  // 0 = first place
  std::string playerId;
  std::optional<std::string> displayName;
  std::int32_t value = 0;
  // The service rode this entry's run again and it gave this time.
  bool verified = false;
  bool operator==(const LeaderboardEntry&) const = default;
};
struct LeaderboardReply {
  std::vector<LeaderboardEntry> entries;  // highest value first
};

struct StatisticUpdate {
  std::string name;
  std::int32_t value = 0;
};
struct StatisticsRequest {
  std::vector<StatisticUpdate> statistics;
};

struct UserDataUpdateRequest {
  std::map<std::string, std::string> data;  // keys not sent keep their values
};
struct UserDataRequest {
  std::string playerId;  // "" = the signed-in player
};
struct UserDataRecord {
  std::string value;
  bool operator==(const UserDataRecord&) const = default;
};
struct UserDataReply {
  std::map<std::string, UserDataRecord> data;
};

// A finished career run for its level's board: the replay file as it was
// recorded (base64 on the wire) and the level it claims. The service rides
// it again and records its time, marked verified, only when it matches.
struct RunSubmitRequest {
  int level = 0;       // career level 1-20
  std::string replay;  // the replay file's bytes
};
struct RunSubmitReply {
  std::string statistic;   // "level" + level
  std::int32_t value = 0;  // the board's value of the ridden time
  float time = 0.0f;       // s, as the ride gave it
};

// The replay of one board entry (a ghost to race).
struct RunRequest {
  std::string statistic;
  std::string playerId;
};
struct RunReply {
  std::int32_t value = 0;
  std::string replay;  // the replay file's bytes
};

}  // namespace moto::backend
