// Failed sign-ins: the guesser is slowed, the owner is never locked out.
#include <gtest/gtest.h>

#include "backend/core/OpenStorage.h"
#include "backend/server/LoginThrottle.h"
#include "support/Databases.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"

namespace moto::test {
namespace {

using backend::LoginThrottle;
using backend::LoginThrottleSettings;

// Checks how long a sign-in must wait after failures, as counted per account and address pair, per
// address and per account. Each test feeds Failed a fixed pattern and then asks WaitFor, where 0
// means try now. Time is an argument, so the in-process tests move through minutes without
// sleeping. The shared tests put several throttles on one PostgreSQL database and split the
// failures between them, so a wait appears only if the counts add up.
LoginThrottleSettings Small() {
  LoginThrottleSettings s;
  s.failuresPerPair = 3;
  // Three times the pair's allowance, so nine failures on nine accounts can spend this one while
  // each pair has used only one of its three.
  s.failuresPerAddress = 9;
  s.accountFailuresBeforeBackOff = 3;
  s.windowSeconds = 900;
  s.maxBackOffSeconds = 900;
  return s;
}

std::string Address(int i) { return "10.0.0." + std::to_string(i); }

TEST(LoginThrottle, FailuresFromManyAddressesNeverLockOutAnAddressThatDidNotFail) {
  LoginThrottle t(Small());
  double now = 1000;
  // Ten addresses guess at the shared account, then one of them every 90 s.
  for (int i = 0; i < 10; ++i) t.Failed("guest", Address(i), now);
  // The clock advances before each call, so the last failure is Address(9)'s, at 1000 + 20 * 90 =
  // 2800, and the checks below ask at that same moment. Its failures, at 1000, 1900 and 2800, lie
  // a whole window apart.
  for (int k = 0; k < 20; ++k) t.Failed("guest", Address(k % 10), now += 90);
  EXPECT_EQ(t.WaitFor("guest", "192.168.1.7", now), 0) << "the owner's address never failed: it may try";
  EXPECT_GT(t.WaitFor("guest", Address(9), now), 0) << "the address that just failed waits out the back-off";
  EXPECT_EQ(t.WaitFor("other", Address(9), now), 0) << "other accounts are not held back";
}

TEST(LoginThrottle, AllowancesPerPairAndPerAddress) {
  struct Case {
    const char* what;
    int accounts;  // failures spread over this many accounts, all from 10.0.0.1
    int failures;
    // The failures name a0, a1 and so on, so "fresh" has none of its own and can only be held back
    // by the address's count.
    const char* tryAccount;
    bool waits;
  };
  const std::vector<Case> cases = {
      {"two failures leave the pair a try", 1, 2, "a0", false},
      {"the pair's allowance spent", 1, 3, "a0", true},
      {"the same address on another account", 1, 3, "fresh", false},
      {"the address's allowance spent over many accounts", 9, 9, "fresh", true},
      {"eight over many accounts leave one", 9, 8, "fresh", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoginThrottle t(Small());
    // With 9 accounts and 9 failures, a0 to a8 get one each. All happen at time 100, so none ages
    // out before the question.
    for (int i = 0; i < c.failures; ++i) t.Failed("a" + std::to_string(i % c.accounts), Address(1), 100);
    EXPECT_EQ(t.WaitFor(c.tryAccount, Address(1), 100) > 0, c.waits);
    EXPECT_EQ(t.WaitFor(c.tryAccount, Address(2), 100), 0) << "another address is untouched";
  }
}

TEST(LoginThrottle, BackOffGrowsAndEnds) {
  LoginThrottle t(Small());
  // Four addresses fail once each: one beyond the account's three.
  for (int i = 0; i < 4; ++i) t.Failed("rider", Address(i), 0);
  // Each pair has one failure of its three, so this wait can only come from the account's count.
  const double first = t.WaitFor("rider", Address(0), 0);
  EXPECT_GT(first, 0);
  // Other addresses fail here, yet Address(0)'s wait grows: the count is the account's, and it
  // applies to an address that has failed.
  for (int i = 4; i < 8; ++i) t.Failed("rider", Address(i), 0);
  EXPECT_GT(t.WaitFor("rider", Address(0), 0), first) << "each failure beyond doubles the wait";
  EXPECT_LE(t.WaitFor("rider", Address(0), 0), 900);
  // 901 is just past both the window and the longest back-off, each 900 s.
  EXPECT_EQ(t.WaitFor("rider", Address(0), 901), 0) << "the back-off ends";
}

// Servers on one PostgreSQL database (each its own connections here) count
// every failure wherever it was made, by the database's clock; another
// title's counts are its own.
TEST(LoginThrottleShared, ServersOnOneDatabaseCountEveryFailure) {
  if (!PostgresUrl()) GTEST_SKIP() << PostgresSkipReason();
  struct Case {
    const char* what;
    int accounts;  // failures spread over this many accounts from 10.0.0.1, alternating servers
    int failures;
    const char* tryAccount;
    bool waits;
  };
  const std::vector<Case> cases = {
      {"two failures leave the pair a try", 1, 2, "a0", false},
      {"the pair's allowance spent across servers", 1, 3, "a0", true},
      {"the address's allowance spent across servers", 9, 9, "fresh", true},
      {"eight over many accounts leave one", 9, 8, "fresh", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new title for each case keeps counts left in the database by earlier cases out of this
    // one.
    const std::string title = UniqueTitle("throttle");
    LoginThrottle one(Small(), backend::OpenStorage(PostgresUrl()), title);
    LoginThrottle two(Small(), backend::OpenStorage(PostgresUrl()), title);
    LoginThrottle otherTitle(Small(), backend::OpenStorage(PostgresUrl()), title + "-other");
    ASSERT_TRUE(one.shared());
    // Even turns go to one, odd to two: three failures split 2 and 1, nine split 5 and 4, so
    // neither server reaches an allowance by itself.
    for (int i = 0; i < c.failures; ++i)
      (i % 2 ? two : one).Failed("a" + std::to_string(i % c.accounts), Address(1), 0);
    for (LoginThrottle* t : {&one, &two}) {
      EXPECT_EQ(t->WaitFor(c.tryAccount, Address(1), 0) > 0, c.waits);
      EXPECT_EQ(t->WaitFor(c.tryAccount, Address(2), 0), 0) << "another address is untouched";
    }
    EXPECT_EQ(otherTitle.WaitFor(c.tryAccount, Address(1), 0), 0);
  }
  // The back-off: four addresses fail on one account through both servers.
  const std::string title = UniqueTitle("throttle");
  LoginThrottle one(Small(), backend::OpenStorage(PostgresUrl()), title);
  LoginThrottle two(Small(), backend::OpenStorage(PostgresUrl()), title);
  // Each server takes two failures, under the account's three; only the sum of four goes beyond.
  for (int i = 0; i < 4; ++i) (i % 2 ? two : one).Failed("rider", Address(i), 0);
  // Address(0) failed through one and is asked about through two; Address(1) below is the reverse.
  const double wait = two.WaitFor("rider", Address(0), 0);
  EXPECT_GT(wait, 0);
  // An upper bound, not an equality, because the database's clock runs on between the failure and
  // the question.
  EXPECT_LE(wait, 2.0) << "one failure beyond: about 2 s";
  EXPECT_GT(one.WaitFor("rider", Address(1), 0), 0);
  EXPECT_EQ(one.WaitFor("rider", "192.168.1.7", 0), 0) << "the owner's address never failed";
}

TEST(LoginThrottleShared, SQLiteKeepsTheCountsInTheProcess) {
  TempDir dir;
  LoginThrottle t(Small(), backend::OpenStorage("sqlite:" + dir.File("t.db")), "title");
  EXPECT_FALSE(t.shared());
  for (int i = 0; i < 3; ++i) t.Failed("a", Address(1), 100);
  EXPECT_GT(t.WaitFor("a", Address(1), 100), 0);
}

}  // namespace
}  // namespace moto::test
