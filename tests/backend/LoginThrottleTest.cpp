// Failed sign-ins: the guesser is slowed, the owner is never locked out.
#include <gtest/gtest.h>

#include "backend/server/LoginThrottle.h"

namespace moto::test {
namespace {

using backend::LoginThrottle;
using backend::LoginThrottleSettings;

LoginThrottleSettings Small() {
  LoginThrottleSettings s;
  s.failuresPerPair = 3;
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
    for (int i = 0; i < c.failures; ++i) t.Failed("a" + std::to_string(i % c.accounts), Address(1), 100);
    EXPECT_EQ(t.WaitFor(c.tryAccount, Address(1), 100) > 0, c.waits);
    EXPECT_EQ(t.WaitFor(c.tryAccount, Address(2), 100), 0) << "another address is untouched";
  }
}

TEST(LoginThrottle, BackOffGrowsAndEnds) {
  LoginThrottle t(Small());
  // Four addresses fail once each: one beyond the account's three.
  for (int i = 0; i < 4; ++i) t.Failed("rider", Address(i), 0);
  const double first = t.WaitFor("rider", Address(0), 0);
  EXPECT_GT(first, 0);
  for (int i = 4; i < 8; ++i) t.Failed("rider", Address(i), 0);
  EXPECT_GT(t.WaitFor("rider", Address(0), 0), first) << "each failure beyond doubles the wait";
  EXPECT_LE(t.WaitFor("rider", Address(0), 0), 900);
  EXPECT_EQ(t.WaitFor("rider", Address(0), 901), 0) << "the back-off ends";
}

}  // namespace
}  // namespace moto::test
