#include "backend/core/OpenStorage.h"

#include "backend/core/PostgresStorage.h"
#include "backend/core/SqliteStorage.h"

namespace moto::backend {

namespace {

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

bool IsPostgres(const std::string& a) {
  return StartsWith(a, "postgresql://") || StartsWith(a, "postgres://");
}

}  // namespace

bool IsStorageAddress(const std::string& address) {
  return (StartsWith(address, "sqlite:") && address.size() > 7) || IsPostgres(address);
}

std::unique_ptr<Storage> OpenStorage(const std::string& address) {
  if (StartsWith(address, "sqlite:") && address.size() > 7)
    return std::make_unique<SqliteStorage>(address.substr(7));
  if (IsPostgres(address)) return std::make_unique<PostgresStorage>(address);
  throw StorageError("unknown database address (use sqlite:FILE or postgresql://...)");
}

std::string RedactAddress(const std::string& address) {
  if (!IsPostgres(address)) return address;
  // ...?password=secret&... -> ...?password=***&...
  if (const std::size_t p = address.find("password="); p != std::string::npos) {
    const std::size_t end = address.find('&', p);
    return RedactAddress(address.substr(0, p)) + "password=***" +
           (end == std::string::npos ? "" : address.substr(end));
  }
  // postgresql://user:password@host/... -> postgresql://user:***@host/...
  const std::size_t scheme = address.find("://") + 3;
  const std::size_t at = address.find('@', scheme);
  if (at == std::string::npos) return address;
  const std::size_t colon = address.find(':', scheme);
  if (colon == std::string::npos || colon > at) return address;
  return address.substr(0, colon + 1) + "***" + address.substr(at);
}

}  // namespace moto::backend
