// The progress store's lifecycle: first launch, relaunch, a second copy,
// save and load of every lasting field, damaged files, the password.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cfloat>
#include <cstring>

#include "StoreFixture.h"
#include "platform/core/Log.h"
#include "platform/credentials/FileCredentialStore.h"

namespace moto {
namespace {

using Store = playerPrefsDegerleri;

// Launches the store over the fixture's temporary folder and checks what it leaves in
// Store::control, the preferences, the save file and the credential store. A launch has two steps:
// the save is loaded when the store is created, and set-up runs on the first frame. Relaunch tests
// close one engine before starting the next over the same folder. The credential store and the
// cloud belong to the fixture, so they outlive the engines.
class StoreTest : public test::StoreFixture {};

TEST_F(StoreTest, FirstLaunchStartsFreshAndWritesASave) {
  auto engine = Launch();
  Store& s = *Store::control;
  EXPECT_EQ(s.coin, 0);
  // The braces give only entry 0 a value and the rest become zero: a new player owns the first
  // entry and nothing else.
  EXPECT_EQ(s.alinanMotor, (std::array<int, 11>{1}));
  EXPECT_EQ(s.alinanAdam, (std::array<int, 8>{1}));
  EXPECT_EQ(s.levelpacket, (std::array<int, 4>{}));
  EXPECT_EQ(s.levelBestTimes, (std::array<float, 20>{}));
  EXPECT_EQ(s.levelStars, (std::array<int, 20>{}));
  EXPECT_TRUE(engine->IsKeptAcrossLoads(s.gameObject()));
  EXPECT_FALSE(s.playfabTitleID.empty());
  const auto saved = SavedFile();
  EXPECT_EQ(saved.coinData, 0);
  // The file has ten entries to the store's eleven, because the owned entry 0 is left out; a fresh
  // save is therefore all zeros.
  EXPECT_EQ(saved.motor, (std::array<int, 10>{}));
}

TEST_F(StoreTest, RelaunchClearsRaceRequestsAndKeepsSettings) {
  {
    // This engine has no store, so the preferences are on disk before a store first wakes and
    // reads them.
    auto engine = NewEngine();
    Prefs& p = engine->prefs();
    p.SetInt("race", 1);
    p.SetInt("secilenLevel", 7);
    p.SetInt("freeridelvl", 3);
    p.SetInt("freerideRaceControl", 1);
    p.SetInt("secilenAdamInt", 4);
    p.SetInt("secilenMotorInt", 9);
    p.SetInt("playfablogin", 1);
    p.SetInt("loginstate", 2);
    p.SetString("playerName", "Deniz");
    ASSERT_TRUE(p.Save());
  }
  auto engine = Launch();
  Store& s = *Store::control;
  const Prefs& p = engine->prefs();
  for (const char* key : {"race", "secilenLevel", "freeridelvl", "freerideRaceControl"})
    EXPECT_EQ(p.GetInt(key), 0) << key;
  EXPECT_EQ(s.raceControl, 0);
  EXPECT_EQ(s.secilenLevel, 0);
  EXPECT_EQ(s.freerideSecilenLevel, 0);
  EXPECT_EQ(s.freerideRaceControl, 0);
  EXPECT_EQ(s.secilenAdam, 4);
  EXPECT_EQ(s.adamIndexMenu, 4);
  EXPECT_EQ(s.secilenMotor, 9);
  EXPECT_EQ(s.motorIndexMenu, 9);
  EXPECT_EQ(s.playfabLogin, 1);  // still signed in from the last run
  EXPECT_EQ(s.loginstate, 2);
  EXPECT_EQ(s.playerName, "Deniz");
}

TEST_F(StoreTest, ASecondCopyDestroysItselfAndTouchesNothing) {
  auto engine = Launch();
  Store& first = *Store::control;
  first.coin = 1234;
  // With the file gone and the preference changed, a copy that saved would bring the file back,
  // and one that ran set-up could carry the 1 into playfabLogin.
  std::filesystem::remove(SavePath());
  engine->prefs().SetInt("playfablogin", 1);
  AddStore(*engine);
  engine->Frame(1.0f / 60.0f);
  engine->Frame(1.0f / 60.0f);
  EXPECT_EQ(Store::control.get(), &first);
  EXPECT_EQ(first.coin, 1234);
  EXPECT_EQ(engine->FindObjectsOfType<Store>().size(), 1u);
  EXPECT_FALSE(FileExists(SavePath()));  // the copy neither loaded nor saved
  EXPECT_EQ(first.playfabLogin, 0);      // nor re-read the preferences
}

TEST_F(StoreTest, SaveThenLoadKeepsEveryLastingFieldBitForBit) {
  // The values include a subnormal, the least and greatest normal floats and fractions with no
  // exact binary form, which a trip through rounded text could change. None is negative or NaN,
  // since loading mends those to 0.
  const std::array<float, 20> times = {1e-45f, FLT_MIN, 59.99f,  60.0f,   123.456f,    FLT_MAX, 0.01f,
                                       3.0e7f, 0.1f,    0.2f,    0.3f,    1.0f / 3.0f, 7.77f,   8.0f,
                                       9.5f,   10.25f,  11.125f, 599.99f, 3599.99f,    0.0f};
  {
    auto engine = Launch();
    Store& s = *Store::control;
    s.coin = 2147483647;
    s.noads = 1;
    s.loginstate = 3;
    s.playfabusername = "sürücü_34 🏍";
    s.is_user_special_login = true;
    // Odd entries are set here and even ones in the next table, so swapping the tables, or
    // shifting one by a place, changes the values read back.
    for (int i = 1; i < 8; ++i) s.alinanAdam[i] = i % 2;
    for (int i = 1; i < 11; ++i) s.alinanMotor[i] = (i + 1) % 2;
    s.levelpacket = {1, 0, 1, 1};
    s.levelBestTimes = times;
    // The remainder runs through 0 to 5, the whole range a load keeps: level 5 gets 5 stars and
    // level 6 starts again at 0.
    for (int i = 0; i < 20; ++i) s.levelStars[i] = i % 6;
    s.SavePlayerCoinData();
  }
  auto engine = NewEngine();
  Store& s = AddStore(*engine);  // loaded at creation; set-up not yet run
  EXPECT_EQ(s.coin, 2147483647);
  EXPECT_EQ(s.noads, 1);
  EXPECT_EQ(s.loginstate, 3);
  EXPECT_EQ(s.playfabusername, "sürücü_34 🏍");
  EXPECT_TRUE(s.is_user_special_login);
  for (int i = 1; i < 8; ++i) EXPECT_EQ(s.alinanAdam[i], i % 2) << i;
  for (int i = 1; i < 11; ++i) EXPECT_EQ(s.alinanMotor[i], (i + 1) % 2) << i;
  EXPECT_EQ(s.alinanAdam[0], 0);  // index 0 is not stored: set-up sets it
  EXPECT_EQ(s.levelpacket, (std::array<int, 4>{1, 0, 1, 1}));
  // Comparing bytes is stricter than ==, which takes 0.0 and -0.0 as equal.
  EXPECT_EQ(std::memcmp(s.levelBestTimes.data(), times.data(), sizeof times), 0);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(s.levelStars[i], i % 6) << i;
  engine->Frame(1.0f / 60.0f);
  EXPECT_EQ(s.alinanAdam[0], 1);
  EXPECT_EQ(s.alinanMotor[0], 1);
}

TEST_F(StoreTest, ADamagedSaveIsKeptAsideAndTheGameStarts) {
  using namespace std::string_literals;
  // A header, then a library record cut short.
  const std::string junk = "\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00\x0c trunc"s;
  // The s suffix on the literal keeps its zero bytes; as a plain C string it would end at its
  // first byte and the file would be empty.
  ASSERT_TRUE(WriteFileAtomic(SavePath(), junk));
  std::vector<std::string> lines;
  // Listening has to start before the launch, because the damage is reported while the store
  // loads.
  const int id = Log::AddListener([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
  auto engine = Launch();
  Log::RemoveListener(id);
  ASSERT_TRUE(Store::control);
  EXPECT_EQ(Store::control->coin, 0);
  EXPECT_EQ(ReadFile(SavePath() + ".damaged").value_or(""), junk);
  EXPECT_EQ(SavedFile().coinData, 0);  // a fresh save replaced it
  const auto line = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("is damaged") != std::string::npos;
  });
  ASSERT_NE(line, lines.end());
  EXPECT_NE(line->find("kept as " + SavePath() + ".damaged"), std::string::npos) << *line;

  // A second damaged save is kept beside the first.
  engine.reset();
  ASSERT_TRUE(WriteFileAtomic(SavePath(), "second"));
  // The returned engine is dropped at once: creation and the first frame have already moved the
  // file aside.
  Launch();
  EXPECT_EQ(ReadFile(SavePath() + ".damaged.2").value_or(""), "second");
  EXPECT_EQ(ReadFile(SavePath() + ".damaged").value_or(""), junk);
}

TEST_F(StoreTest, ForeignAndOutOfRangeValuesAreMended) {
  MotorCrossPlayerCoinData d;
  d.coinData = -50;
  // Entry i in the file is entry i + 1 in the store, so motor[3] comes back as alinanMotor[4],
  // with the 7 brought down to 1.
  d.motor[3] = 7;
  d.adam[0] = -1;
  d.starcountlevel[0] = 9;
  d.besttimelevel[0] = -3.0f;
  d.besttimelevel[1] = std::numeric_limits<float>::quiet_NaN();
  ASSERT_TRUE(WriteFileAtomic(SavePath(), d.Encode()));
  auto engine = Launch();
  const Store& s = *Store::control;
  EXPECT_EQ(s.coin, 0);
  EXPECT_EQ(s.alinanMotor[4], 1);
  EXPECT_EQ(s.alinanAdam[1], 0);
  EXPECT_EQ(s.levelStars[0], 5);
  EXPECT_EQ(s.levelBestTimes[0], 0.0f);
  EXPECT_EQ(s.levelBestTimes[1], 0.0f);
}

TEST_F(StoreTest, ThePasswordNeverGoesIntoTheFile) {
  {
    auto engine = Launch();
    Store& s = *Store::control;
    s.playfabusername = "rider7";
    s.playfabpassword = "hunter22";
    s.SavePlayerCoinData();
  }
  // The field is still present but empty, which differs from an optional with no value.
  EXPECT_EQ(SavedFile().loginpassword, std::optional<std::string>(""));
  // Searching the raw bytes also catches the password written as plain text into some other field.
  EXPECT_EQ(ReadFile(SavePath())->find("hunter22"), std::string::npos);
  EXPECT_EQ(credentials->Load(), (Credentials{"rider7", "hunter22"}));
  // The file holds no password now, so this launch can get it only from the credential store.
  auto engine = Launch();
  EXPECT_EQ(Store::control->playfabpassword, "hunter22");
}

TEST_F(StoreTest, APasswordInAnOlderFileMovesToProtectedStorage) {
  MotorCrossPlayerCoinData old;
  old.loginusername = "veteran";
  old.loginpassword = "old-secret";
  // Encode writes the password it is given; blanking it is the store's work, done when set-up
  // saves.
  ASSERT_TRUE(WriteFileAtomic(SavePath(), old.Encode()));
  auto engine = Launch();
  EXPECT_EQ(Store::control->playfabpassword, "old-secret");
  EXPECT_EQ(credentials->Load(), (Credentials{"veteran", "old-secret"}));
  EXPECT_EQ(SavedFile().loginpassword, std::optional<std::string>(""));  // the set-up's save
}

TEST_F(StoreTest, FileCredentialStoreIsPrivateToTheUser) {
  FileCredentialStore store(dir + FileCredentialStore::kFileName);
  EXPECT_FALSE(store.Load());
  ASSERT_TRUE(store.Store({"u", "p w"}));
  struct stat st {};
  ASSERT_EQ(::stat(store.path().c_str(), &st), 0);
  // The mask drops the file-type bits, leaving 0600: read and write for the owner, nothing for
  // others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(store.Load(), (Credentials{"u", "p w"}));
  // Storing an empty password removes the file instead of writing an empty entry.
  ASSERT_TRUE(store.Store({"u", ""}));
  EXPECT_FALSE(FileExists(store.path()));
  ASSERT_TRUE(WriteFileAtomic(store.path(), "{broken"));
  EXPECT_FALSE(store.Load());
}

TEST_F(StoreTest, BestTimesGoToTheLeaderboardOnlyWhenSignedIn) {
  auto engine = Launch();
  Store& s = *Store::control;
  s.UpdatePlayerLevelBestTimeStatistics(7, 12345);
  EXPECT_TRUE(cloud->sent.empty());
  // Changing the preference is enough, with no frame or relaunch between, so the method must look
  // at the sign-in state on each call.
  engine->prefs().SetInt("playfablogin", 1);
  s.UpdatePlayerLevelBestTimeStatistics(7, 12345);
  // The time is sent negated so that a faster ride is the larger number: -12345 beats -13000. The
  // single entry also shows that the signed-out call was dropped, not queued.
  EXPECT_EQ(cloud->sent, (std::vector<std::string>{"level7=-12345"}));
}

}  // namespace
}  // namespace moto
