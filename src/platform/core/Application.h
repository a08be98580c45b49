// Services of the running application: quitting, opening a web page, the
// device's language.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace moto {

class Application {
 public:
  // Ends the main loop after the current frame.
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Opens an http or https address in the user's browser, started directly
  // (no shell). Anything else, or an address with spaces or control
  // characters, is refused with a log line. True when the browser was started.
  bool OpenURL(std::string_view url);
  // Replaces the browser launcher (tests; a phone build).
  void SetUrlOpener(std::function<bool(const std::string&)> opener) { opener_ = std::move(opener); }

  // The device's language as a lower-case ISO 639-1 code ("tr", "en", "zh"),
  // from LANGUAGE, LC_ALL, LC_MESSAGES or LANG; "en" when none is set.
  static std::string SystemLanguage();
  // The device's locale name as set ("zh_TW.UTF-8"), "" when none is set.
  static std::string SystemLocaleName();
  // The code of a POSIX locale name ("pt_BR.UTF-8" -> "pt"; "C" -> "").
  static std::string LanguageOfLocale(std::string_view locale);

 private:
  bool quitRequested_ = false;
  std::function<bool(const std::string&)> opener_;
};

// True for an address the game may hand to a browser.
bool IsWebAddress(std::string_view url);

}  // namespace moto
