/*
 * Locates and creates the data folder, reads files whole and replaces them by way of a temporary
 * file. A write keeps a fixed order: fault hook, temporary file in chunks, fsync, rename, then
 * fsync of the folder; once the temporary file is open, a failure up to and including the rename
 * unlinks it. The two test hooks are process-wide function objects, empty until set, so they are
 * tested before they are called.
 */
#include "platform/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace moto {

namespace fs = std::filesystem;

namespace {

// A function-local static exists by its first use, whatever the order of static initialisation.
std::function<void(const std::string&, std::size_t)>& Probe() {
  static std::function<void(const std::string&, std::size_t)> probe;
  return probe;
}

std::function<int(const std::string&)>& Fault() {
  static std::function<int(const std::string&)> fault;
  return fault;
}

// A write may take fewer bytes than asked, so progress follows its return value. With full writes,
// 10000 bytes reach the probe as 4096, 8192 and 10000.
bool WriteAll(int fd, const std::string& tmp, const std::string& data) {
  constexpr std::size_t kChunk = 4096;
  std::size_t written = 0;
  while (written < data.size()) {
    const std::size_t n = std::min(kChunk, data.size() - written);
    const ssize_t r = ::write(fd, data.data() + written, n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    written += static_cast<std::size_t>(r);
    if (Probe()) Probe()(tmp, written);
  }
  return true;
}

// The rename changes the folder's entries, so the folder needs its own flush for the new name to
// last through a power cut. Errors are ignored: the new file is already in place by then.
void SyncDir(const std::string& path) {
  const std::string dir = fs::path(path).parent_path().string();
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/motocross";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/motocross";
  return "motocross-data";
}

bool EnsureDir(const std::string& dir, std::string* error) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (fs::is_directory(dir)) return true;
  if (error) *error = ec ? ec.message() : "not a folder";
  return false;
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  // An empty file gives an empty string, not nullopt: copying nothing sets a fail bit on out, and
  // only in is checked.
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return out.str();
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool WriteFileAtomic(const std::string& path, const std::string& data, unsigned mode, std::string* error) {
  const auto fail = [&](int code) {
    if (error) *error = std::strerror(code);
    return false;
  };
  if (const int code = Fault() ? Fault()(path) : 0) return fail(code);
  const std::string tmp = path + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
  if (fd < 0) return fail(errno);
  // A leftover temporary file keeps its old bits through O_CREAT, so a
  // private file sets its bits itself (the usual 0644 leaves the umask be).
  const bool bitsOk = mode == 0644 || ::fchmod(fd, static_cast<mode_t>(mode)) == 0;
  const bool ok = bitsOk && WriteAll(fd, tmp, data) && ::fsync(fd) == 0;
  // Saved at once, because close and unlink may overwrite errno.
  const int writeError = errno;
  ::close(fd);
  if (ok && Probe()) Probe()(tmp, data.size());
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    const int code = ok ? errno : writeError;
    ::unlink(tmp.c_str());
    return fail(code);
  }
  if (Probe()) Probe()(path, data.size());
  SyncDir(path);
  return true;
}

std::string SetAside(const std::string& path) {
  const std::string aside = path + ".damaged";
  std::error_code ec;
  fs::rename(path, aside, ec);
  return ec ? std::string() : aside;
}

void SetAtomicWriteProbe(std::function<void(const std::string&, std::size_t)> probe) {
  Probe() = std::move(probe);
}

void SetWriteFault(std::function<int(const std::string&)> fault) { Fault() = std::move(fault); }

}  // namespace moto
