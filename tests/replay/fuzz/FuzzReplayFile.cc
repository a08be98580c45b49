// Replay and ghost files come from the data folder and from other players
// (a board entry's run, a submitted run): any bytes are refused with a
// reason or read, never a crash; a file that reads writes back the same run.
// Both files end in a checksum of the rest, which nearly every mutation
// breaks: each input is read as it is and again with its checksum made
// right, so the mutations reach the header and the packed steps behind it.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "replay/GhostTrack.h"
#include "replay/ReplayFile.h"

namespace {

void Read(std::string_view bytes) {
  if (const auto run = moto::replay::Decode(bytes)) {
    const auto again = moto::replay::Decode(moto::replay::Encode(*run));
    if (!again || again->steps != run->steps || !(again->info == run->info)) std::abort();
  }
  if (const auto ghost = moto::replay::DecodeGhost(bytes)) {
    const auto again = moto::replay::DecodeGhost(moto::replay::EncodeGhost(*ghost));
    if (!again || again->positions.size() != ghost->positions.size() || again->nodeTimes != ghost->nodeTimes)
      std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Read(bytes);
  if (size < 9) return 0;
  std::string sealed(bytes);
  const uLong crc = crc32(0, data, static_cast<uInt>(size - 4));
  for (int i = 0; i < 4; ++i) sealed[size - 4 + i] = static_cast<char>((crc >> (8 * i)) & 0xff);
  if (sealed != bytes) Read(sealed);
  return 0;
}
