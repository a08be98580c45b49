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

}  // namespace moto::backend
