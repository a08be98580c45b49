// The game's online services in one long-lived component ("PlayfabObject"):
// the automatic sign-in at launch and the player's registration, the level
// leaderboards with their cache file and the advertising switch, and the
// cloud copy of the player's progress. Reached through `signOtomatik`.
//
// Sections: sign-in and registration | leaderboards | cloud mirroring | wiring
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "online/LeaderboardTable.h"
#include "online/OnlineSettings.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/online/BackendClient.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace moto {

class playerPrefsDegerleri;

class SignInOtomatik : public Behaviour {
 public:
  static Ref<SignInOtomatik> signOtomatik;

  SignInOtomatik();

  // --- sign-in and registration ------------------------------------------
  Ref<Text> tempDebugText;
  bool firstLogin = false;  // the launch sign-in has not settled yet
  Ref<InputField> register_username;
  Ref<InputField> register_password;
  Ref<GameObject> register_login_canvas;
  Ref<GameObject> registerMenu;
  Ref<GameObject> registerMenu_RegsterBtn;
  Ref<Text> registermenu_warning;
  std::string registermenu_errorLabel;
  std::string registermenu_userNameField;
  std::string registermenu_passwordField;  // never logged or shown
  std::string loginmenu_errorLabel;
  std::string loginmenu_userNameField;
  std::string loginmenu_passwordField;  // never logged or shown
  std::string usernameNotAvailable = "That username is already taken.";
  std::string invalidPassword = "Password is invalid (6-24 characters).";
  std::string invalidUsername = "Username is invalid (3-24 characters).";
  std::string accountNotFound = "That account could not be found.";
  std::string accountBanned = "That account has been banned.";
  std::string wrongPassword = "Wrong password for that user.";
  bool registermenu_isPassword = false;
  bool registermenu_returnedError = false;
  bool registerbtnBool = false;
  bool loginbtnBool = false;
  // The shared default account (build settings, online/OnlineSettings.h).
  std::string defaultusername;
  std::string defaultpassword;
  int playfab_login_timer = 0;  // frames since the last launch sign-in attempt
  std::string sceneName;
  bool runonce = true;

  // --- leaderboards ------------------------------------------------------
  int sayan = 1;  // number of the next cache write
  // Level n at n - 1.
  std::array<LeaderboardTable, 20> LeaderboardLevel;
  float time = 0.0f;  // s of signed-in game time
  // s: when level n is fetched next. Levels 1-8 are due 20 s apart from
  // 10 s; levels 9-20 follow on the same spacing (170 s ... 390 s).
  std::array<float, 20> getleaderboardSayac{};
  float repeatTimer = 600.0f;                   // s between two fetches of one level
  std::array<int, 20> liderboardSayac{};        // entries with a display name received
  std::array<std::string, 200> leaderBoardTxt;  // level n: 10(n-1) ... 10(n-1)+9
  std::array<std::string, 200> leaderBoardSureTxt;
  // Which rows' times the service rode again (level n's table entries at
  // n - 1, in table order; the rows as leaderBoardSureTxt). Not cached.
  std::array<std::vector<bool>, 20> LeaderboardVerified;
  std::array<bool, 200> leaderBoardVerified{};
  // The player behind each fetched row (level n - 1, in table order), for
  // fetching the run of a verified time. Not cached.
  std::array<std::vector<std::string>, 20> LeaderboardPlayers;
  // The player whose verified time is row `row` (0-9) of level `level`'s
  // last fetched board; "" when that row has no run kept.
  std::string VerifiedRowPlayer(int level, int row) const;

  // --- cloud mirroring: failed writes per key (at most two repeats) -------
  int noadsSayac = 0;
  int coinSayac = 0;
  std::array<int, 7> adamSayac{};        // "adam" n at n - 2
  std::array<int, 10> motorSayac{};      // "motor" n at n - 2
  std::array<int, 4> levelPaketSayac{};  // "levelpaket" n at n - 2

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Sign-in and registration.
  void otomatikSignInwithPlayFabUser();
  void playfabDefaultUserLogin();
  void manuelLogInwithPlayfabUser();
  void manuelLoginwithRegisterUserName();
  void registerforPlayfab();
  void OnLoginResult(const online::LoginReply& reply);
  void loginOnPlayFabError(const online::ServiceError& error);
  void OnRegisterResult(const online::RegisterReply& reply);
  void OnPlayFabRegisterError(const online::ServiceError& error);
  void NameUpdated(const online::DisplayNameReply& reply);
  void setPlayfabUsername();
  void enableRegisterCanvas();
  void exitBtnfromRegistercanvas();
  void validatePassword();
  void registerBtnFunction() { registerbtnBool = true; }
  void loginmenu_loginBtnFunction() { loginbtnBool = true; }
  void registermenu_goToLoginMenu();
  void otomatikSignIn() {}
  void ChangedActiveScene(const std::string& current, const std::string& next);

  // Leaderboards.
  void refreshLeaderboardlevel(int levelnumber);  // refreshLeaderboardlevel1 ... 20 by name
  void showLeaderBoardLevel(int levelnumber);
  static std::string levelZamanDakikaSaniyeCevrim(int currentLevelTime);
  void SaveLiderBoard();
  void LoadLiderBoardData();
  void adsDatafromLeaderBoard();
  void ConstructLeaderboardforAds(const online::LeaderboardReply& reply);
  void UpdateADsDataStatistic();

  // Cloud mirroring.
  void SendUserCoinData(int coin);
  void SendUserNoAdsData();
  void SendUserLevelPacketData(int levelPaketNumber);
  void SendUserMotorData(int alinanMotor);
  void SendUserDriverData(int alinanAdam);
  void GetUserData();
  // The store's best times: one statistic update, replies ignored.
  void UpdateStatistic(const std::string& name, int value);
  // A finished run's replay to the level's board, where the service rides
  // it again; replies are ignored (the board says which times it verified).
  void SubmitRun(int levelnumber, const std::string& replay);

  // --- wiring (not game state) -------------------------------------------
  // False: set-up leaves the launch sign-in out (the command line's account
  // commands sign in themselves).
  bool launchSignIn = true;
  // Told the outcome of every login and registration the player asked for
  // (the command line's account commands): success, and a line to show.
  std::function<void(bool ok, const std::string& line)> onAccountOutcome;
  // The leaderboard cache: the data folder joined with "/motorcrossliderboard.dat".
  std::string LeaderboardCachePath() const;
  // Registration with these texts, as the screen's register button sends them.
  void RegisterAccount(const std::string& username, const std::string& password);

 private:
  BackendClient* Backend();
  playerPrefsDegerleri* Store() const;
  bool SignedIn() const;
  void SetUp();
  void TakeScreenReferences();
  void LaunchSignInStep();
  void RunRefreshSchedule();
  void SendLogin(const std::string& username, const std::string& password);
  void StoreAccount(const std::string& username, const std::string& password);
  void ReadCloudDataAndSwitch();
  void ConstructLevel(int levelnumber, const online::LeaderboardReply& reply);
  void WriteUserData(const std::string& key, const std::string& value);
  int* RetryCounter(const std::string& key);
  bool ApplyUserData(const online::UserDataReply& reply);
  void SetStatus(const std::string& line);
  void Tell(bool ok, const std::string& line);
  void ExposeOperations();

  int sceneListener_ = 0;
  bool registering_ = false;  // a registration the player asked for is under way
  bool warnedNoBackend_ = false;
};

}  // namespace moto
