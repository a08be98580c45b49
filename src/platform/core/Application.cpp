/*
 * Opens web addresses in the user's browser and works out the user's language from the
 * environment. An address has to pass IsWebAddress before it reaches the launcher, which is the
 * opener set by the caller or, without one, xdg-open. For the language, SystemLocaleName picks the
 * first variable that names one, and LanguageOfLocale cuts it down to its code.
 */
#include "platform/core/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>

#include "platform/core/Log.h"

extern char** environ;

namespace moto {

namespace {

// Only `s` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// xdg-open, started without a shell; its own child outlives it.
bool SpawnBrowser(const std::string& url) {
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  // Blocks until xdg-open exits, which yields its exit code and leaves no zombie process behind.
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool IsWebAddress(std::string_view url) {
  const bool http = StartsWithNoCase(url, "http://"), https = StartsWithNoCase(url, "https://");
  if (!http && !https) return false;
  if (url.size() <= (https ? 8u : 7u) || url.size() > 2048) return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  return true;
}

bool Application::OpenURL(std::string_view url) {
  if (!IsWebAddress(url)) {
    Log::Warning(Str("not opening \"", url.substr(0, 200), "\": only http and https addresses are opened"));
    return false;
  }
  const std::string address(url);
  const bool ok = opener_ ? opener_(address) : SpawnBrowser(address);
  if (!ok) Log::Warning(Str("could not open ", address));
  return ok;
}

std::string Application::LanguageOfLocale(std::string_view locale) {
  std::string code;
  for (char c : locale) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // "C.UTF-8" stops at the dot as "c" and names no language. Codes of three letters are let
  // through as well.
  if (code == "c" || code == "posix" || code.size() < 2 || code.size() > 3) return "";
  return code;
}

std::string Application::SystemLocaleName() {
  // LANGUAGE is a priority list ("tr:en"); the first entry counts.
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // A variable that is set but names no language, such as LC_ALL=C, does not end the search; the
    // next one is tried.
    if (!value || !*value || LanguageOfLocale(value).empty()) continue;
    const std::string locale(value);
    return locale.substr(0, locale.find(':'));
  }
  return "";
}

std::string Application::SystemLanguage() {
  const std::string code = LanguageOfLocale(SystemLocaleName());
  return code.empty() ? "en" : code;
}

}  // namespace moto
