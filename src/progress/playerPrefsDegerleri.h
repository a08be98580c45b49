// The progress store: the player's lasting state for the whole run (coins,
// owned bikes, riders and packs, best times and stars, selections, hand-over
// flags between menu and race, advertising switches, sign-in data). One
// instance lives from the first scene on, reached through `control`; every
// subsystem reads and writes its fields directly and calls
// SavePlayerCoinData after changing a lasting value.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/credentials/ICredentialStore.h"
#include "progress/IProgressCloud.h"

namespace moto {

class playerPrefsDegerleri : public Behaviour {
 public:
  static Ref<playerPrefsDegerleri> control;

  // Owned values are 0 or 1; per-level arrays hold career level n at n - 1.
  int coin = 0;
  int noads = 0;                           // 1 = no interstitials
  std::array<int, 8> alinanAdam{};         // owned riders; [0] always owned
  std::array<int, 11> alinanMotor{};       // owned bikes; [0] always owned
  std::array<int, 4> levelpacket{};        // packs 2-5 unlocked ([0] = pack 2)
  std::array<float, 20> levelBestTimes{};  // seconds; 0 = no time yet
  std::array<int, 20> levelStars{};        // 0-5
  int secilenAdam = 0;
  int secilenMotor = 0;
  int secilenLevel = 0;  // 1-20; 0 = none
  int raceControl = 0;   // 1 = a career race is requested
  int freerideSecilenLevel = 0;
  int freerideRaceControl = 0;           // 1 = a free ride is requested
  int adamIndexMenu = 0;                 // rider shown in the garage
  int motorIndexMenu = 0;                // bike shown in the garage
  std::array<int, 8> adamCoinDeger{};    // rider prices, coins (from the catalogue)
  std::array<int, 11> motorCoinDeger{};  // bike prices, coins (from the catalogue)
  bool isRewardedAd = false;             // the next level start skips its interstitial
  int tempcoin = 0;                      // coins the next completed rewarded video pays
  std::string playerName;
  int adsControlfromPlayFab = 0;  // 1 = interstitial even after a rewarded video
  // Cloud copy of the account's data; [i] mirrors index i + 1 locally
  // (packs: index i).
  std::array<int, 7> playfabAlinanAdam{};
  std::array<int, 10> playfabAinanMotor{};
  std::array<int, 4> playfabAlinanLevelPacket{};
  int playfabNoAds = 0;
  int playfabCoin = 0;
  bool playfabSuccess = false;   // a fresh cloud copy waits to be merged
  int levelEkranYer = 0;         // page of the career level panel
  bool isRewardedWatch = false;  // a rewarded video paid the race just run
  bool levelfinishToSingleRaceMenu = false;
  int playfabLogin = 0;  // 1 = signed in
  std::string playfabTitleID;
  std::string playfabusername;
  std::string playfabpassword;  // memory only; kept in the credential store
  bool is_user_special_login = false;
  int loginstate = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Replaces the save file with the current fields (atomically: a crash or
  // a full disk leaves the previous save whole).
  void SavePlayerCoinData();
  // Reads the save file, if there is one, into the fields. A file that
  // cannot be read is kept aside as <file>.damaged and the fields keep their
  // defaults.
  void LoadPlayerCoinData();
  // A new best time of career level `levelnumber` in hundredths of a second,
  // to the level's leaderboard; only while signed in.
  void UpdatePlayerLevelBestTimeStatistics(int levelnumber, int levelzaman);
  // The replay of the run that set it, for the board's verified time; only
  // while signed in.
  void SubmitLevelRun(int levelnumber, const std::string& replay);

  // --- wiring (not game state) -------------------------------------------
  // Where the merge and the best times go; the online services set it.
  void SetCloud(std::shared_ptr<IProgressCloud> cloud);
  // The player's account as the store writes to it (the reward payout sends
  // the balance through it too).
  IProgressCloud& cloud() const { return *cloud_; }
  // Before Awake (tests); by default the machine's store is opened at Awake.
  void SetCredentialStore(std::shared_ptr<ICredentialStore> store);
  // The save file: the data folder joined with "/motorcrossplayerdata.dat";
  // "" when the engine has no data folder (nothing is then read or written).
  std::string SaveFilePath() const;

 private:
  void SetUp();
  void MergeCloudCopy();
  void KeepCredentials();
  void LoadCredentials(const std::optional<std::string>& passwordInFile);
  ICredentialStore& credentials();

  std::shared_ptr<IProgressCloud> cloud_ = std::make_shared<IProgressCloud>();
  std::shared_ptr<ICredentialStore> credentials_;
  std::optional<Credentials> kept_;  // what the credential store holds
};

}  // namespace moto
