// Sign-in and registration against the real service core: every refusal
// the screens tell apart, the launch sign-in's retries, a taken name
// answered by a login, and the menu's registration screen.
#include <gtest/gtest.h>

#include "backend/core/OpenStorage.h"
#include "backend/core/ServiceCore.h"
#include "online/OnlineFixture.h"
#include "online/PlayfabMenu.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace moto::test {
namespace {

class SignInTest : public OnlineFixture {};

struct RefusalCase {
  const char* what;
  std::string user, password;
  std::string title;          // "" = the game's own
  std::string registerLabel;  // "" = stays empty
  std::string loginLabel;
};

// The existing account is "taken_name" / "secret12"; "banned_one" is banned.
std::vector<RefusalCase> RefusalCases() {
  const SignInOtomatik texts;  // the message defaults
  return {
      {"name too short (1000 Username)", "ab", "secret12", "", texts.invalidUsername, texts.invalidUsername},
      {"password too short (1000 Password)", "fresh_one", "abc", "", texts.invalidPassword,
       texts.invalidPassword},
      {"characters a name may not have (1007)", "bad name!", "secret12", "", texts.invalidUsername,
       "Unknown Error."},
      {"control character in password (1008)", "fresh_two",
       "abc\x01"
       "defg",
       "", texts.invalidPassword, "Unknown Error."},
      {"1000 naming neither parameter", "fresh_three", "secret12", "another-title", "", "Unknown Error."},
  };
}

TEST_F(SignInTest, EveryRefusalShowsItsMessage) {
  Launch();
  for (const RefusalCase& c : RefusalCases()) {
    SCOPED_TRACE(c.what);
    store->playfabTitleID = c.title.empty() ? OnlineSettings{}.titleId : c.title;
    sign->registermenu_errorLabel = "stale";
    sign->RegisterAccount(c.user, c.password);
    Settle();
    EXPECT_EQ(sign->registermenu_errorLabel, c.registerLabel);
    EXPECT_TRUE(sign->registermenu_returnedError);
    sign->loginmenu_userNameField = c.user;
    sign->loginmenu_passwordField = c.password;
    sign->manuelLogInwithPlayfabUser();
    Settle();
    EXPECT_EQ(sign->loginmenu_errorLabel, c.loginLabel);
    EXPECT_EQ(Pref(prefkeys::kPlayfabLogin), 0);
  }
}

TEST_F(SignInTest, LoginRefusalsOfExistingAccounts) {
  Launch();
  MakeAccount("taken_name", "secret12");
  MakeAccount("banned_one", "secret12");
  {
    backend::ServiceCore core(
        std::shared_ptr<backend::Storage>(backend::OpenStorage("sqlite:" + DatabasePath())), CheapHashing());
    const auto id = core.FindPlayerId("banned_one");
    ASSERT_TRUE(id.ok());
    ASSERT_TRUE(core.SetBanned(id.value(), true).ok());
  }
  struct Case {
    std::string user, password, label;
  } cases[] = {
      {"no_such_rider", "secret12", sign->accountNotFound},
      {"taken_name", "wrong-one", sign->wrongPassword},
      {"banned_one", "secret12", sign->accountBanned},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    sign->loginmenu_userNameField = c.user;
    sign->loginmenu_passwordField = c.password;
    sign->manuelLogInwithPlayfabUser();
    Settle();
    EXPECT_EQ(sign->loginmenu_errorLabel, c.label);
    EXPECT_TRUE(sign->firstLogin);
  }
}

TEST_F(SignInTest, FirstLaunchWithoutAccountIsPlayerAndSendsNothing) {
  Launch();
  EXPECT_FALSE(sign->firstLogin);
  EXPECT_EQ(store->playerName, "Player");
  EXPECT_EQ(engine->prefs().GetString(prefkeys::kPlayerName), "Player");
  EXPECT_EQ(client->logins, 0);
}

// The stored account does not exist yet: tried on frame 1, then every
// 10001 frames; once it exists the next try signs in.
TEST_F(SignInTest, LaunchSignInRetriesEvery10001Frames) {
  Create([](playerPrefsDegerleri& s) {
    s.is_user_special_login = true;
    s.playfabusername = "late_rider";
    s.playfabpassword = "secret12";
  });
  engine->Frame(kFrame);  // set-up, and the first try
  EXPECT_EQ(client->logins, 1);
  Settle();
  EXPECT_TRUE(sign->firstLogin);
  EXPECT_EQ(store->playfabLogin, 0);
  // The counter runs from the try, not from the failure: it holds the
  // frames run since the try, that frame included.
  Frames(10001 - sign->playfab_login_timer);
  EXPECT_EQ(client->logins, 1) << "no try within 10001 frames of the last";
  MakeAccount("late_rider", "secret12");
  engine->Frame(kFrame);
  EXPECT_EQ(client->logins, 2);
  Settle();
  EXPECT_FALSE(sign->firstLogin);
  EXPECT_EQ(Pref(prefkeys::kPlayfabLogin), 1);
  EXPECT_EQ(store->playerName, "late_rider");
}

TEST_F(SignInTest, StoredAccountWithoutPasswordLosesItsMarkWithoutRequest) {
  Create([](playerPrefsDegerleri& s) {
    s.is_user_special_login = true;
    s.playfabusername = "someone";
  });
  engine->Frame(kFrame);
  EXPECT_EQ(client->logins, 0);
  EXPECT_FALSE(store->is_user_special_login);
}

// The menu's screen: fields and status line found through "PlayfabMenu";
// a taken name is answered by a login with what was typed.
TEST_F(SignInTest, TakenNameOnTheScreenSignsInWithTheTypedAccount) {
  Launch();
  MakeAccount("taken_name", "secret12");
  GameObject& menuObject = engine->CreateObject("PlayfabMenu");
  PlayfabMenu& menu = menuObject.AddComponent<PlayfabMenu>();
  GameObject& canvas = engine->CreateObject("register_login_canvas");
  menu.register_username = &engine->CreateObject("user", &canvas.transform()).AddComponent<InputField>();
  menu.register_password = &engine->CreateObject("pass", &canvas.transform()).AddComponent<InputField>();
  menu.registermenu_warning = &engine->CreateObject("warning", &canvas.transform()).AddComponent<Text>();
  menu.register_login_canvas = &canvas;
  engine->Frame(kFrame);  // PlayfabMenu finds the services; they take the screen
  ASSERT_TRUE(menu.sio);
  EXPECT_FALSE(sign->runonce);
  menu.register_username->SetText("taken_name");
  menu.register_password->SetText("secret12");
  menu.registerforPlayfab();
  EXPECT_EQ(menu.registermenu_warning->text, "Loading...");
  Settle();
  EXPECT_EQ(menu.registermenu_warning->text, "That username is already taken.");
  EXPECT_EQ(client->logins, 1);
  EXPECT_EQ(Pref(prefkeys::kPlayfabLogin), 1);
  EXPECT_EQ(store->playfabusername, "taken_name");
  EXPECT_TRUE(store->is_user_special_login);
  EXPECT_EQ(credentials->Load(), (Credentials{"taken_name", "secret12"}));
  EXPECT_FALSE(canvas.activeSelf());
}

TEST_F(SignInTest, RegistrationSignsInAndSetsTheDisplayName) {
  Launch();
  engine->time().timeScale = 0.0f;
  SignInAs("new_rider");
  EXPECT_EQ(store->playfabusername, "new_rider");
  EXPECT_EQ(engine->prefs().GetString(prefkeys::kPlayerName), "new_rider");
  EXPECT_EQ(engine->time().timeScale, 1.0f);
  EXPECT_EQ(credentials->Load(), (Credentials{"new_rider", "secret12"}));
  EXPECT_FALSE(sign->firstLogin);
}

TEST_F(SignInTest, DefaultAccountLoginMarksAnOwnAccount) {
  Launch();
  MakeAccount(sign->defaultusername, sign->defaultpassword);
  sign->playfabDefaultUserLogin();
  Settle();
  EXPECT_EQ(Pref(prefkeys::kPlayfabLogin), 1);
  EXPECT_TRUE(store->is_user_special_login);
  EXPECT_EQ(store->playfabusername, OnlineSettings{}.defaultUsername);
}

}  // namespace
}  // namespace moto::test
