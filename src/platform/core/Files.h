// Files of the game's persistent data folder. Everything the game writes is
// replaced atomically (temporary file, flush to the device, rename), so a
// crash mid-write leaves the old file whole.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace moto {

// $XDG_DATA_HOME/motocross, or ~/.local/share/motocross.
std::string DefaultDataDir();
// Creates the folder (and its parents); false with a reason when it cannot.
bool EnsureDir(const std::string& dir, std::string* error = nullptr);

std::optional<std::string> ReadFile(const std::string& path);
bool FileExists(const std::string& path);
// Writes `data` to path.tmp, flushes it to the device, renames it over path
// and flushes the folder. False (and path untouched) on any failure, with
// the system's reason in *error ("No space left on device"). `mode` is the
// new file's permission bits (0600 for a file only the user may read).
bool WriteFileAtomic(const std::string& path, const std::string& data, unsigned mode = 0644,
                     std::string* error = nullptr);
// Moves a damaged file aside as <path>.damaged (replacing an older one);
// returns the new name, or "" when it could not.
std::string SetAside(const std::string& path);

// Test hook: called after each chunk written to a temporary file, with the
// bytes written so far, again once that file is flushed, and once with the
// final path after the rename; a test can end the process at any of these
// calls to play a crash.
void SetAtomicWriteProbe(std::function<void(const std::string& path, std::size_t written)> probe);
// Test hook: asked before each atomic write with its final path; a non-zero
// errno (ENOSPC for a full disk) fails that write as the system would.
void SetWriteFault(std::function<int(const std::string& path)> fault);

}  // namespace moto
