// The back-end inside the game: the service core over a SQLite file in the
// data folder, so accounts, leaderboards and the cloud copy work offline on
// one device. Requests still run on a worker (password hashing and the
// database's flush to disk would stall a frame) and answer on the main
// thread like a remote service.
#pragma once

#include <memory>
#include <string>

#include "backend/core/ServiceCore.h"
#include "platform/online/BackendSettings.h"
#include "platform/online/WorkerBackendClient.h"

namespace moto {

class EmbeddedBackendClient final : public WorkerBackendClient {
 public:
  // `databasePath` is opened on the first request; a file that cannot be
  // opened fails that request with code 1110 and is tried again on the next.
  EmbeddedBackendClient(std::string databasePath, const BackendSettings& settings,
                        backend::ServiceSettings service = {});
  ~EmbeddedBackendClient() override;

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
  // The core, opened when first needed (worker thread only).
  backend::ServiceCore* Core();
  template <class Reply, class Op>
  Result<Reply> AsCaller(Op op);

  std::string databasePath_;
  backend::ServiceSettings service_;
  std::unique_ptr<backend::ServiceCore> core_;
  std::string ticket_;  // of the last sign-in; worker thread only
};

}  // namespace moto
