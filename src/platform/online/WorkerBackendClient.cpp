/*
 * Moves requests from the caller's thread to one worker and their results back. Submit wraps a Do
 * call and its callbacks in a job, WorkerLoop runs the jobs in order, and each finished job queues
 * a reply that DeliverReplies runs on the thread calling it. One mutex guards both queues, and is
 * never held while a job or callback runs.
 */
#include "platform/online/WorkerBackendClient.h"

#include "platform/core/Log.h"

namespace moto {

using backend::ErrorCode;
using backend::MakeError;

// worker_ is the last member declared, so the mutex, queues and flag exist before the loop starts
// using them.
WorkerBackendClient::WorkerBackendClient() : worker_([this] { WorkerLoop(); }) {}

WorkerBackendClient::~WorkerBackendClient() { StopWorker(); }

void WorkerBackendClient::StopWorker() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so the worker cannot miss the wake-up between testing the flag and going
    // to sleep. The second call, from the base destructor, returns here.
    if (stopping_.exchange(true)) return;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void WorkerBackendClient::WorkerLoop() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_.load() || !work_.empty(); });
      // Stopping wins over queued work: with one job running and two waiting, the first finishes
      // and the two are dropped without callbacks.
      if (stopping_.load()) return;
      job = std::move(work_.front());
      work_.pop_front();
    }
    // Runs unlocked: the job takes mutex_ itself to queue its reply, and Submit must not block for
    // a whole request.
    job();
  }
}

// The work runs on the worker; its one result becomes one queued reply,
// which DeliverReplies turns into one callback on the main thread.
template <class Reply, class Work>
void WorkerBackendClient::Submit(Work work, Success<Reply> onSuccess, Failure onError) {
  // Counted before the job is queued, so a quick reply cannot lower the count first.
  ++pending_;
  auto job = [this, work = std::move(work), onSuccess = std::move(onSuccess),
              onError = std::move(onError)]() {
    std::optional<Result<Reply>> result;
    try {
      result.emplace(work());
    } catch (const std::exception& e) {
      Log::Warning(Str("back-end request failed: ", e.what()));
      // An exception becomes an ordinary error, so the request still gets a reply and pending_
      // still comes down.
      result.emplace(MakeError(ErrorCode::ServiceUnavailable));
    }
    // The result moves into the reply, which outlives this job. Either callback may be empty; the
    // outcome is then dropped.
    auto reply = [r = std::move(*result), onSuccess, onError]() {
      if (r.ok()) {
        if (onSuccess) onSuccess(r.value());
      } else if (onError) {
        onError(r.error());
      }
    };
    {
      std::lock_guard lock(mutex_);
      replies_.push_back(std::move(reply));
    }
    arrived_.notify_all();
  };
  {
    std::lock_guard lock(mutex_);
    work_.push_back(std::move(job));
  }
  wake_.notify_one();
}

int WorkerBackendClient::DeliverReplies() {
  std::deque<std::function<void()>> ready;
  {
    std::lock_guard lock(mutex_);
    // Taking the whole queue lets callbacks run without the lock; one that sends a request would
    // otherwise deadlock in Submit.
    ready.swap(replies_);
  }
  // A callback may send a new request; it is answered at a later delivery.
  for (auto& reply : ready) {
    // Lowered before the callback, so with two requests outstanding the first handler reads
    // pending() as 1.
    --pending_;
    // One throwing handler must not cost the other replies their callback.
    try {
      reply();
    } catch (const std::exception& e) {
      Log::Error(Str("back-end reply handler failed: ", e.what()));
    }
  }
  return static_cast<int>(ready.size());
}

int WorkerBackendClient::WaitAndDeliver(std::chrono::milliseconds timeout) {
  {
    std::unique_lock lock(mutex_);
    // Returns at once if a reply is already waiting. On a time-out the delivery below normally
    // finds nothing and returns 0.
    arrived_.wait_for(lock, timeout, [&] { return !replies_.empty(); });
  }
  return DeliverReplies();
}

void WorkerBackendClient::Login(const online::LoginRequest& request, Success<online::LoginReply> onSuccess,
                                Failure onError) {
  // The request is captured by value, since the caller's object may be gone when the worker gets
  // to it.
  Submit<online::LoginReply>([this, request] { return DoLogin(request); }, std::move(onSuccess),
                             std::move(onError));
}

void WorkerBackendClient::Register(const online::RegisterRequest& request,
                                   Success<online::RegisterReply> onSuccess, Failure onError) {
  Submit<online::RegisterReply>([this, request] { return DoRegister(request); }, std::move(onSuccess),
                                std::move(onError));
}

void WorkerBackendClient::UpdateDisplayName(const online::DisplayNameRequest& request,
                                            Success<online::DisplayNameReply> onSuccess, Failure onError) {
  Submit<online::DisplayNameReply>([this, request] { return DoUpdateDisplayName(request); },
                                   std::move(onSuccess), std::move(onError));
}

void WorkerBackendClient::GetLeaderboard(const online::LeaderboardRequest& request,
                                         Success<online::LeaderboardReply> onSuccess, Failure onError) {
  Submit<online::LeaderboardReply>([this, request] { return DoGetLeaderboard(request); },
                                   std::move(onSuccess), std::move(onError));
}

void WorkerBackendClient::UpdateStatistics(const online::StatisticsRequest& request,
                                           Success<online::NoReply> onSuccess, Failure onError) {
  // Sent right after a login, this runs only once the login has finished, even if its reply is
  // still undelivered.
  Submit<online::NoReply>([this, request] { return DoUpdateStatistics(request); }, std::move(onSuccess),
                          std::move(onError));
}

void WorkerBackendClient::UpdateUserData(const online::UserDataUpdateRequest& request,
                                         Success<online::NoReply> onSuccess, Failure onError) {
  Submit<online::NoReply>([this, request] { return DoUpdateUserData(request); }, std::move(onSuccess),
                          std::move(onError));
}

void WorkerBackendClient::GetUserData(const online::UserDataRequest& request,
                                      Success<online::UserDataReply> onSuccess, Failure onError) {
  Submit<online::UserDataReply>([this, request] { return DoGetUserData(request); }, std::move(onSuccess),
                                std::move(onError));
}

void WorkerBackendClient::SubmitRun(const online::RunSubmitRequest& request,
                                    Success<online::RunSubmitReply> onSuccess, Failure onError) {
  // Shares the single worker, so a slow run submission holds up every request queued behind it.
  Submit<online::RunSubmitReply>([this, request] { return DoSubmitRun(request); }, std::move(onSuccess),
                                 std::move(onError));
}

void WorkerBackendClient::GetRun(const online::RunRequest& request, Success<online::RunReply> onSuccess,
                                 Failure onError) {
  Submit<online::RunReply>([this, request] { return DoGetRun(request); }, std::move(onSuccess),
                           std::move(onError));
}

}  // namespace moto
