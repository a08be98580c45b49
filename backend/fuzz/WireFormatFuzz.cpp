// libFuzzer target for the JSON every request and reply goes through: any
// bytes must give a result or a refusal (never a crash or an exception),
// and every request that is accepted must survive its own encoding.
// Built and run by tools/fuzz-backend.sh.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "backend/core/WireFormat.h"

namespace {

using namespace moto::backend;

template <class T>
void Request(std::string_view body) {
  Result<T> r = WireFormat::ParseRequest<T>(body);
  if (!r.ok()) {
    (void)WireFormat::Encode(r.error());
    return;
  }
  if (!WireFormat::ParseRequest<T>(WireFormat::Encode(r.value())).ok()) std::abort();
}

template <class T>
void Reply(std::string_view body) {
  Result<T> r = WireFormat::ParseReply<T>(body);
  if (r.ok() && !WireFormat::ParseReply<T>(WireFormat::Encode(r.value())).ok()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  Request<LoginRequest>(body);
  Request<RegisterRequest>(body);
  Request<DisplayNameRequest>(body);
  Request<LeaderboardRequest>(body);
  Request<StatisticsRequest>(body);
  Request<UserDataUpdateRequest>(body);
  Request<UserDataRequest>(body);
  Reply<LoginReply>(body);
  Reply<RegisterReply>(body);
  Reply<DisplayNameReply>(body);
  Reply<LeaderboardReply>(body);
  Reply<UserDataReply>(body);
  (void)WireFormat::Encode(WireFormat::ParseError(body, 400));
  return 0;
}
