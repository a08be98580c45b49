#include "backend/core/InputRules.h"

namespace moto::backend {

namespace {

bool HasControlCharacter(std::string_view text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

std::string Range(int lo, int hi) { return std::to_string(lo) + "-" + std::to_string(hi); }

}  // namespace

int InputRules::CodePoints(std::string_view text) {
  int count = 0;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
    if (length == 0 || i + length > text.size()) return -1;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return -1;
    // Overlong two-byte forms would let "A" hide as two bytes.
    if (length == 2 && c < 0xc2) return -1;
    i += length;
    ++count;
  }
  return count;
}

bool InputRules::IsPlainName(std::string_view text) {
  for (char c : text) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::optional<ServiceError> InputRules::Username(std::string_view name) const {
  const int length = CodePoints(name);
  if (length < limits_.usernameMin || length > limits_.usernameMax)
    return InvalidParameter(
        "Username",
        "Username is invalid (" + Range(limits_.usernameMin, limits_.usernameMax) + " characters).");
  if (!IsPlainName(name)) return MakeError(ErrorCode::InvalidUsername);
  return std::nullopt;
}

std::optional<ServiceError> InputRules::Password(std::string_view password) const {
  const int length = CodePoints(password);
  if (length >= 0 && (length < limits_.passwordMin || length > limits_.passwordMax))
    return InvalidParameter(
        "Password",
        "Password is invalid (" + Range(limits_.passwordMin, limits_.passwordMax) + " characters).");
  if (length < 0 || HasControlCharacter(password)) return MakeError(ErrorCode::InvalidPassword);
  return std::nullopt;
}

std::optional<ServiceError> InputRules::DisplayName(std::string_view name) const {
  const int length = CodePoints(name);
  if (length < 0 || HasControlCharacter(name))
    return InvalidParameter("DisplayName", "Display name must be printable UTF-8 text.");
  if (length < limits_.displayNameMin || length > limits_.displayNameMax)
    return InvalidParameter(
        "DisplayName",
        "Display name must be " + Range(limits_.displayNameMin, limits_.displayNameMax) + " characters.");
  return std::nullopt;
}

std::optional<ServiceError> InputRules::StatisticName(std::string_view name, const char* parameter) const {
  if (name.empty() || static_cast<int>(name.size()) > limits_.statisticNameMax || !IsPlainName(name))
    return InvalidParameter(parameter, "Statistic names are 1-" + std::to_string(limits_.statisticNameMax) +
                                           " letters, digits, '.', '-' or '_'.");
  return std::nullopt;
}

std::optional<ServiceError> InputRules::Leaderboard(const LeaderboardRequest& request) const {
  if (auto e = StatisticName(request.statistic, "Statistic")) return e;
  if (request.start < 0 || request.start > limits_.leaderboardMaxStart)
    return InvalidParameter("Start", "Start must be 0-" + std::to_string(limits_.leaderboardMaxStart) + ".");
  if (request.max < 1 || request.max > limits_.leaderboardMaxEntries)
    return InvalidParameter("Max", "Max must be 1-" + std::to_string(limits_.leaderboardMaxEntries) + ".");
  return std::nullopt;
}

std::optional<ServiceError> InputRules::Statistics(const StatisticsRequest& request) const {
  const auto count = static_cast<int>(request.statistics.size());
  if (count < 1 || count > limits_.statisticsPerRequest)
    return InvalidParameter(
        "Statistics", "Send 1-" + std::to_string(limits_.statisticsPerRequest) + " statistics at a time.");
  for (std::size_t i = 0; i < request.statistics.size(); ++i) {
    if (auto e = StatisticName(request.statistics[i].name, "Statistics")) return e;
    for (std::size_t j = 0; j < i; ++j)
      if (request.statistics[j].name == request.statistics[i].name)
        return InvalidParameter("Statistics", "Statistic " + request.statistics[i].name + " is sent twice.");
  }
  return std::nullopt;
}

std::optional<ServiceError> InputRules::UserDataUpdate(const UserDataUpdateRequest& request) const {
  const auto count = static_cast<int>(request.data.size());
  if (count < 1 || count > limits_.dataKeysPerUpdate)
    return InvalidParameter("Data",
                            "Send 1-" + std::to_string(limits_.dataKeysPerUpdate) + " keys at a time.");
  for (const auto& [key, value] : request.data) {
    if (key.empty() || static_cast<int>(key.size()) > limits_.dataKeyMax || !IsPlainName(key))
      return InvalidParameter(
          "Data", "Keys are 1-" + std::to_string(limits_.dataKeyMax) + " letters, digits, '.', '-' or '_'.");
    if (value.size() > limits_.dataValueMaxBytes || CodePoints(value) < 0)
      return InvalidParameter("Data", "Values are UTF-8 text of at most " +
                                          std::to_string(limits_.dataValueMaxBytes) + " bytes.");
  }
  return std::nullopt;
}

std::optional<ServiceError> InputRules::PlayerId(std::string_view id) const {
  if (static_cast<int>(id.size()) > limits_.playerIdMax || !IsPlainName(id))
    return InvalidParameter("PlayerId", "Not a player identifier.");
  return std::nullopt;
}

}  // namespace moto::backend
