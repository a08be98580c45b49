/*
 * Keeps one coin balance alive across scenes, loads it from disk when the first instance wakes and
 * shows it each frame. Saving happens only when SavePlayerCoinData is called.
 */
#include "progress/gamecontrol.h"

#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "progress/PlayerCoinData.h"
#include "progress/SaveFiles.h"

namespace moto {

Ref<gamecontrol> gamecontrol::control;

void gamecontrol::Awake() {
  // A later duplicate removes itself before loading, so it cannot replace control or reread the
  // file.
  if (control && control.get() != this) {
    engine().Destroy(gameObject());
    return;
  }
  engine().DontDestroyOnLoad(gameObject());
  control = this;
  LoadPlayerCoinData();
}

void gamecontrol::Update() {
  if (coinText) coinText->text = std::to_string(coin);
}

std::string gamecontrol::FilePath() const {
  const std::string& dir = engine().persistentDataPath();
  // An empty folder must give an empty path, otherwise the leading "/" would aim at the file
  // system root.
  return dir.empty() ? std::string() : dir + kLegacyCoinFileName;
}

void gamecontrol::SavePlayerCoinData() {
  const std::string path = FilePath();
  if (path.empty()) return;
  if (!WriteFileAtomic(path, PlayerCoinData{coin}.Encode()))
    Log::Error(Str("save: cannot write ", path, "; the previous file is kept"));
}

void gamecontrol::LoadPlayerCoinData() {
  const std::string path = FilePath();
  if (path.empty() || !FileExists(path)) return;
  // This text stands when ReadFile fails, because Decode then never runs to set its own.
  std::string error = "the file cannot be read";
  const auto bytes = ReadFile(path);
  const auto d = bytes ? PlayerCoinData::Decode(*bytes, &error) : std::nullopt;
  if (d) {
    coin = d->coinData;
    return;
  }
  const std::string aside = KeepDamagedFile(path);
  Log::Error(Str("save: ", path, " is damaged (", error, "); ",
                 aside.empty() ? std::string("it could not be moved aside") : "kept as " + aside));
}

}  // namespace moto
