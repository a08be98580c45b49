// One secret, labelled for the game, holds {"user", "password"} as JSON.
#include "platform/credentials/SecretServiceCredentialStore.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

#ifdef MOTO_HAVE_LIBSECRET
#include <libsecret/secret.h>
#endif

namespace moto {

#ifdef MOTO_HAVE_LIBSECRET

namespace {

// Made on first use and kept for the life of the process. Lookup, store and clear must all pass
// the same "app" attribute, since that is how they find the same entry.
const SecretSchema* Schema() {
  static SecretSchema* schema = secret_schema_new("org.motocross.BackendAccount", SECRET_SCHEMA_NONE, "app",
                                                  SECRET_SCHEMA_ATTRIBUTE_STRING, nullptr);
  return schema;
}

// Looks the secret up; false when the service did not answer.
bool Lookup(std::optional<std::string>& out) {
  GError* error = nullptr;
  gchar* secret = secret_password_lookup_sync(Schema(), nullptr, &error, "app", "motocross", nullptr);
  if (error) {
    g_error_free(error);
    return false;
  }
  // No error and no secret means the service answered but holds no entry: the result is true and
  // `out` stays untouched. The text is copied before libsecret's buffer is freed.
  if (secret) {
    out = std::string(secret);
    secret_password_free(secret);
  }
  return true;
}

}  // namespace

std::shared_ptr<SecretServiceCredentialStore> SecretServiceCredentialStore::Open() {
  // Without a session bus libsecret would try to start one.
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!bus || !*bus) return nullptr;
  std::optional<std::string> ignored;
  // The secret itself is dropped here; what counts is that the service answered, even with no
  // entry.
  if (!Lookup(ignored)) return nullptr;
  return std::make_shared<SecretServiceCredentialStore>();
}

std::optional<Credentials> SecretServiceCredentialStore::Load() {
  std::optional<std::string> secret;
  if (!Lookup(secret) || !secret) return std::nullopt;
  const auto j = nlohmann::json::parse(*secret, nullptr, false);
  // The null default makes a missing key fail is_string instead of throwing; value() needs an
  // object, so is_object has to be tested first.
  if (!j.is_object() || !j.value("user", nlohmann::json()).is_string() ||
      !j.value("password", nlohmann::json()).is_string())
    return std::nullopt;
  return Credentials{j["user"].get<std::string>(), j["password"].get<std::string>()};
}

bool SecretServiceCredentialStore::Store(const Credentials& c) {
  GError* error = nullptr;
  if (c.password.empty()) {
    secret_password_clear_sync(Schema(), nullptr, &error, "app", "motocross", nullptr);
  } else {
    const std::string secret = nlohmann::json{{"user", c.user}, {"password", c.password}}.dump();
    // Storing under the same attributes replaces the earlier entry, so there is one per account.
    secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, "motocross back-end account",
                               secret.c_str(), nullptr, &error, "app", "motocross", nullptr);
  }
  // Success is judged by `error`, not by the return values: clearing when nothing was stored
  // returns false without an error, and that is fine.
  if (!error) return true;
  Log::Error(Str("credentials: the Secret Service refused the password: ", error->message));
  g_error_free(error);
  return false;
}

#else

// Without libsecret Open gives null, so OpenCredentialStore goes on to the file or memory store.
std::shared_ptr<SecretServiceCredentialStore> SecretServiceCredentialStore::Open() { return nullptr; }
std::optional<Credentials> SecretServiceCredentialStore::Load() { return std::nullopt; }
bool SecretServiceCredentialStore::Store(const Credentials&) { return false; }

#endif

}  // namespace moto
