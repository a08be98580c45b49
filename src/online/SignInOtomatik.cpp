/*
 * Signs the player in to the back-end or registers a new account, and keeps the login flag, the
 * stored account and the registration screen in step with the replies. One instance claims
 * signOtomatik in Awake; Update then either drives the launch sign-in or, once that has ended,
 * runs the refresh schedule for a signed-in player. Requests go out through SendLogin and
 * RegisterAccount and come back through handlers bound to a checked reference. The account is
 * written to the progress store before a login is sent, because the success handler takes the name
 * from there.
 */
#include "online/SignInOtomatik.h"

#include <memory>

#include "common/ObjectNames.h"
#include "online/PlayfabMenu.h"
#include "online/SignInCloud.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/LongLived.h"
#include "platform/online/BackendSystem.h"
#include "platform/online/PlayerProfile.h"
#include "progress/PrefKeys.h"
#include "progress/playerPrefsDegerleri.h"

namespace moto {

// SignInCloud reads this on each send; while it is empty, those sends do nothing.
Ref<SignInOtomatik> SignInOtomatik::signOtomatik;

namespace {

constexpr int kLevels = 20;
// The launch sign-in is tried again when the frame counter passes this.
constexpr int kLoginTimerWrap = 10000;

using online::ErrorCode;

// The details are keyed by parameter name, so the presence of a key tells which field was refused.
bool DetailsName(const online::ServiceError& e, const char* parameter) {
  return e.details.count(parameter) > 0;
}

bool Is(const online::ServiceError& e, ErrorCode code) { return e.code == static_cast<int>(code); }

// The reply handlers run later, when this component may be gone.
template <class Reply>
BackendClient::Success<Reply> Bind(Ref<SignInOtomatik> self, void (SignInOtomatik::*handler)(const Reply&)) {
  // Holds a reference instead of `this`: when the component is gone, get() gives null and the
  // reply is dropped.
  return [self, handler](const Reply& r) {
    if (SignInOtomatik* s = self.get()) (s->*handler)(r);
  };
}
BackendClient::Failure BindError(Ref<SignInOtomatik> self,
                                 void (SignInOtomatik::*handler)(const online::ServiceError&)) {
  return [self, handler](const online::ServiceError& e) {
    if (SignInOtomatik* s = self.get()) (s->*handler)(e);
  };
}

}  // namespace

SignInOtomatik::SignInOtomatik() {
  const OnlineSettings settings;
  defaultusername = settings.defaultUsername;
  defaultpassword = settings.defaultPassword;
  ExposeOperations();
}

// The screen's buttons and the scene's controls reach these by name.
void SignInOtomatik::ExposeOperations() {
  Expose("otomatikSignInwithPlayFabUser", [this] { otomatikSignInwithPlayFabUser(); });
  Expose("playfabDefaultUserLogin", [this] { playfabDefaultUserLogin(); });
  Expose("manuelLogInwithPlayfabUser", [this] { manuelLogInwithPlayfabUser(); });
  Expose("manuelLoginwithRegisterUserName", [this] { manuelLoginwithRegisterUserName(); });
  Expose("registerforPlayfab", [this] { registerforPlayfab(); });
  Expose("setPlayfabUsername", [this] { setPlayfabUsername(); });
  Expose("enableRegisterCanvas", [this] { enableRegisterCanvas(); });
  Expose("exitBtnfromRegistercanvas", [this] { exitBtnfromRegistercanvas(); });
  Expose("validatePassword", [this] { validatePassword(); });
  Expose("registerBtnFunction", [this] { registerBtnFunction(); });
  Expose("loginmenu_loginBtnFunction", [this] { loginmenu_loginBtnFunction(); });
  Expose("registermenu_goToLoginMenu", [this] { registermenu_goToLoginMenu(); });
  Expose("otomatikSignIn", [this] { otomatikSignIn(); });
  Expose("SaveLiderBoard", [this] { SaveLiderBoard(); });
  Expose("adsDatafromLeaderBoard", [this] { adsDatafromLeaderBoard(); });
  Expose("UpdateADsDataStatistic", [this] { UpdateADsDataStatistic(); });
  Expose("GetUserData", [this] { GetUserData(); });
  // The lambda copies n, so each name keeps its own level number after the loop ends.
  for (int n = 1; n <= kLevels; ++n)
    Expose("refreshLeaderboardlevel" + std::to_string(n), [this, n] { refreshLeaderboardlevel(n); });
}

// ============================================================================
// Sign-in and registration
// ============================================================================

void SignInOtomatik::Awake() {
  // Without the claim nothing else runs, so the table loading and the store's cloud link are left
  // to the instance that holds signOtomatik.
  if (!BecomeLongLivedInstance(*this, signOtomatik)) return;
  LoadLiderBoardData();
  if (playerPrefsDegerleri* store = Store()) store->SetCloud(std::make_shared<SignInCloud>());
}

void SignInOtomatik::Start() {
  // An object that is not the registered instance must not subscribe to scene changes or reset the
  // counters.
  if (signOtomatik.get() != this) return;
  SetUp();
}

void SignInOtomatik::SetUp() {
  // The handle is kept so that OnDestroy can unsubscribe.
  sceneListener_ = engine().scenes().AddActiveSceneChanged(
      [self = Ref<SignInOtomatik>(this)](const std::string& current, const std::string& next) {
        if (SignInOtomatik* s = self.get()) s->ChangedActiveScene(current, next);
      });
  sceneName = "menu1";
  // Levels count from 1 and the array from 0, so level 1's stored counter goes to index 0.
  for (int n = 1; n <= kLevels; ++n)
    liderboardSayac[n - 1] = engine().prefs().GetInt(prefkeys::kLiderboardLevelPrefix + std::to_string(n));
  SetStatus("Password must be at least 5 characters");
  noadsSayac = coinSayac = 0;
  adamSayac.fill(0);
  motorSayac.fill(0);
  levelPaketSayac.fill(0);
  // launchSignIn decides whether Update begins with the launch sign-in or goes straight to the
  // signed-in check.
  firstLogin = launchSignIn;
  // Staggers the levels' starting values by 20: level 1 gets 10, level 2 gets 30 and level 20 gets
  // 390, so no two start equal.
  for (int k = 1; k <= kLevels; ++k) getleaderboardSayac[k - 1] = 10.0f + 20.0f * float(k - 1);
  // A store created after this object still sends through us.
  if (playerPrefsDegerleri* store = Store()) store->SetCloud(std::make_shared<SignInCloud>());
}

void SignInOtomatik::OnDestroy() {
  // Zero stands for no subscription, which is the case for an instance that never ran SetUp.
  if (sceneListener_ != 0) engine().scenes().RemoveActiveSceneChanged(sceneListener_);
  sceneListener_ = 0;
}

void SignInOtomatik::ChangedActiveScene(const std::string& /*current*/, const std::string& next) {
  sceneName = next;
}

void SignInOtomatik::Update() {
  TakeScreenReferences();
  // The launch sign-in comes first: while firstLogin is set, the refresh schedule stands still
  // even if the stored flag says signed in.
  if (firstLogin)
    LaunchSignInStep();
  else if (SignedIn())
    RunRefreshSchedule();
}

// The menu scene's registration screen, when the scene has one.
void SignInOtomatik::TakeScreenReferences() {
  if (sceneName != "menu1") {
    // Leaving the menu scene arms the lookup again, because a later visit has a new screen whose
    // references must be taken afresh.
    runonce = true;
    return;
  }
  if (!runonce) return;
  GameObject* object = engine().Find(objectnames::kPlayfabMenu);
  // runonce stays set on both early returns, so the lookup is repeated on the next frame until the
  // menu object and its component are found.
  if (!object) return;
  const PlayfabMenu* menu = object->GetComponent<PlayfabMenu>();
  if (!menu) return;
  register_username = menu->register_username;
  register_password = menu->register_password;
  register_login_canvas = menu->register_login_canvas;
  registerMenu = menu->registerMenu;
  registerMenu_RegsterBtn = menu->registerMenu_RegsterBtn;
  registermenu_warning = menu->registermenu_warning;
  runonce = false;
}

void SignInOtomatik::LaunchSignInStep() {
  // An attempt is made only at zero. The counter then climbs to 10000 and the next step takes it
  // to 10001, which resets it, so attempts lie 10001 steps apart. It advances only while
  // firstLogin is set.
  if (playfab_login_timer == 0) {
    playerPrefsDegerleri* store = Store();
    if (store && store->is_user_special_login) {
      store->playerName = store->playfabusername;
      engine().prefs().SetString(prefkeys::kPlayerName, store->playfabusername);
      otomatikSignInwithPlayFabUser();
    } else {
      engine().prefs().SetString(prefkeys::kPlayerName, "Player");
      if (store) store->playerName = "Player";
      // Without an account of their own the player goes by "Player" and the launch sign-in ends
      // here, with no request sent.
      firstLogin = false;
    }
  }
  if (++playfab_login_timer > kLoginTimerWrap) playfab_login_timer = 0;
}

void SignInOtomatik::otomatikSignInwithPlayFabUser() {
  playerPrefsDegerleri* store = Store();
  if (!store) return;
  store->SavePlayerCoinData();
  if (store->playfabusername.empty() || store->playfabpassword.empty()) {
    // With half of the account missing there is nothing to send. Clearing and saving the flag
    // makes the next launch step at zero take the "Player" branch.
    store->is_user_special_login = false;
    store->SavePlayerCoinData();
    return;
  }
  SendLogin(store->playfabusername, store->playfabpassword);
}

void SignInOtomatik::playfabDefaultUserLogin() {
  // Stored first because OnLoginResult names the player from the store, not from the reply.
  StoreAccount(defaultusername, defaultpassword);
  SendLogin(defaultusername, defaultpassword);
}

void SignInOtomatik::manuelLogInwithPlayfabUser() {
  loginbtnBool = false;
  if (loginmenu_userNameField.empty() || loginmenu_passwordField.empty()) {
    // Only the outcome callback hears of empty fields; the stored account and the error label stay
    // unchanged.
    Tell(false, "a user name and a password are needed");
    return;
  }
  StoreAccount(loginmenu_userNameField, loginmenu_passwordField);
  SendLogin(loginmenu_userNameField, loginmenu_passwordField);
}

// Uses the name and password that RegisterAccount kept, which is how a registration refused for a
// taken name turns into a login.
void SignInOtomatik::manuelLoginwithRegisterUserName() {
  StoreAccount(registermenu_userNameField, registermenu_passwordField);
  SendLogin(registermenu_userNameField, registermenu_passwordField);
}

// Replaces the stored account at once, before the back-end has accepted it, and saves it.
void SignInOtomatik::StoreAccount(const std::string& username, const std::string& password) {
  playerPrefsDegerleri* store = Store();
  if (!store) return;
  store->playfabusername = username;
  store->playfabpassword = password;
  store->SavePlayerCoinData();
}

void SignInOtomatik::SendLogin(const std::string& username, const std::string& password) {
  BackendClient* backend = Backend();
  playerPrefsDegerleri* store = Store();
  // Without a back-end or a store no request goes out, and neither handler is called.
  if (!backend || !store) return;
  backend->Login(online::LoginRequest{store->playfabTitleID, username, password},
                 Bind<online::LoginReply>(this, &SignInOtomatik::OnLoginResult),
                 BindError(this, &SignInOtomatik::loginOnPlayFabError));
}

void SignInOtomatik::OnLoginResult(const online::LoginReply& /*reply*/) {
  playerPrefsDegerleri* store = Store();
  // SignedIn reads this preference, so it is set before the cloud reads below begin.
  engine().prefs().SetInt(prefkeys::kPlayfabLogin, 1);
  if (store) {
    store->playfabLogin = 1;
    store->playerName = store->playfabusername;
    engine().prefs().SetString(prefkeys::kPlayerName, store->playfabusername);
    store->is_user_special_login = true;
    store->SavePlayerCoinData();
  }
  // Ends the launch attempts, also when the login came from the screen, and lets Update move on to
  // the refresh schedule.
  firstLogin = false;
  ReadCloudDataAndSwitch();
  if (register_login_canvas) register_login_canvas->SetActive(false);
  Log::Info("online: signed in" + (store ? " as " + store->playfabusername : std::string()));
  Tell(true, "signed in as " + (store ? store->playfabusername : std::string()));
}

void SignInOtomatik::loginOnPlayFabError(const online::ServiceError& error) {
  // Sends Update back to the launch step, which pauses the refresh schedule. The retry is not
  // immediate: the frame counter goes on from where it stood and must first wrap to zero.
  firstLogin = true;
  engine().prefs().SetInt(prefkeys::kPlayfabLogin, 0);
  if (playerPrefsDegerleri* store = Store()) {
    store->playfabLogin = 0;
    store->SavePlayerCoinData();
  }
  // Closed on every failure; PlayfabMenu opens it again for a login started from its screen.
  if (register_login_canvas) register_login_canvas->SetActive(false);
  // InvalidParams alone does not say which field is wrong, so the details decide. When both are
  // named, the password text wins; when neither is, the code falls through to "Unknown Error.".
  if (Is(error, ErrorCode::InvalidParams) && DetailsName(error, "Password"))
    loginmenu_errorLabel = invalidPassword;
  else if (Is(error, ErrorCode::InvalidParams) && DetailsName(error, "Username"))
    loginmenu_errorLabel = invalidUsername;
  else if (Is(error, ErrorCode::AccountBanned))
    loginmenu_errorLabel = accountBanned;
  else if (Is(error, ErrorCode::AccountNotFound))
    loginmenu_errorLabel = accountNotFound;
  else if (Is(error, ErrorCode::InvalidUsernameOrPassword))
    loginmenu_errorLabel = wrongPassword;
  else
    loginmenu_errorLabel = "Unknown Error.";
  Log::Info(Str("online: sign-in failed (", error.code, "): ", error.message));
  // For an unlisted code the callback gets the back-end's own message, while the label keeps the
  // general text.
  Tell(false, loginmenu_errorLabel == "Unknown Error." ? error.message : loginmenu_errorLabel);
}

void SignInOtomatik::registerforPlayfab() {
  // The real entered text, also where the field masks it on screen.
  RegisterAccount(register_username ? register_username->text() : std::string(),
                  register_password ? register_password->text() : std::string());
}

// Keeps the typed values in the fields because they are needed after the reply: the password for
// the store, and both for the login that follows a taken name.
void SignInOtomatik::RegisterAccount(const std::string& username, const std::string& password) {
  registermenu_userNameField = username;
  registermenu_passwordField = password;
  SetStatus("Loading...");
  BackendClient* backend = Backend();
  playerPrefsDegerleri* store = Store();
  registerbtnBool = false;
  if (!backend || !store) return;
  // OnPlayFabRegisterError also serves the display name request, and this flag tells it which of
  // the two has failed.
  registering_ = true;
  backend->Register(online::RegisterRequest{store->playfabTitleID, username, password, false},
                    Bind<online::RegisterReply>(this, &SignInOtomatik::OnRegisterResult),
                    BindError(this, &SignInOtomatik::OnPlayFabRegisterError));
}

void SignInOtomatik::OnRegisterResult(const online::RegisterReply& reply) {
  registering_ = false;
  engine().prefs().SetInt(prefkeys::kPlayfabLogin, 1);
  if (playerPrefsDegerleri* store = Store()) {
    store->playfabLogin = 1;
    // The name is taken as the back-end returned it, but the password comes from the field that
    // RegisterAccount filled.
    store->playfabusername = reply.username;
    store->playfabpassword = registermenu_passwordField;
    store->is_user_special_login = true;
    store->SavePlayerCoinData();
  }
  firstLogin = false;
  ReadCloudDataAndSwitch();
  registerbtnBool = false;
  if (registerMenu_RegsterBtn) registerMenu_RegsterBtn->SetActive(false);
  if (register_login_canvas) register_login_canvas->SetActive(false);
  // Puts game time back to normal speed, whatever it was while the screen was open.
  engine().time().timeScale = 1.0f;
  // The new account still needs a display name. registering_ is already false here, so if this
  // request fails, the error handler updates the status line but does not report a failed
  // registration.
  if (BackendClient* backend = Backend())
    backend->UpdateDisplayName(online::DisplayNameRequest{reply.username},
                               Bind<online::DisplayNameReply>(this, &SignInOtomatik::NameUpdated),
                               BindError(this, &SignInOtomatik::OnPlayFabRegisterError));
  Log::Info("online: registered " + reply.username);
  Tell(true, "registered and signed in as " + reply.username);
}

// Takes over the name the back-end confirmed, in the store and in the preferences, then reads the
// user data once more.
void SignInOtomatik::NameUpdated(const online::DisplayNameReply& reply) {
  if (playerPrefsDegerleri* store = Store()) store->playerName = reply.displayName;
  engine().prefs().SetString(prefkeys::kPlayerName, reply.displayName);
  GetUserData();
}

void SignInOtomatik::OnPlayFabRegisterError(const online::ServiceError& error) {
  // Copied before it is cleared, because the decision at the end still needs to know whether a
  // registration was under way.
  const bool registration = registering_;
  registering_ = false;
  registermenu_returnedError = true;
  // A code that matches no branch leaves the label empty: the status line is then blanked and the
  // callback gets the back-end's message instead.
  registermenu_errorLabel.clear();
  bool loginFollows = false;
  if (Is(error, ErrorCode::InvalidParams) && DetailsName(error, "Password")) {
    registermenu_errorLabel = invalidPassword;
    registerbtnBool = false;
  } else if (Is(error, ErrorCode::InvalidParams) && DetailsName(error, "Username")) {
    registermenu_errorLabel = invalidUsername;
    registerbtnBool = false;
  } else if (Is(error, ErrorCode::InvalidPassword)) {
    registermenu_errorLabel = invalidPassword;
    registerbtnBool = false;
  } else if (Is(error, ErrorCode::UsernameNotAvailable)) {
    // The name is taken: the typed password may be that account's.
    registermenu_errorLabel = usernameNotAvailable;
    // The login that follows reports its own result, so the failure is held back here; otherwise a
    // successful login would come after a "failed" outcome.
    loginFollows = true;
    manuelLoginwithRegisterUserName();
    registerbtnBool = false;
  } else if (Is(error, ErrorCode::InvalidUsername)) {
    registermenu_errorLabel = invalidUsername;
    registerbtnBool = false;
  }
  SetStatus(registermenu_errorLabel);
  Log::Info(Str("online: registration failed (", error.code, "): ", error.message));
  if (registration && !loginFollows)
    Tell(false, registermenu_errorLabel.empty() ? error.message : registermenu_errorLabel);
}

void SignInOtomatik::setPlayfabUsername() {
  BackendClient* backend = Backend();
  // The request is sent only for a signed-in player. Its result goes to the debug text alone; the
  // stored player name does not change.
  if (!SignedIn() || !backend) return;
  Ref<SignInOtomatik> self(this);
  backend->UpdateDisplayName(
      online::DisplayNameRequest{PlayerProfile::LocalUserName()},
      [self](const online::DisplayNameReply&) {
        if (self && self->tempDebugText) self->tempDebugText->text = "Complete";
      },
      [self](const online::ServiceError&) {
        if (self && self->tempDebugText) self->tempDebugText->text = "error";
      });
}

void SignInOtomatik::enableRegisterCanvas() {
  if (register_login_canvas) register_login_canvas->SetActive(true);
}

void SignInOtomatik::exitBtnfromRegistercanvas() {
  if (register_login_canvas) register_login_canvas->SetActive(false);
}

void SignInOtomatik::validatePassword() { registermenu_isPassword = registermenu_passwordField.size() > 5; }

void SignInOtomatik::registermenu_goToLoginMenu() {
  if (playerPrefsDegerleri* store = Store()) {
    store->loginstate = 1;
    store->SavePlayerCoinData();
  }
}

// Shared by login and registration, so both read the same data once the account is accepted.
void SignInOtomatik::ReadCloudDataAndSwitch() {
  GetUserData();
  adsDatafromLeaderBoard();
}

void SignInOtomatik::SetStatus(const std::string& line) {
  // The line is dropped when no registration screen has been found yet.
  if (registermenu_warning) registermenu_warning->text = line;
}

void SignInOtomatik::Tell(bool ok, const std::string& line) {
  // The callback is optional; without one the outcome is left to the log and the labels.
  if (onAccountOutcome) onAccountOutcome(ok, line);
}

// ============================================================================
// Wiring
// ============================================================================

BackendClient* SignInOtomatik::Backend() {
  // Looked up on each call, so a back-end installed later is found. The warning appears once per
  // instance, however often a caller asks.
  if (auto* system = engine().GetSystem<BackendSystem>()) return &system->client();
  if (!warnedNoBackend_) Log::Warning("online: no back-end is installed; nothing is sent");
  warnedNoBackend_ = true;
  return nullptr;
}

// Can be null while no progress store exists, which is why callers test the result.
playerPrefsDegerleri* SignInOtomatik::Store() const { return playerPrefsDegerleri::control.get(); }

// Reads the saved preference rather than the store's playfabLogin, so it gives an answer without a
// store as well.
bool SignInOtomatik::SignedIn() const { return engine().prefs().GetInt(prefkeys::kPlayfabLogin) == 1; }

}  // namespace moto
