// Opens the store a database address names: "sqlite:FILE" or a
// "postgresql://" (or "postgres://") URI.
#pragma once

#include <memory>
#include <string>

#include "backend/core/Storage.h"

namespace moto::backend {

// Throws StorageError with a one-line reason (unknown scheme, cannot open).
std::unique_ptr<Storage> OpenStorage(const std::string& address);
// True when the address has a scheme OpenStorage knows.
bool IsStorageAddress(const std::string& address);
// The address with any password replaced by "***", for log lines.
std::string RedactAddress(const std::string& address);

}  // namespace moto::backend
