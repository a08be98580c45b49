/*
 * Carries out each request as one blocking libcurl POST on the worker thread. A Do method names
 * the path, Call encodes the request and sorts the outcome into transport error, service error or
 * parsed reply, and Post makes the exchange with the options Configure sets. Login and
 * registration store the ticket that later POSTs send. The curl handle and the ticket need no lock
 * because the worker alone uses them until the destructor has stopped it.
 */
#include "platform/online/HttpBackendClient.h"

#include <curl/curl.h>

#include <mutex>

#include "backend/core/WireFormat.h"

namespace moto {

using backend::ErrorCode;
using backend::MakeError;
using backend::WireFormat;

namespace {

// No reply of the service comes near this; more is a broken or hostile peer.
constexpr std::size_t kMaxReplyBytes = 1 << 20;

// Gathers one transfer's body; overflow lets Post tell a reply cut off for its size from a failed
// connection.
struct Sink {
  std::string body;
  bool overflow = false;
};

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  // Tested before appending, so body never passes 1048576 bytes: with 1048000 held, a chunk of
  // 1000 is refused whole.
  if (sink->body.size() + size * count > kMaxReplyBytes) {
    sink->overflow = true;
    return 0;  // ends the transfer
  }
  sink->body.append(data, size * count);
  return size * count;
}

// Lets a client being destroyed end a request still waiting for its answer.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A non-zero return makes libcurl abort the transfer, which Post reports as ConnectionFailed.
  return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

}  // namespace

HttpBackendClient::HttpBackendClient(std::string baseUrl, const BackendSettings& settings)
    : baseUrl_(std::move(baseUrl)), settings_(settings) {
  static std::once_flag once;
  // libcurl's global set-up is done once per process, before a client's worker can create its
  // handle.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
}

HttpBackendClient::~HttpBackendClient() {
  // Must come first: the worker may be inside a transfer on curl_, and the join ends that use
  // before the handle is freed.
  StopWorker();
  if (curl_) curl_easy_cleanup(static_cast<CURL*>(curl_));
}

// One POST on the worker's reused handle (its connection stays open
// between requests); only http and https, no redirects followed.
HttpBackendClient::Answer HttpBackendClient::Post(const std::string& path, const std::string& body,
                                                  int timeoutMs) {
  // Created on first use; if that fails, the next request tries again.
  if (!curl_) curl_ = curl_easy_init();
  CURL* curl = static_cast<CURL*>(curl_);
  Answer answer;
  if (!curl) {
    answer.transportError = MakeError(ErrorCode::ConnectionFailed);
    return answer;
  }
  // Clears the last request's options, whose pointers to its headers, body and sink are now stale,
  // but keeps live connections.
  curl_easy_reset(curl);
  const std::string url = baseUrl_ + path;
  const std::string auth = "Authorization: Bearer " + ticket_;
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  // Before the first sign-in there is no ticket, so the header is left out.
  if (!ticket_.empty()) headers = curl_slist_append(headers, auth.c_str());
  Sink sink;
  Configure(curl, url, headers, body, &sink, timeoutMs);
  const CURLcode rc = curl_easy_perform(curl);
  // libcurl does not copy the header list, so it can be freed only once the transfer is over.
  curl_slist_free_all(headers);
  if (rc != CURLE_OK) {
    // A time-out is tested first; an overflow reaches here as a write error and would otherwise
    // pass for a lost connection.
    const ErrorCode code = rc == CURLE_OPERATION_TIMEDOUT ? ErrorCode::TimedOut
                           : sink.overflow                ? ErrorCode::BadReply
                                                          : ErrorCode::ConnectionFailed;
    online::ServiceError e = MakeError(code);
    e.message += std::string(" (") + curl_easy_strerror(rc) + ")";
    answer.transportError = e;
    return answer;
  }
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  answer.status = static_cast<int>(status);
  answer.body = std::move(sink.body);
  return answer;
}

void HttpBackendClient::Configure(void* handle, const std::string& url, curl_slist* headers,
                                  const std::string& body, void* sink, int timeoutMs) const {
  CURL* curl = static_cast<CURL*>(handle);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // libcurl keeps only this pointer, so body must outlive the transfer; the explicit size spares
  // it a search for a terminating zero.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  // A timeoutMs of 0 or less falls back to the settings; this limit covers the whole transfer,
  // connecting included.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS,
                   static_cast<long>(timeoutMs > 0 ? timeoutMs : settings_.requestTimeoutMs));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings_.connectTimeoutMs));
  // Keeps libcurl from using signals for time-outs, which is unsafe in a program with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, sink);
  // Without this libcurl never calls Progress, and destroying the client could wait for the full
  // time-out.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(StopFlag()));
}

template <class Reply, class Request>
backend::Result<Reply> HttpBackendClient::Call(const std::string& path, const Request& request,
                                               int timeoutMs) {
  const Answer a = Post(path, WireFormat::Encode(request), timeoutMs);
  if (a.transportError) return *a.transportError;
  // Any status outside 200 to 299 is an error reply, so a 404 body goes to ParseError and not to
  // the reply parser.
  if (a.status < 200 || a.status >= 300) return WireFormat::ParseError(a.body, a.status);
  return WireFormat::ParseReply<Reply>(a.body);
}

backend::Result<online::LoginReply> HttpBackendClient::DoLogin(const online::LoginRequest& request) {
  auto reply = Call<online::LoginReply>("/v1/login", request);
  // Stored on the worker before the next job starts, so requests queued behind this one already
  // carry it. A failed login leaves the earlier ticket in place.
  if (reply.ok()) ticket_ = reply.value().ticket;
  return reply;
}

backend::Result<online::RegisterReply> HttpBackendClient::DoRegister(const online::RegisterRequest& request) {
  auto reply = Call<online::RegisterReply>("/v1/register", request);
  if (reply.ok()) ticket_ = reply.value().ticket;
  return reply;
}

backend::Result<online::DisplayNameReply> HttpBackendClient::DoUpdateDisplayName(
    const online::DisplayNameRequest& request) {
  return Call<online::DisplayNameReply>("/v1/display-name", request);
}

backend::Result<online::LeaderboardReply> HttpBackendClient::DoGetLeaderboard(
    const online::LeaderboardRequest& request) {
  return Call<online::LeaderboardReply>("/v1/leaderboard", request);
}

backend::Result<online::NoReply> HttpBackendClient::DoUpdateStatistics(
    const online::StatisticsRequest& request) {
  return Call<online::NoReply>("/v1/statistics", request);
}

backend::Result<online::NoReply> HttpBackendClient::DoUpdateUserData(
    const online::UserDataUpdateRequest& request) {
  return Call<online::NoReply>("/v1/user-data/update", request);
}

backend::Result<online::UserDataReply> HttpBackendClient::DoGetUserData(
    const online::UserDataRequest& request) {
  return Call<online::UserDataReply>("/v1/user-data/get", request);
}

backend::Result<online::RunSubmitReply> HttpBackendClient::DoSubmitRun(
    const online::RunSubmitRequest& request) {
  // Runs have a time-out of their own in place of the general one.
  return Call<online::RunSubmitReply>("/v1/runs/submit", request, settings_.runTimeoutMs);
}

backend::Result<online::RunReply> HttpBackendClient::DoGetRun(const online::RunRequest& request) {
  return Call<online::RunReply>("/v1/runs/get", request);
}

}  // namespace moto
