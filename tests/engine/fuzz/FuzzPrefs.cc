// libFuzzer target for the preferences file: any bytes on disk give either
// a store read from them or an empty store with the file set aside, and a
// store read from a file writes back a file that reads as the same store.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

namespace {

// One scratch file per fuzzing process, in memory where the system has it.
const std::string& ScratchPath() {
  static const std::string path = [] {
    const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    moto::Log::SetStderr(false);
    return std::string(dir) + "/moto-fuzz-prefs-" + std::to_string(getpid()) + ".json";
  }();
  return path;
}

void Write(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = ScratchPath();
  Write(path, std::string(reinterpret_cast<const char*>(data), size));
  const moto::Prefs first(path);
  const std::string text = first.Serialise();
  Write(path, text);
  const moto::Prefs second(path);
  if (second.Serialise() != text) std::abort();
  std::remove(path.c_str());
  std::remove((path + ".damaged").c_str());
  return 0;
}
