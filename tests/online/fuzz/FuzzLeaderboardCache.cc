// libFuzzer target for the leaderboard cache ("/motorcrossliderboard.dat"):
// any bytes either decode into the 400 cached texts, which encode and decode
// again to the same texts, or fail with one line. The texts came from other
// players' names and are drawn by the level panel, so every decoded text
// also goes through the text shaper as a label would.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/TextShaper.h"
#include "progress/liderboardText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const moto::FontLibrary& fonts = []() -> const moto::FontLibrary& {
    moto::Log::SetStderr(false);
    return moto::FontLibrary::Shared();
  }();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto cache = moto::liderboardText::Decode(bytes, &error);
  if (!cache) {
    if (error.empty()) std::abort();
    return 0;
  }
  const auto back = moto::liderboardText::Decode(cache->Encode(), &error);
  if (!back || back->names != cache->names || back->times != cache->times) std::abort();
  const moto::ShapeSettings label{24.0f, 300.0f, 1.0f};
  for (const auto* texts : {&cache->names, &cache->times})
    for (const std::string& text : *texts)
      if (!text.empty()) moto::ShapeText(fonts, text, label);
  return 0;
}
