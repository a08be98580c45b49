// The back-end over HTTP (libcurl): JSON POSTs to <base>/v1/..., the
// sign-in ticket sent as "Authorization: Bearer". A request that does not
// complete within the settings' time-out fails with code 1201; one that
// cannot connect with 1200.
#pragma once

#include <string>

#include "platform/online/BackendSettings.h"
#include "platform/online/WorkerBackendClient.h"

struct curl_slist;

namespace moto {

class HttpBackendClient final : public WorkerBackendClient {
 public:
  // `baseUrl`: "http://host:port" or "https://...", without a trailing "/v1".
  HttpBackendClient(std::string baseUrl, const BackendSettings& settings);
  ~HttpBackendClient() override;

 protected:
  Result<online::LoginReply> DoLogin(const online::LoginRequest& request) override;
  Result<online::RegisterReply> DoRegister(const online::RegisterRequest& request) override;
  Result<online::DisplayNameReply> DoUpdateDisplayName(const online::DisplayNameRequest& request) override;
  Result<online::LeaderboardReply> DoGetLeaderboard(const online::LeaderboardRequest& request) override;
  Result<online::NoReply> DoUpdateStatistics(const online::StatisticsRequest& request) override;
  Result<online::NoReply> DoUpdateUserData(const online::UserDataUpdateRequest& request) override;
  Result<online::UserDataReply> DoGetUserData(const online::UserDataRequest& request) override;
  Result<online::RunSubmitReply> DoSubmitRun(const online::RunSubmitRequest& request) override;
  Result<online::RunReply> DoGetRun(const online::RunRequest& request) override;

 private:
  struct Answer {
    int status = 0;  // HTTP status; 0 when no answer came
    std::string body;
    std::optional<online::ServiceError> transportError;
  };
  Answer Post(const std::string& path, const std::string& body, int timeoutMs);
  void Configure(void* curl, const std::string& url, curl_slist* headers, const std::string& body, void* sink,
                 int timeoutMs) const;
  // `timeoutMs` 0: the settings' request timeout.
  template <class Reply, class Request>
  Result<Reply> Call(const std::string& path, const Request& request, int timeoutMs = 0);

  std::string baseUrl_;
  BackendSettings settings_;
  void* curl_ = nullptr;  // CURL*, worker thread only
  std::string ticket_;    // worker thread only
};

}  // namespace moto
