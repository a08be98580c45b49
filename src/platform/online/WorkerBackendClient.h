// A back-end client whose requests run one after another on a worker
// thread of its own; replies wait in a queue until the main thread
// delivers them. Subclasses say how one request is carried out.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "backend/wire/Result.h"
#include "platform/online/BackendClient.h"

namespace moto {

class WorkerBackendClient : public BackendClient {
 public:
  WorkerBackendClient();
  ~WorkerBackendClient() override;

  void Login(const online::LoginRequest& request, Success<online::LoginReply> onSuccess,
             Failure onError) override;
  void Register(const online::RegisterRequest& request, Success<online::RegisterReply> onSuccess,
                Failure onError) override;
  void UpdateDisplayName(const online::DisplayNameRequest& request,
                         Success<online::DisplayNameReply> onSuccess, Failure onError) override;
  void GetLeaderboard(const online::LeaderboardRequest& request, Success<online::LeaderboardReply> onSuccess,
                      Failure onError) override;
  void UpdateStatistics(const online::StatisticsRequest& request, Success<online::NoReply> onSuccess,
                        Failure onError) override;
  void UpdateUserData(const online::UserDataUpdateRequest& request, Success<online::NoReply> onSuccess,
                      Failure onError) override;
  void GetUserData(const online::UserDataRequest& request, Success<online::UserDataReply> onSuccess,
                   Failure onError) override;
  void SubmitRun(const online::RunSubmitRequest& request, Success<online::RunSubmitReply> onSuccess,
                 Failure onError) override;
  void GetRun(const online::RunRequest& request, Success<online::RunReply> onSuccess,
              Failure onError) override;

  int DeliverReplies() override;
  int WaitAndDeliver(std::chrono::milliseconds timeout) override;
  int pending() const override { return pending_.load(); }

 protected:
  template <class T>
  using Result = backend::Result<T>;
  // Carried out on the worker thread, one at a time, in the order asked.
  virtual Result<online::LoginReply> DoLogin(const online::LoginRequest& request) = 0;
  virtual Result<online::RegisterReply> DoRegister(const online::RegisterRequest& request) = 0;
  virtual Result<online::DisplayNameReply> DoUpdateDisplayName(const online::DisplayNameRequest& request) = 0;
  virtual Result<online::LeaderboardReply> DoGetLeaderboard(const online::LeaderboardRequest& request) = 0;
  virtual Result<online::NoReply> DoUpdateStatistics(const online::StatisticsRequest& request) = 0;
  virtual Result<online::NoReply> DoUpdateUserData(const online::UserDataUpdateRequest& request) = 0;
  virtual Result<online::UserDataReply> DoGetUserData(const online::UserDataRequest& request) = 0;
  virtual Result<online::RunSubmitReply> DoSubmitRun(const online::RunSubmitRequest& request) = 0;
  virtual Result<online::RunReply> DoGetRun(const online::RunRequest& request) = 0;

  // Subclasses call this first thing in their destructor, so no request
  // runs on a half-destroyed object.
  void StopWorker();
  bool stopping() const { return stopping_.load(); }
  // Set once the client is being destroyed; a long request may poll it.
  const std::atomic<bool>* StopFlag() const { return &stopping_; }

 private:
  template <class Reply, class Work>
  void Submit(Work work, Success<Reply> onSuccess, Failure onError);
  void WorkerLoop();

  std::mutex mutex_;
  std::condition_variable wake_;     // work queued, or stop
  std::condition_variable arrived_;  // a reply queued
  std::deque<std::function<void()>> work_;
  std::deque<std::function<void()>> replies_;
  std::atomic<int> pending_{0};
  std::atomic<bool> stopping_{false};
  std::thread worker_;
};

}  // namespace moto
