#include "progress/SaveFiles.h"

#include <filesystem>

namespace moto {

std::string KeepDamagedFile(const std::string& path) {
  namespace fs = std::filesystem;
  constexpr int kMaxCopies = 100;  // the last one is replaced beyond this
  std::string aside = path + ".damaged";
  std::error_code ec;
  for (int n = 2; n <= kMaxCopies && fs::exists(aside, ec); ++n)
    aside = path + ".damaged." + std::to_string(n);
  fs::rename(path, aside, ec);
  return ec ? std::string() : aside;
}

}  // namespace moto
