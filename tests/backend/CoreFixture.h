// A service core over a fresh store (a SQLite file, or the test PostgreSQL
// server under a title of its own), with cheap password hashing and a clock
// the test moves.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "backend/core/OpenStorage.h"
#include "backend/core/ServiceCore.h"
#include "support/Databases.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"

namespace moto::test {

class CoreFixture : public ::testing::TestWithParam<DatabaseKind> {
 protected:
  void SetUp() override {
    if (GetParam() == DatabaseKind::Postgres) {
      if (!PostgresUrl()) GTEST_SKIP() << PostgresSkipReason();
      address_ = PostgresUrl();
    } else {
      address_ = "sqlite:" + dir_.File("backend.db");
    }
    storage_ = backend::OpenStorage(address_);
    settings_.titleId = UniqueTitle("core");
    settings_.hashing = {1, 8 * 1024};  // Argon2id at its lowest cost: tests only
    Rebuild();
  }
  void Rebuild() {
    core_ = std::make_unique<backend::ServiceCore>(storage_, settings_, [this] { return nowMicros_; });
  }

  // Registers and returns the caller the ticket signs in.
  backend::Caller NewPlayer(const std::string& username, const std::string& password = "secret1") {
    auto r = core_->Register({"", username, password, false});
    EXPECT_TRUE(r.ok()) << r.error().message;
    if (!r.ok()) return {};
    auto caller = core_->Authenticate(r.value().ticket);
    EXPECT_TRUE(caller.ok());
    return caller.ok() ? caller.value() : backend::Caller{};
  }

  TempDir dir_;
  std::string address_;
  std::shared_ptr<backend::Storage> storage_;
  backend::ServiceSettings settings_;
  std::int64_t nowMicros_ = 1'700'000'000'000'000;
  std::unique_ptr<backend::ServiceCore> core_;
};

inline std::string DatabaseName(const ::testing::TestParamInfo<DatabaseKind>& info) {
  return KindName(info.param);
}

}  // namespace moto::test
