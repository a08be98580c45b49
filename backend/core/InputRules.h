// Checks on everything a client sends, before it reaches storage. Each
// returns the error that refuses the input, or nothing when it passes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "backend/core/ServiceSettings.h"
#include "backend/wire/ServiceError.h"
#include "backend/wire/ServiceRecords.h"

namespace moto::backend {

class InputRules {
 public:
  explicit InputRules(const InputLimits& limits) : limits_(limits) {}

  std::optional<ServiceError> Username(std::string_view name) const;
  std::optional<ServiceError> Password(std::string_view password) const;
  std::optional<ServiceError> DisplayName(std::string_view name) const;
  std::optional<ServiceError> Leaderboard(const LeaderboardRequest& request) const;
  std::optional<ServiceError> Statistics(const StatisticsRequest& request) const;
  std::optional<ServiceError> UserDataUpdate(const UserDataUpdateRequest& request) const;
  std::optional<ServiceError> PlayerId(std::string_view id) const;

  // Unicode code points of valid UTF-8 text; -1 when it is not valid UTF-8.
  static int CodePoints(std::string_view text);
  // Letters, digits, '.', '-', '_': names that read the same everywhere.
  static bool IsPlainName(std::string_view text);

 private:
  std::optional<ServiceError> StatisticName(std::string_view name, const char* parameter) const;

  InputLimits limits_;
};

}  // namespace moto::backend
