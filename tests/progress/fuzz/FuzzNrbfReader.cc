// libFuzzer target for the save-file reader: every input goes through the
// MS-NRBF reader and the three record decoders. A record that decodes must
// encode and decode again to the same bytes. (Named .cc so the progress
// test executable's *.cpp glob leaves it out; tests/progress/CMakeLists.txt
// builds it with clang.)
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "progress/FlatRecord.h"
#include "progress/MotorCrossPlayerCoinData.h"
#include "progress/NrbfReader.h"
#include "progress/PlayerCoinData.h"
#include "progress/liderboardText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (const auto doc = moto::nrbf::ReadNrbf(bytes, &error))
    moto::nrbf::FlatRecord::FromDocument(*doc, &error);

  if (const auto save = moto::MotorCrossPlayerCoinData::Decode(bytes, &error)) {
    const std::string again = save->Encode();
    const auto back = moto::MotorCrossPlayerCoinData::Decode(again, &error);
    if (!back || back->Encode() != again) std::abort();
  }
  if (const auto coins = moto::PlayerCoinData::Decode(bytes, &error)) {
    const auto back = moto::PlayerCoinData::Decode(coins->Encode(), &error);
    if (!back || back->coinData != coins->coinData) std::abort();
  }
  if (const auto cache = moto::liderboardText::Decode(bytes, &error)) {
    const auto back = moto::liderboardText::Decode(cache->Encode(), &error);
    if (!back || back->names != cache->names || back->times != cache->times) std::abort();
  }
  return 0;
}
