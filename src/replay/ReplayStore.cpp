/*
 * Keeps encoded runs as files in one folder, under names built from the level or the recording
 * time. Save writes the run as a recent one, trims the old ones, and then compares it with the
 * level's best, replacing best and ghost if it wins. Reading goes the other way through Load and
 * Ghost, which decode the bytes and move a file that fails out of the way. No state is held but
 * the folder's path, so each call looks at the disk afresh.
 */
#include "replay/ReplayStore.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace moto::replay {

namespace fs = std::filesystem;

namespace {

constexpr const char* kExt = ".mxr";

// Level names come from our own scenes, but a name from a file could carry
// anything: only letters, digits, '-' and '_' reach a file name.
std::string SafeName(const std::string& level) {
  std::string out;
  for (char c : level) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    // Replacing separators and dots keeps the file inside the folder: "a/b" becomes "a_b".
    out += ok ? c : '_';
  }
  return out.empty() ? "_" : out;
}

// An unfinished run never wins, and a finished one beats a stored run that did not finish. An
// equal time keeps the older best.
bool Better(const Replay& run, const std::optional<Replay>& best) {
  if (!run.info.finished) return false;
  return !best || !best->info.finished || run.info.raceTime < best->info.raceTime;
}

}  // namespace

ReplayStore::ReplayStore(std::string dir) : dir_(std::move(dir)) {}

std::string ReplayStore::BestPath(const std::string& level) const {
  return dir_ + "/best-" + SafeName(level) + kExt;
}

std::optional<Replay> ReplayStore::Load(const std::string& path, std::string* error) {
  const std::optional<std::string> bytes = ReadFile(path);
  // An unreadable file stays where it is; only one that was read but failed to decode is set aside
  // below.
  if (!bytes) {
    if (error) *error = "cannot be read";
    return std::nullopt;
  }
  std::string why;
  std::optional<Replay> run = Decode(*bytes, &why);
  if (!run) {
    const std::string aside = SetAside(path);
    Log::Warning(
        Str("Replay ", path, " is ", why, aside.empty() ? "; left where it is" : "; set aside as " + aside));
    if (error) *error = why;
  }
  return run;
}

bool ReplayStore::Save(const Replay& run, std::string* error, const GhostTrack* ghost) {
  if (!EnsureDir(dir_, error)) return false;
  const std::string bytes = Encode(run);
  if (!WriteFileAtomic(FreeRunPath(run.info.recordedAt), bytes, 0644, error)) return false;
  // Comes after the write, so the new file counts towards kRecentKept.
  TrimRecent();
  const std::string best = BestPath(run.info.level);
  // A damaged best is set aside by Load and comes back empty, so a finished run then takes its
  // place.
  if (!Better(run, FileExists(best) ? Load(best) : std::nullopt)) return true;
  if (!WriteFileAtomic(best, bytes, 0644, error)) return false;
  // A ghost that cannot be kept costs the ghost only.
  if (ghost && !WriteFileAtomic(GhostPath(run.info.level), EncodeGhost(*ghost), 0644)) {
    Log::Warning("The best run's ghost was not kept");
  } else if (!ghost) {
    std::error_code ec;
    fs::remove(GhostPath(run.info.level), ec);  // an older run's ghost no longer matches the best
  }
  return true;
}

std::string ReplayStore::GhostPath(const std::string& level) const {
  return dir_ + "/best-" + SafeName(level) + ".ghost";
}

std::optional<GhostTrack> ReplayStore::Ghost(const std::string& level) const {
  const std::string path = GhostPath(level);
  const std::optional<std::string> bytes = FileExists(path) ? ReadFile(path) : std::nullopt;
  if (!bytes) return std::nullopt;
  std::string why;
  std::optional<GhostTrack> ghost = DecodeGhost(*bytes, &why);
  if (!ghost) {
    const std::string aside = SetAside(path);
    Log::Warning(
        Str("Ghost ", path, " is ", why, aside.empty() ? "; left where it is" : "; set aside as " + aside));
  }
  return ghost;
}

std::optional<Replay> ReplayStore::Best(const std::string& level) const {
  const std::string path = BestPath(level);
  if (!FileExists(path)) return std::nullopt;
  return Load(path);
}

std::vector<std::string> ReplayStore::Recent() const {
  std::vector<std::string> runs;
  std::error_code ec;
  // With ec, a folder that cannot be opened gives an empty list instead of an exception.
  for (const fs::directory_entry& e : fs::directory_iterator(dir_, ec)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with("run-") && name.ends_with(kExt)) runs.push_back(e.path().string());
  }
  // Sorting through reverse iterators puts the largest name, the newest run, first.
  std::sort(runs.rbegin(), runs.rend());  // the names sort by time
  return runs;
}

// run-<time>-<n>.mxr: n tells apart runs saved within one second.
std::string ReplayStore::FreeRunPath(int64_t recordedAt) const {
  char name[64];
  std::string path;
  for (unsigned n = 0; n < 1000; ++n) {
    // The zero padding makes text order match time order: 5000 gives run-000000005000-000.mxr.
    // Negative times become 0, as a minus sign would upset that order.
    std::snprintf(name, sizeof name, "/run-%012lld-%03u%s",
                  static_cast<long long>(std::max<int64_t>(recordedAt, 0)), n, kExt);
    path = dir_ + name;
    if (!FileExists(path)) break;
  }
  return path;
}

void ReplayStore::TrimRecent() const {
  const std::vector<std::string> runs = Recent();
  std::error_code ec;
  // Recent lists the newest first, so everything from this index on is older. A failed removal is
  // ignored and tried again at the next Save.
  for (std::size_t i = kRecentKept; i < runs.size(); ++i) fs::remove(runs[i], ec);
}

}  // namespace moto::replay
