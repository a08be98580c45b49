// The databases the back-end's tests run against: a SQLite file always, and
// the PostgreSQL server of tools/test-setup/postgres.sh when it runs.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

namespace moto::test {

enum class DatabaseKind { Sqlite, Postgres };

inline const char* PostgresUrl() { return std::getenv("MOTO_TEST_PG_URL"); }

inline const char* PostgresSkipReason() {
  return "MOTO_TEST_PG_URL is not set: tools/test-setup/postgres.sh could not start PostgreSQL (see its "
         "message)";
}

inline std::string KindName(DatabaseKind k) { return k == DatabaseKind::Sqlite ? "Sqlite" : "Postgres"; }

}  // namespace moto::test
