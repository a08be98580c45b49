// Replay and ghost files come from the data folder and from other players
// (a board entry's run, a submitted run): any bytes are refused with a
// reason or read, never a crash; a file that reads writes back the same run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "replay/GhostTrack.h"
#include "replay/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (const auto run = moto::replay::Decode(bytes)) {
    const auto again = moto::replay::Decode(moto::replay::Encode(*run));
    if (!again || again->steps != run->steps || !(again->info == run->info)) std::abort();
  }
  if (const auto ghost = moto::replay::DecodeGhost(bytes)) {
    const auto again = moto::replay::DecodeGhost(moto::replay::EncodeGhost(*ghost));
    if (!again || again->positions.size() != ghost->positions.size() || again->nodeTimes != ghost->nodeTimes)
      std::abort();
  }
  return 0;
}
