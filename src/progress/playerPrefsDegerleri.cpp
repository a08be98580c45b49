#include "progress/playerPrefsDegerleri.h"

#include <cmath>
#include <filesystem>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "progress/MotorCrossPlayerCoinData.h"
#include "progress/PrefKeys.h"
#include "progress/SaveFiles.h"

#ifndef MOTO_BACKEND_TITLE_ID
#define MOTO_BACKEND_TITLE_ID "motocross"
#endif

namespace moto {

Ref<playerPrefsDegerleri> playerPrefsDegerleri::control;

namespace {

// What a failed save leaves on the disk, for its log line.
std::string KeptOnDisk(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) return "the previous save is kept";
  if (std::filesystem::exists(path, ec))
    return "a folder stands in its place; this session's progress is not saved";
  return "there is no earlier save; this session's progress is not saved";
}

// A value of the right type can still be out of range in a hand-edited or
// foreign file; these keep the game's invariants (owned is 0 or 1, stars
// 0-5, a best time is a real number of seconds or 0).
int Owned(int v) { return v > 0 ? 1 : 0; }
int Stars(int v) { return v < 0 ? 0 : (v > 5 ? 5 : v); }
float BestTime(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }

}  // namespace

void playerPrefsDegerleri::Awake() {
  if (control && control.get() != this) {
    engine().Destroy(gameObject());
    return;
  }
  engine().DontDestroyOnLoad(gameObject());
  control = this;
  LoadPlayerCoinData();
  playfabSuccess = false;
  playfabLogin = engine().prefs().GetInt(prefkeys::kPlayfabLogin);
}

void playerPrefsDegerleri::Start() { SetUp(); }

void playerPrefsDegerleri::SetUp() {
  Prefs& prefs = engine().prefs();
  playfabTitleID = MOTO_BACKEND_TITLE_ID;
  loginstate = prefs.GetInt(prefkeys::kLoginState);

  levelfinishToSingleRaceMenu = false;
  isRewardedWatch = false;
  isRewardedAd = false;
  levelEkranYer = 0;
  tempcoin = 0;

  adamIndexMenu = prefs.GetInt(prefkeys::kSecilenAdamInt);
  motorIndexMenu = prefs.GetInt(prefkeys::kSecilenMotorInt);
  playerName = prefs.GetString(prefkeys::kPlayerName);

  alinanAdam[0] = 1;
  alinanMotor[0] = 1;
  SavePlayerCoinData();

  // A race request never outlives the run that made it.
  prefs.SetInt(prefkeys::kRace, 0);
  prefs.SetInt(prefkeys::kSecilenLevel, 0);
  prefs.SetInt(prefkeys::kFreerideLvl, 0);
  prefs.SetInt(prefkeys::kFreerideRaceControl, 0);

  secilenAdam = prefs.GetInt(prefkeys::kSecilenAdamInt);
  secilenMotor = prefs.GetInt(prefkeys::kSecilenMotorInt);
  secilenLevel = prefs.GetInt(prefkeys::kSecilenLevel);
  raceControl = prefs.GetInt(prefkeys::kRace);
  freerideSecilenLevel = prefs.GetInt(prefkeys::kFreerideLvl);
  freerideRaceControl = prefs.GetInt(prefkeys::kFreerideRaceControl);
}

void playerPrefsDegerleri::Update() {
  if (playfabSuccess) MergeCloudCopy();
}

// Ownership is only ever added; the balance takes the larger side. Every
// item owned on either side is sent again, bikes, riders, packs per i.
void playerPrefsDegerleri::MergeCloudCopy() {
  for (int i = 0; i <= 9; ++i) {
    if (alinanMotor[i + 1] + playfabAinanMotor[i] > 0) {
      alinanMotor[i + 1] = 1;
      cloud_->SendUserMotorData(i + 2);
    }
    if (i <= 6 && alinanAdam[i + 1] + playfabAlinanAdam[i] > 0) {
      alinanAdam[i + 1] = 1;
      cloud_->SendUserDriverData(i + 2);
    }
    if (i <= 3 && levelpacket[i] + playfabAlinanLevelPacket[i] > 0) {
      levelpacket[i] = 1;
      cloud_->SendUserLevelPacketData(i + 2);
    }
  }
  if (playfabCoin > coin) {
    coin = playfabCoin;
    cloud_->SendUserCoinData(coin);
  }
  if (noads + playfabNoAds > 0) {
    noads = 1;
    cloud_->SendUserNoAdsData();
  }
  SavePlayerCoinData();
  playfabSuccess = false;
}

std::string playerPrefsDegerleri::SaveFilePath() const {
  const std::string& dir = engine().persistentDataPath();
  return dir.empty() ? std::string() : dir + kSaveFileName;
}

void playerPrefsDegerleri::SavePlayerCoinData() {
  MotorCrossPlayerCoinData d;
  d.coinData = coin;
  d.noAdsData = noads;
  d.gameloginstate = loginstate;
  d.loginusername = playfabusername;
  d.loginpassword = std::string();
  d.is_user_special_login_local = is_user_special_login;
  for (std::size_t i = 0; i < d.adam.size(); ++i) d.adam[i] = alinanAdam[i + 1];
  for (std::size_t i = 0; i < d.motor.size(); ++i) d.motor[i] = alinanMotor[i + 1];
  d.levelpacket = levelpacket;
  d.besttimelevel = levelBestTimes;
  d.starcountlevel = levelStars;
  KeepCredentials();

  const std::string path = SaveFilePath();
  if (path.empty()) return;
  std::string error;
  if (!WriteFileAtomic(path, d.Encode(), 0644, &error))
    Log::Error(Str("save: cannot write ", path, " (", error, "); ", KeptOnDisk(path)));
}

void playerPrefsDegerleri::LoadPlayerCoinData() {
  const std::string path = SaveFilePath();
  if (path.empty() || !FileExists(path)) {
    LoadCredentials(std::nullopt);
    return;
  }
  std::string error = "the file cannot be read";
  const auto bytes = ReadFile(path);
  const auto d = bytes ? MotorCrossPlayerCoinData::Decode(*bytes, &error) : std::nullopt;
  if (!d) {
    // Kept aside before the first save of this run replaces it.
    const std::string aside = KeepDamagedFile(path);
    Log::Error(Str("save: ", path, " is damaged (", error, "); ",
                   aside.empty() ? std::string("it could not be moved aside") : "kept as " + aside,
                   "; starting from a fresh save"));
    LoadCredentials(std::nullopt);
    return;
  }
  coin = d->coinData < 0 ? 0 : d->coinData;
  noads = Owned(d->noAdsData);
  loginstate = d->gameloginstate;
  playfabusername = d->loginusername.value_or("");
  is_user_special_login = d->is_user_special_login_local;
  for (std::size_t i = 0; i < d->adam.size(); ++i) alinanAdam[i + 1] = Owned(d->adam[i]);
  for (std::size_t i = 0; i < d->motor.size(); ++i) alinanMotor[i + 1] = Owned(d->motor[i]);
  for (std::size_t i = 0; i < levelpacket.size(); ++i) levelpacket[i] = Owned(d->levelpacket[i]);
  for (std::size_t i = 0; i < levelBestTimes.size(); ++i) levelBestTimes[i] = BestTime(d->besttimelevel[i]);
  for (std::size_t i = 0; i < levelStars.size(); ++i) levelStars[i] = Stars(d->starcountlevel[i]);
  LoadCredentials(d->loginpassword);
}

// The password of the saved user comes from the credential store; a file
// of an earlier build that still holds one hands it over (the next save
// writes the member empty).
void playerPrefsDegerleri::LoadCredentials(const std::optional<std::string>& passwordInFile) {
  kept_ = credentials().Load();
  if (kept_ && kept_->user == playfabusername) playfabpassword = kept_->password;
  if (passwordInFile && !passwordInFile->empty()) {
    playfabpassword = *passwordInFile;
    KeepCredentials();
    Log::Info("save: the password was moved out of the save file into protected storage");
  }
}

void playerPrefsDegerleri::KeepCredentials() {
  const Credentials now{playfabusername, playfabpassword};
  const bool nothingKept = !kept_ || kept_->password.empty();
  if ((nothingKept && now.password.empty()) || (kept_ && *kept_ == now)) return;
  if (credentials().Store(now)) kept_ = now;
}

ICredentialStore& playerPrefsDegerleri::credentials() {
  if (!credentials_) credentials_ = OpenCredentialStore(engine().persistentDataPath());
  return *credentials_;
}

void playerPrefsDegerleri::UpdatePlayerLevelBestTimeStatistics(int levelnumber, int levelzaman) {
  if (engine().prefs().GetInt(prefkeys::kPlayfabLogin) != 1) return;
  // Negated, so that a higher value is a faster time (the one int without a
  // negation stays the slowest).
  const int value =
      levelzaman == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -levelzaman;
  cloud_->UpdateStatistic("level" + std::to_string(levelnumber), value);
}

void playerPrefsDegerleri::SubmitLevelRun(int levelnumber, const std::string& replay) {
  if (engine().prefs().GetInt(prefkeys::kPlayfabLogin) != 1) return;
  cloud_->SubmitRun(levelnumber, replay);
}

void playerPrefsDegerleri::SetCloud(std::shared_ptr<IProgressCloud> cloud) {
  cloud_ = cloud ? std::move(cloud) : std::make_shared<IProgressCloud>();
}

void playerPrefsDegerleri::SetCredentialStore(std::shared_ptr<ICredentialStore> store) {
  credentials_ = std::move(store);
}

}  // namespace moto
