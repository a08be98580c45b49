// The service core against real stores: the codes and messages the game's
// sign-in screens switch on, tickets, leaderboards that keep each player's
// best, player data, limits, and a store that fails.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "backend/core/SecretTokens.h"
#include "backend/core/SqliteStorage.h"
#include "tests/backend/CoreFixture.h"

namespace moto::test {
namespace {

using namespace backend;

using CoreTest = CoreFixture;

// The number an error carries for its code.
constexpr int Code(ErrorCode code) { return static_cast<int>(code); }

// One refused sign-in. With a detailKey the test looks for the message under that key in the
// error's details. Without one, the details must be empty and the error's own message must match.
struct SignInCase {
  const char* what;
  bool registering;  // else log in (after "taken1" / "banned1" exist)
  std::string title, username, password;
  ErrorCode code;
  std::string detailKey;  // "" = no details
  std::string message;    // of the detail when there is one, else of the error
};

// Every refusal here comes from one Register or Login call. Wrong lengths and a wrong title answer
// InvalidParams with the field named in the details. Forbidden characters and account problems
// have their own codes and no details.
TEST_P(CoreTest, SignInErrorsCarryTheirCodesAndMessages) {
  NewPlayer("taken1");
  // SetBanned takes a player id, not a username, so this Caller is kept while the one for taken1
  // is not needed.
  const Caller banned = NewPlayer("banned1");
  ASSERT_TRUE(core_->SetBanned(banned.playerId, true).ok());
  const std::string title = settings_.titleId;
  // An empty title is accepted as the served one, so only the "another title" rows fail on it.
  // Lengths sit just outside the bounds: 2 and 25 characters for names, 5 and 25 for passwords.
  // The password literals are split after the hex escapes because "\x01defg" would read d, e and f
  // as more hex digits.
  const std::vector<SignInCase> cases = {
      {"name too short", true, "", "ab", "secret1", ErrorCode::InvalidParams, "Username",
       "Username is invalid (3-24 characters)."},
      {"name too long", true, "", std::string(25, 'a'), "secret1", ErrorCode::InvalidParams, "Username",
       "Username is invalid (3-24 characters)."},
      {"name with a space", true, "", "bad name", "secret1", ErrorCode::InvalidUsername, "",
       MessageFor(ErrorCode::InvalidUsername)},
      {"name with SQL", true, "", "x';DROP--", "secret1", ErrorCode::InvalidUsername, "",
       MessageFor(ErrorCode::InvalidUsername)},
      {"password too short", true, "", "rider1", "12345", ErrorCode::InvalidParams, "Password",
       "Password is invalid (6-24 characters)."},
      {"password too long", true, "", "rider1", std::string(25, 'p'), ErrorCode::InvalidParams, "Password",
       "Password is invalid (6-24 characters)."},
      {"password with a control character", true, "", "rider1",
       "abc\x01"
       "defg",
       ErrorCode::InvalidPassword, "", MessageFor(ErrorCode::InvalidPassword)},
      {"password not UTF-8", true, "", "rider1",
       "abc\xff\xfe"
       "defg",
       ErrorCode::InvalidPassword, "", MessageFor(ErrorCode::InvalidPassword)},
      {"name taken, other case", true, "", "TAKEN1", "secret1", ErrorCode::UsernameNotAvailable, "",
       "That username is already taken."},
      {"another title", true, "other-title", "rider1", "secret1", ErrorCode::InvalidParams, "TitleId",
       "This service does not serve that title."},
      {"unknown account", false, "", "nobody1", "secret1", ErrorCode::AccountNotFound, "",
       "That account could not be found."},
      {"wrong password", false, "", "taken1", "secret2", ErrorCode::InvalidUsernameOrPassword, "",
       "Wrong password for that user."},
      {"banned", false, "", "banned1", "secret1", ErrorCode::AccountBanned, "",
       "That account has been banned."},
      {"login, name too short", false, "", "ab", "secret1", ErrorCode::InvalidParams, "Username",
       "Username is invalid (3-24 characters)."},
      {"login, password too short", false, "", "taken1", "123", ErrorCode::InvalidParams, "Password",
       "Password is invalid (6-24 characters)."},
      {"login, another title", false, "other-title", "taken1", "secret1", ErrorCode::InvalidParams, "TitleId",
       "This service does not serve that title."},
  };
  for (const SignInCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The last Register field stays false, since true is refused by itself under "RequireEmail"
    // and would hide the error each row is about.
    const ServiceError e = c.registering ? core_->Register({c.title, c.username, c.password, false}).error()
                                         : core_->Login({c.title, c.username, c.password}).error();
    EXPECT_EQ(e.code, Code(c.code));
    if (c.detailKey.empty()) {
      EXPECT_TRUE(e.details.empty());
      EXPECT_EQ(e.message, c.message);
    } else {
      // An ASSERT, because at() on the next line throws when the key is missing.
      ASSERT_EQ(e.details.count(c.detailKey), 1u);
      // Compared as a whole list, so a second message under the same field would fail too.
      EXPECT_EQ(e.details.at(c.detailKey), std::vector<std::string>{c.message});
    }
  }
  // None of the refused registrations made an account.
  EXPECT_EQ(core_->Login({"", "rider1", "secret1"}).error().code, Code(ErrorCode::AccountNotFound));
}

// Register answers with a working ticket, so a new player needs no separate Login. This test sends
// the title by name at first and as "" afterwards, and both reach the same account.
TEST_P(CoreTest, RegisterSignsInAndNamesTheServedTitle) {
  auto r = core_->Register({settings_.titleId, "Rider_1", "secret1", false});
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.value().username, "Rider_1");
  // Ticket length is part of what clients see; the made-up tickets in the other tests use the same
  // 64 characters.
  EXPECT_EQ(r.value().ticket.size(), 64u);
  auto login = core_->Login({"", "rider_1", "secret1"});  // names are unique regardless of case
  ASSERT_TRUE(login.ok());
  EXPECT_EQ(login.value().playerId, r.value().playerId);
  // Each sign-in issues its own ticket instead of handing back the earlier one.
  EXPECT_NE(login.value().ticket, r.value().ticket);
  // An error for any other reason would have no "RequireEmail" key, and count would give 0.
  EXPECT_EQ(core_->Register({"", "rider2", "secret1", true}).error().details.count("RequireEmail"), 1u);
}

// Time moves only when the test adds to nowMicros_, so the last valid second can be hit exactly,
// without sleeping.
TEST_P(CoreTest, TicketsExpireAndSigningInAgainRenews) {
  auto r = core_->Register({"", "rider1", "secret1", false});
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(core_->Authenticate(r.value().ticket).ok());
  // One second before the end the ticket still works. The extra 1,000,000 microseconds below bring
  // its age to exactly ticketLifetimeSeconds, and there it is already refused: the end of the
  // lifetime is exclusive.
  nowMicros_ += (settings_.ticketLifetimeSeconds - 1) * 1'000'000;
  EXPECT_TRUE(core_->Authenticate(r.value().ticket).ok());
  nowMicros_ += 1'000'000;
  EXPECT_EQ(core_->Authenticate(r.value().ticket).error().code, 1100);
  // The password still works after expiry; only the ticket has run out.
  auto again = core_->Login({"", "rider1", "secret1"});
  ASSERT_TRUE(again.ok());
  EXPECT_TRUE(core_->Authenticate(again.value().ticket).ok());
  // An empty ticket, one of the right length that was never issued, and a real one with a
  // character too many get the same code as an expired one.
  for (const std::string& bad : {std::string(), std::string(64, '0'), again.value().ticket + "0"})
    EXPECT_EQ(core_->Authenticate(bad).error().code, 1100);
  // A ticket of another title does not sign in here.
  settings_.titleId = UniqueTitle("other");
  // A changed setting takes effect through a newly built core. The clock has not moved since this
  // ticket was accepted, so the title is the only reason left to refuse it.
  Rebuild();
  EXPECT_EQ(core_->Authenticate(again.value().ticket).error().code, 1100);
}

// A ban signs the player out. Servers keep the tickets they found for a
// moment: the one that bans forgets them at once, any other server of the
// store (or one an operator's command ran beside) once its kept ticket is
// due a recheck. An expired ticket is refused at once however it is kept
// (above).
TEST_P(CoreTest, ABanRevokesTicketsHereAtOnceAndElsewhereWithinTheRecheck) {
  // A second core on the same database and the same clock, but with its own kept tickets. It plays
  // the other server.
  ServiceCore elsewhere(OpenStorage(address_), settings_, [this] { return nowMicros_; });
  // The setting is in seconds and the clock in microseconds, so 2 seconds would become 2,000,000.
  const auto recheck = static_cast<std::int64_t>(settings_.ticketRecheckSeconds * 1e6);
  // With a recheck of 0 no ticket would be kept without asking the store, and the two halves of
  // this test would show the same thing.
  ASSERT_GT(recheck, 0);
  struct Case {
    const char* what;
    bool bannedHere;
  };
  for (const Case& c : {Case{"banned by this server", true}, Case{"banned by another server", false}}) {
    SCOPED_TRACE(c.what);
    // Each round registers its own name, because both rounds share one store and a repeated name
    // would be refused as taken.
    const auto r = core_->Register({"", c.bannedHere ? "here1" : "there1", "secret1", false});
    ASSERT_TRUE(r.ok());
    const std::string ticket = r.value().ticket;
    // Both servers must accept the ticket before the ban, so that each has had the chance to keep
    // it. Otherwise the other server would simply read the ban from the store.
    ASSERT_TRUE(core_->Authenticate(ticket).ok());
    ASSERT_TRUE(elsewhere.Authenticate(ticket).ok());
    // The roles swap between rounds, so the same steps check a ban made by either core.
    ServiceCore& banning = c.bannedHere ? *core_ : elsewhere;
    ServiceCore& other = c.bannedHere ? elsewhere : *core_;
    ASSERT_TRUE(banning.SetBanned(r.value().playerId, true).ok());
    EXPECT_EQ(banning.Authenticate(ticket).error().code, 1100) << "at once where it was banned";
    // Moves the clock by exactly one recheck period, the latest moment at which the other server
    // may still rely on what it kept.
    nowMicros_ += recheck;
    EXPECT_EQ(other.Authenticate(ticket).error().code, 1100) << "within the recheck everywhere else";
    ASSERT_TRUE(banning.SetBanned(r.value().playerId, false).ok());
    EXPECT_EQ(core_->Authenticate(ticket).error().code, 1100) << "lifting a ban brings no ticket back";
    // Signs in at one server and authenticates at the other: the ban is lifted for new tickets,
    // and they travel through the shared store.
    const auto again = other.Login({"", c.bannedHere ? "here1" : "there1", "secret1"});
    ASSERT_TRUE(again.ok());
    EXPECT_TRUE(banning.Authenticate(again.value().ticket).ok());
  }
}

// Values are negative hundredths of a second, so the highest value is the fastest time and "best"
// means largest.
TEST_P(CoreTest, LeaderboardListsHighestFirstAndKeepsEachPlayersBest) {
  const Caller a = NewPlayer("alice1"), b = NewPlayer("bobby1"), c = NewPlayer("carol1");
  // Only Alice sets a display name. The other two entries must carry nullopt, not an empty string
  // or the username.
  ASSERT_TRUE(core_->UpdateDisplayName(a, {"Alice"}).ok());
  // Steps the clock by a millisecond first, so that no two submissions share a time.
  auto submit = [&](const Caller& who, std::int32_t value) {
    nowMicros_ += 1000;
    ASSERT_TRUE(core_->UpdateStatistics(who, {{{"level1", value}}}).ok());
  };
  submit(a, -4520);
  submit(b, -3000);
  submit(a, -9000);  // slower: Alice keeps -4520
  submit(c, -3000);  // ties with Bob, who got there first
  submit(b, -2000);  // better: Bob improves
  // The request is name, start and maximum count. After the five submissions Bob holds -2000,
  // Carol -3000 and Alice -4520; her -9000 left no trace.
  auto board = core_->GetLeaderboard(a, {"level1", 0, 10});
  ASSERT_TRUE(board.ok());
  // Positions count from 0.
  const std::vector<LeaderboardEntry> expected = {{0, b.playerId, std::nullopt, -2000},
                                                  {1, c.playerId, std::nullopt, -3000},
                                                  {2, a.playerId, "Alice", -4520}};
  EXPECT_EQ(board.value().entries, expected);
  // Starting at 1 with room for one gives Carol alone, and her entry still says position 1:
  // positions count from the top of the board, not of the page.
  auto page = core_->GetLeaderboard(a, {"level1", 1, 1});
  ASSERT_TRUE(page.ok());
  EXPECT_EQ(page.value().entries, std::vector<LeaderboardEntry>{expected[1]});
  // A board nobody has submitted to is an empty success, not an error.
  EXPECT_TRUE(core_->GetLeaderboard(a, {"level2", 0, 10}).value().entries.empty());
  // Extreme values survive the trip through the store.
  submit(c, 2147483647);
  // 2147483647 is the largest 32-bit signed value, so it must also sort above every other one
  // here.
  EXPECT_EQ(core_->GetLeaderboard(a, {"level1", 0, 1}).value().entries.at(0).value, 2147483647);
}

// SetStatistic overwrites, while UpdateStatistics keeps the better value. The stored number goes
// 1, stays 1 after the client's 0, then becomes 0 when the operator sets it.
TEST_P(CoreTest, OperatorSetsAStatisticEvenLower) {
  const Caller a = NewPlayer("alice1");
  ASSERT_TRUE(core_->SetStatistic(a.playerId, "BestTime", 1).ok());
  // The client's call still succeeds: a value that is no improvement is ignored, not refused.
  ASSERT_TRUE(core_->UpdateStatistics(a, {{{"BestTime", 0}}}).ok());  // a client cannot lower it
  EXPECT_EQ(core_->GetLeaderboard(a, {"BestTime", 0, 1}).value().entries.at(0).value, 1);
  ASSERT_TRUE(core_->SetStatistic(a.playerId, "BestTime", 0).ok());
  EXPECT_EQ(core_->GetLeaderboard(a, {"BestTime", 0, 1}).value().entries.at(0).value, 0);
  // An id of the right form with no account behind it. The line after has a real account and a bad
  // name, so the two checks answer with different codes.
  EXPECT_EQ(core_->SetStatistic("0000000000000000", "BestTime", 1).error().code,
            Code(ErrorCode::AccountNotFound));
  EXPECT_EQ(core_->SetStatistic(a.playerId, "Best Time", 1).error().code, Code(ErrorCode::InvalidParams));
}

TEST_P(CoreTest, UserDataKeepsKeysNotSentAndReadsOthers) {
  const Caller a = NewPlayer("alice1"), b = NewPlayer("bobby1");
  ASSERT_TRUE(core_->UpdateUserData(a, {{{"coin", "250"}, {"motor3", "1"}}}).ok());
  // Leaves out motor3, replaces coin and adds note. The result must be the union of both writes,
  // with the SQL kept as plain text.
  ASSERT_TRUE(core_->UpdateUserData(a, {{{"coin", "300"}, {"note", "'; DROP TABLE user_data; --"}}}).ok());
  // An empty player id asks for the caller's own data.
  auto own = core_->GetUserData(a, {""});
  ASSERT_TRUE(own.ok());
  const std::map<std::string, UserDataRecord> expected = {
      {"coin", {"300"}}, {"motor3", {"1"}}, {"note", {"'; DROP TABLE user_data; --"}}};
  EXPECT_EQ(own.value().data, expected);
  // Any signed-in player may read another's data by id, and Bob sees exactly what Alice does.
  EXPECT_EQ(core_->GetUserData(b, {a.playerId}).value().data, expected);
  EXPECT_TRUE(core_->GetUserData(b, {""}).value().data.empty());
  // An id of the right form but unknown is AccountNotFound. A malformed one, on the next line, is
  // a parameter error that names PlayerId.
  EXPECT_EQ(core_->GetUserData(b, {"0000000000000000"}).error().code, Code(ErrorCode::AccountNotFound));
  EXPECT_EQ(core_->GetUserData(b, {"x' OR '1'='1"}).error().details.count("PlayerId"), 1u);
}

// Both stores give back the bytes they were given: a value is never cut at
// a NUL, and no code point is changed or normalised.
TEST_P(CoreTest, UserDataKeepsNulAndEveryCodePointExactly) {
  const Caller a = NewPlayer("alice1");
  using namespace std::string_literals;
  // The s suffix builds each string with its full length. A plain literal turned into a string
  // would stop at its first NUL, and the test would then pass without having sent one.
  const std::map<std::string, std::string> values = {
      {"nulInside", "ab\0cd"s},                                            // the PostgreSQL TEXT cut
      {"nulFirst", "\0tail"s},                                             // nothing before the NUL
      {"onlyNuls", "\0\0\0"s},                                             // nothing but NULs
      {"controls", "\x01\x1f\x7f\t\r\n"s},                                 // C0 controls and DEL
      {"unicode", "\u00e9 \u0645\u0631\u062d\u0628\u0627 \u4e2d\u6587"s},  // Latin, Arabic, Chinese
      {"combining", "e\u0301 \u00e9"s},          // decomposed and composed kept apart
      {"edges", "\uffff\U0001F3CD\U0010FFFF"s},  // the last of each plane
      {"escapes", "\\x00 \\0 %00 \\u0000"s},     // texts that look like escapes
  };
  ASSERT_TRUE(core_->UpdateUserData(a, {values}).ok());
  const auto read = core_->GetUserData(a, {""});
  ASSERT_TRUE(read.ok());
  // Values are compared one by one, so a failure names the key and with it the kind of text that
  // changed.
  for (const auto& [key, value] : values) {
    SCOPED_TRACE(key);
    ASSERT_EQ(read.value().data.count(key), 1u);
    EXPECT_EQ(read.value().data.at(key).value, value);
  }
}

// A server whose hashing cost changed still signs in players hashed at the
// old cost, and hashes them again at the new one as they do.
TEST_P(CoreTest, AHashOfAnotherCostVerifiesAndIsRedoneAtSignIn) {
  NewPlayer("rider1");
  // Reads the hash from the store afresh on each call. The account must exist, since the result is
  // dereferenced without a check.
  auto stored = [&] { return storage_->FindAccount(settings_.titleId, "rider1")->passwordHash; };
  const std::string before = stored();
  // The cost is a number of passes and a memory size in bytes. The hash text counts memory in KiB,
  // so 16 * 1024 bytes appears below as m=16, and 2 passes as t=2.
  settings_.hashing = {2, 16 * 1024};
  Rebuild();
  // Login is the moment to hash again, because only then does the server have the password itself.
  ASSERT_TRUE(core_->Login({"", "rider1", "secret1"}).ok());
  const std::string after = stored();
  EXPECT_NE(after, before);
  EXPECT_NE(after.find("m=16,t=2,p=1"), std::string::npos) << after;
  ASSERT_TRUE(core_->Login({"", "rider1", "secret1"}).ok());
  EXPECT_EQ(stored(), after) << "a hash at the current cost is kept";
  // Only a password that matched may replace the stored hash, or a wrong guess could lock the
  // player out.
  EXPECT_EQ(core_->Login({"", "rider1", "secret2"}).error().code, 1003);
  EXPECT_EQ(stored(), after) << "a wrong password changes nothing";
}

// One refused operation. The operations return different result types, so each call is reduced to
// Result<Empty> and all of them fit in one table.
struct LimitCase {
  const char* what;
  std::function<Result<Empty>(ServiceCore&, const Caller&)> call;
  std::string detailKey;
};

TEST_P(CoreTest, InputLimitsAnswer1000WithDetailsAndChangeNothing) {
  // Lowered to 3 so that a few keys are enough to pass it. Alice already holds two of them, coin
  // and noads.
  settings_.limits.dataKeysPerPlayer = 3;
  Rebuild();
  const Caller a = NewPlayer("alice1");
  ASSERT_TRUE(core_->UpdateUserData(a, {{{"coin", "1"}, {"noads", "1"}}}).ok());
  ASSERT_TRUE(core_->UpdateStatistics(a, {{{"level1", -5000}}}).ok());
  // Drops the value of a success and passes an error on unchanged, details included.
  auto toEmpty = [](auto r) { return r.ok() ? Result<Empty>(Empty{}) : Result<Empty>(r.error()); };
  // Every entry gets its own name in the loop below. Twenty-six copies of "level1" would also
  // break the rule against repeated names, and the test could not tell which rule had answered.
  std::vector<StatisticUpdate> many(26, {"level1", 1});
  for (std::size_t i = 0; i < many.size(); ++i) many[i].name = "s" + std::to_string(i);
  const std::vector<LimitCase> cases = {
      {"no statistics", [](ServiceCore& s, const Caller& c) { return s.UpdateStatistics(c, {}); },
       "Statistics"},
      {"26 statistics", [&](ServiceCore& s, const Caller& c) { return s.UpdateStatistics(c, {many}); },
       "Statistics"},
      {"a statistic twice",
       [](ServiceCore& s, const Caller& c) {
         // Both entries are fine alone. The batch is refused instead of one of the two values
         // being picked.
         return s.UpdateStatistics(c, {{{"level1", 1}, {"level1", 2}}});
       },
       "Statistics"},
      {"SQL in a statistic name",
       [](ServiceCore& s, const Caller& c) {
         return s.UpdateStatistics(c, {{{"level1' OR 1=1 --", 1}}});
       },
       "Statistics"},
      {"leaderboard max 0",
       [&](ServiceCore& s, const Caller& c) {
         // Asking for no rows is an error, not a way to get an empty page.
         return toEmpty(s.GetLeaderboard(c, {"level1", 0, 0}));
       },
       "Max"},
      {"leaderboard max 101",
       [&](ServiceCore& s, const Caller& c) {
         return toEmpty(s.GetLeaderboard(c, {"level1", 0, 101}));
       },
       "Max"},
      {"leaderboard start -1",
       [&](ServiceCore& s, const Caller& c) {
         return toEmpty(s.GetLeaderboard(c, {"level1", -1, 10}));
       },
       "Start"},
      {"empty display name",
       [&](ServiceCore& s, const Caller& c) { return toEmpty(s.UpdateDisplayName(c, {""})); }, "DisplayName"},
      {"26-character display name",
       [&](ServiceCore& s, const Caller& c) {
         return toEmpty(s.UpdateDisplayName(c, {std::string(26, 'n')}));
       },
       "DisplayName"},
      {"display name with a newline",
       [&](ServiceCore& s, const Caller& c) { return toEmpty(s.UpdateDisplayName(c, {"a\nb"})); },
       "DisplayName"},
      {"no data", [](ServiceCore& s, const Caller& c) { return s.UpdateUserData(c, {}); }, "Data"},
      {"key with SQL",
       [](ServiceCore& s, const Caller& c) {
         return s.UpdateUserData(c, {{{"coin'; --", "1"}}});
       },
       "Data"},
      {"value too large",
       [](ServiceCore& s, const Caller& c) {
         // 4097 bytes, one more than 4 KiB.
         return s.UpdateUserData(c, {{{"coin", std::string(4097, '9')}}});
       },
       "Data"},
      {"more keys than a player keeps",
       [](ServiceCore& s, const Caller& c) {
         // coin exists already, so this would make four keys: coin, noads, motor2 and motor3. The
         // new value for coin is there to show that the write is all or nothing; the check at the
         // end still finds "1".
         return s.UpdateUserData(c, {{{"coin", "999"}, {"motor2", "1"}, {"motor3", "1"}}});
       },
       "Data"},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases run against the same account, so anything a refused call wrote would show in the
    // checks after the loop.
    const Result<Empty> r = c.call(*core_, a);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().code, Code(ErrorCode::InvalidParams));
    EXPECT_EQ(r.error().details.count(c.detailKey), 1u);
  }
  // Exactly the data written before the loop.
  const std::map<std::string, UserDataRecord> data = {{"coin", {"1"}}, {"noads", {"1"}}};
  EXPECT_EQ(core_->GetUserData(a, {""}).value().data, data);  // the refused over-limit write left no key
  const auto board = core_->GetLeaderboard(a, {"level1", 0, 10}).value().entries;
  ASSERT_EQ(board.size(), 1u);
  EXPECT_EQ(board[0].value, -5000);
  // Still unset after the three refused display names.
  EXPECT_EQ(board[0].displayName, std::nullopt);
}

// Quotes, semicolons and letters of other scripts are allowed in display names. They are kept as
// data, and whoever shows them must escape them.
TEST_P(CoreTest, DisplayNamesAreStoredAsTyped) {
  const Caller a = NewPlayer("alice1");
  const std::string hostile = "R'); DROP TABLE accounts;";
  auto r = core_->UpdateDisplayName(a, {hostile});
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.value().displayName, hostile);
  ASSERT_TRUE(core_->UpdateStatistics(a, {{{"level3", -100}}}).ok());
  // Read back through the leaderboard, which is a different path from the answer to the update.
  EXPECT_EQ(core_->GetLeaderboard(a, {"level3", 0, 10}).value().entries.at(0).displayName, hostile);
  ASSERT_TRUE(core_->UpdateDisplayName(a, {"Çağrı 🏍"}).ok());
  // The display name is separate from the username, so signing in still goes by alice1.
  EXPECT_TRUE(core_->Login({"", "alice1", "secret1"}).ok());
}

// Runs every CoreTest case once for each kind of database. DatabaseName supplies the suffix that
// tells the two runs apart in the output.
INSTANTIATE_TEST_SUITE_P(Stores, CoreTest, ::testing::Values(DatabaseKind::Sqlite, DatabaseKind::Postgres),
                         DatabaseName);

// Neither the password nor the ticket reaches the database file in the clear.
TEST(CoreSecrets, NoPasswordOrTicketInTheDatabaseFile) {
  TempDir dir;
  ServiceSettings settings;
  settings.titleId = "secrets";
  settings.hashing = {1, 8 * 1024};
  // Declared outside the block, since it is searched for after the core is gone.
  std::string ticket;
  {
    // The block ends the core and lets go of the store before the files are read.
    ServiceCore core(std::make_shared<SqliteStorage>(dir.File("b.db")), settings);
    auto r = core.Register({"", "rider1", "Hunter2Hunter2", false});
    ASSERT_TRUE(r.ok());
    ticket = r.value().ticket;
    EXPECT_TRUE(core.Authenticate(ticket).ok());
  }
  std::string bytes;
  // SQLite in write-ahead mode may hold recent changes in the -wal file instead of the main one,
  // so both are searched. A missing -wal file adds nothing.
  for (const char* suffix : {"", "-wal"}) {
    std::ifstream in(dir.File(std::string("b.db") + suffix), std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    bytes += all.str();
  }
  // The other searches expect to find nothing, and an empty read would satisfy them. Finding the
  // username shows that there was something to search.
  EXPECT_NE(bytes.find("rider1"), std::string::npos);  // the file is the one written
  EXPECT_EQ(bytes.find("Hunter2Hunter2"), std::string::npos);
  EXPECT_EQ(bytes.find(ticket), std::string::npos);
  // The store keeps this hash in place of the ticket.
  EXPECT_NE(bytes.find(SecretTokens::HashTicket(ticket)), std::string::npos);
  EXPECT_NE(bytes.find("$argon2id$"), std::string::npos);
}

// A store that has lost its disk or connection: every operation answers
// 1110 and nothing escapes as an exception.
class BrokenStorage final : public Storage {
 public:
  // Marked noreturn so that the overrides that return a value need no return statement after
  // calling it.
  [[noreturn]] static void Fail() { throw StorageError("disk I/O error"); }
  std::optional<AccountRow> FindAccount(const std::string&, const std::string&) override { Fail(); }
  std::optional<AccountRow> FindAccountById(const std::string&) override { Fail(); }
  bool InsertAccount(const AccountRow&, std::int64_t) override { Fail(); }
  bool SetBanned(const std::string&, bool) override { Fail(); }
  void InsertTicket(const std::string&, const TicketRow&) override { Fail(); }
  std::optional<TicketRow> FindTicket(const std::string&) override { Fail(); }
  void DeleteExpiredTickets(const std::string&, std::int64_t) override { Fail(); }
  void SetDisplayName(const std::string&, const std::string&) override { Fail(); }
  void WriteStatistics(const std::string&, const std::string&, const std::vector<StatisticWrite>&, bool,
                       std::int64_t) override {
    Fail();
  }
  std::vector<LeaderboardRow> ReadLeaderboard(const std::string&, const std::string&, int, int) override {
    Fail();
  }
  DataWriteResult WriteUserData(const std::string&, const std::map<std::string, std::string>&, int) override {
    Fail();
  }
  std::map<std::string, std::string> ReadUserData(const std::string&) override { Fail(); }
};

TEST(CoreFailures, AStoreThatFailsAnswers1110) {
  ServiceSettings settings;
  // One pass over 8 KiB, a small hashing cost.
  settings.hashing = {1, 8 * 1024};
  ServiceCore core(std::make_shared<BrokenStorage>(), settings);
  // Built by hand, because no sign-in can succeed with this store.
  const Caller who{"0123456789ABCDEF", ""};
  // The inputs from here on are all well formed. A malformed one could be refused before the store
  // is asked, and the test would see a parameter error instead of 1110.
  EXPECT_EQ(core.Login({"", "rider1", "secret1"}).error().code, 1110);
  EXPECT_EQ(core.Register({"", "rider1", "secret1", false}).error().code, 1110);
  // As long as a real ticket, so that it has to be looked up.
  EXPECT_EQ(core.Authenticate(std::string(64, 'a')).error().code, 1110);
  EXPECT_EQ(core.UpdateDisplayName(who, {"Name"}).error().code, 1110);
  EXPECT_EQ(core.GetLeaderboard(who, {"level1", 0, 10}).error().code, 1110);
  EXPECT_EQ(core.UpdateStatistics(who, {{{"level1", 1}}}).error().code, 1110);
  EXPECT_EQ(core.UpdateUserData(who, {{{"coin", "1"}}}).error().code, 1110);
  EXPECT_EQ(core.GetUserData(who, {""}).error().code, 1110);
  EXPECT_EQ(core.SetStatistic(who.playerId, "BestTime", 1).error().code, 1110);
}

// Opening a database is where failures do come out as exceptions: there is no core yet to turn
// them into codes.
TEST(CoreFailures, AnUnopenableDatabaseIsAStorageError) {
  // Linux does not let anyone create files or folders under /proc, not even root, so this fails
  // for every user.
  EXPECT_THROW(SqliteStorage("/proc/nonexistent/dir/b.db"), StorageError);
  // An address of an unsupported kind gives the same exception type as a file that cannot be
  // opened.
  EXPECT_THROW(OpenStorage("mysql://x"), StorageError);
}

}  // namespace
}  // namespace moto::test
