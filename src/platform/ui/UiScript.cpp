/*
 * Parses an automation script into commands whose arguments have been checked, so running it needs
 * no syntax checks. ParseUiScript cuts the text into lines, drops comments, looks the verb up in a
 * table and hands the remaining words to ParseArgs. The table gives each verb a string with one
 * letter per argument, and CheckWord tests a word against its letter. The first error stops
 * parsing and empties the command list, so no part of a malformed script is returned. KeyByName
 * serves both the check here and the code that later presses the key.
 */
#include "platform/ui/UiScript.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <map>

namespace moto {

namespace {

// The cast to unsigned char is needed because tolower is undefined for negative char values.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Removes a '#' comment that is not inside quotes.
std::string_view StripComment(std::string_view line) {
  // A '#' between quotes is text: in `tap "Menu/#1" # go` the cut comes at the second '#'.
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == '#' && !quoted) return line.substr(0, i);
  }
  return line;
}

// One word from the front of `rest`; false on an unclosed quote.
bool NextWord(std::string_view& rest, std::string& word) {
  rest = Trim(rest);
  word.clear();
  // Running out of words is no error: it gives true with an empty word, and the caller decides
  // whether one was needed.
  if (rest.empty()) return true;
  if (rest.front() == '"') {
    for (std::size_t i = 1; i < rest.size(); ++i) {
      // A backslash takes the next character as it stands, so \" puts a quote into the word.
      if (rest[i] == '\\' && i + 1 < rest.size()) {
        word += rest[++i];
      } else if (rest[i] == '"') {
        // The closing quote ends the word even without a space after it: "a"b gives a, then b.
        rest.remove_prefix(i + 1);
        return true;
      } else {
        word += rest[i];
      }
    }
    return false;
  }
  std::size_t end = 0;
  while (end < rest.size() && !std::isspace(static_cast<unsigned char>(rest[end]))) ++end;
  word = std::string(rest.substr(0, end));
  rest.remove_prefix(end);
  return true;
}

bool IsNumber(const std::string& s) {
  float v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole word must be used up, so 1.5x is refused. from_chars also reads inf and nan, which
  // isfinite turns away.
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(v);
}

bool IsCount(const std::string& s) {
  long v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size() && v >= 0;
}

// Words each verb takes: 'w' a word, 'n' a number >= 0, 'c' a whole number,
// 'b' true/false, 'k' a key, 'f' a finger 0-9, 'g' an acceleration -1 .. 1 g,
// 'T' the rest of the line; lower case = optional.
const std::map<std::string, std::string, std::less<>>& Verbs() {
  // For example `hold` is WVN: a name, a number and seconds, all required, while `wait-scene` is
  // Wn and may leave out its timeout. Optional letters must come last, because ParseArgs stops at
  // the first one missing.
  static const std::map<std::string, std::string, std::less<>> verbs = {
      {"wait", "c"},
      {"wait-seconds", "N"},
      {"wait-scene", "Wn"},
      {"wait-active", "Wn"},
      {"press", "W"},
      {"hold", "WVN"},
      {"button", "W"},
      {"key", "Kn"},
      {"keydown", "K"},
      {"keyup", "K"},
      {"axis", "WV"},
      {"release", "W"},
      {"tap", "W"},
      {"tap-at", "VV"},
      {"touchdown", "Wf"},
      {"touchmove", "FVV"},
      {"touchup", "F"},
      {"tilt", "G"},
      {"steer-arrows", "WWF"},
      {"steer-stick", "F"},
      {"steer-tilt", "G"},
      {"steer-stop", ""},
      {"type", "WT"},
      {"slide", "WV"},
      {"expect-scene", "W"},
      {"expect-text", "WT"},
      {"expect-active", "WB"},
      {"expect-pref", "WT"},
      {"screenshot", "W"},
      {"dump", ""},
      {"quit", ""},
  };
  return verbs;
}

// Returns an empty string for a good word, otherwise the phrase that completes "where it needs
// ...". Folding the letter to upper case lets optional and required arguments share a check.
std::string CheckWord(char kind, const std::string& w) {
  switch (std::toupper(kind)) {
    case 'C':
      return IsCount(w) && w != "0" ? "" : "a whole number of frames above 0";
    case 'N':
      // stof throws on text that is no number, so IsNumber has to be asked first.
      return IsNumber(w) && std::stof(w) >= 0.0f ? "" : "a number of seconds 0 or more";
    case 'V':
      return IsNumber(w) ? "" : "a number";
    case 'F':
      // Exactly one digit, which lets the runner get the finger by subtracting '0' from the
      // character.
      return w.size() == 1 && std::isdigit(static_cast<unsigned char>(w[0])) ? "" : "a finger 0-9";
    case 'G':
      return IsNumber(w) && std::fabs(std::stof(w)) <= 1.0f ? "" : "an acceleration from -1 to 1 g";
    case 'B':
      return w == "true" || w == "false" ? "" : "true or false";
    case 'K':
      // Names are checked here so that the runner can use KeyByName's result without testing it.
      return KeyByName(w) ? "" : "a key name (a-z, 0-9, space, return, escape, up, down, left, right, ...)";
    default:
      return w.empty() ? "a name" : "";
  }
}

// Walks the verb's letters and the line's words together, appending to args; an empty return means
// the line is good.
std::string ParseArgs(std::string_view rest, const std::string& shape, std::vector<std::string>& args) {
  for (char kind : shape) {
    if (kind == 'T') {
      std::string_view text = Trim(rest);
      // Quotes around the whole text are removed and its escapes resolved. Quotes inside it stay:
      // say "hi" now is kept as written.
      if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        std::string word;
        if (!NextWord(text, word)) return "an unclosed quote";
        args.push_back(word);
      } else {
        // The text may be empty and is still added, so a verb ending in T has its last argument in
        // place: `expect-text PATH` expects an empty text.
        args.emplace_back(text);
      }
      rest = {};
      continue;
    }
    std::string word;
    if (!NextWord(rest, word)) return "an unclosed quote";
    // 'c' is written in lower case but is required, so it is excepted.
    const bool optional = std::islower(static_cast<unsigned char>(kind)) && kind != 'c';
    // An optional argument left out makes args shorter, so its reader must look at the size first.
    if (word.empty() && Trim(rest).empty() && optional) return "";
    if (word.empty()) return "too few arguments";
    if (std::string e = CheckWord(kind, word); !e.empty()) return "'" + word + "' where it needs " + e;
    args.push_back(word);
  }
  if (!Trim(rest).empty()) return "more words than it takes: '" + std::string(Trim(rest)) + "'";
  return "";
}

}  // namespace

std::optional<KeyCode> KeyByName(std::string_view name) {
  // Built on the first call and kept. The names are in lower case, which is why the lookup lowers
  // its argument.
  static const std::map<std::string, KeyCode, std::less<>> keys = [] {
    std::map<std::string, KeyCode, std::less<>> k = {{"up", KeyCode::UpArrow},
                                                     {"down", KeyCode::DownArrow},
                                                     {"left", KeyCode::LeftArrow},
                                                     {"right", KeyCode::RightArrow},
                                                     {"space", KeyCode::Space},
                                                     {"return", KeyCode::Return},
                                                     {"enter", KeyCode::Return},
                                                     {"escape", KeyCode::Escape},
                                                     {"backspace", KeyCode::Backspace},
                                                     {"tab", KeyCode::Tab},
                                                     {"delete", KeyCode::Delete},
                                                     {"home", KeyCode::Home},
                                                     {"end", KeyCode::End},
                                                     {"leftshift", KeyCode::LeftShift},
                                                     {"rightshift", KeyCode::RightShift},
                                                     {"leftcontrol", KeyCode::LeftControl},
                                                     {"rightcontrol", KeyCode::RightControl},
                                                     {"leftalt", KeyCode::LeftAlt},
                                                     {"rightalt", KeyCode::RightAlt}};
    // Relies on the key codes for A to Z being consecutive, as the digits and F1 to F12 below must
    // be: "c" becomes A + 2.
    for (int i = 0; i < 26; ++i)
      k[std::string(1, static_cast<char>('a' + i))] = static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i);
    for (int i = 0; i < 10; ++i)
      k[std::string(1, static_cast<char>('0' + i))] =
          static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i);
    for (int i = 0; i < 12; ++i)
      k["f" + std::to_string(i + 1)] = static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i);
    return k;
  }();
  auto it = keys.find(Lower(name));
  if (it == keys.end()) return std::nullopt;
  return it->second;
}

ParsedScript ParseUiScript(std::string_view text) {
  ParsedScript out;
  int lineNumber = 0;
  // The line count in the condition lets an empty text through once; it then gives a well-formed
  // script without commands.
  while (!text.empty() || lineNumber == 0) {
    const std::size_t nl = text.find('\n');
    // On the last line find gives npos, and substr then takes all that is left.
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    ++lineNumber;
    // Trimming also removes the carriage return of a Windows line end.
    line = Trim(StripComment(line));
    if (line.empty()) {
      if (text.empty()) break;
      continue;
    }
    ScriptCommand cmd;
    // Counted from 1 with blank and comment lines included, so it matches what an editor shows.
    cmd.line = lineNumber;
    std::string_view rest = line;
    NextWord(rest, cmd.verb);
    const auto verb = Verbs().find(cmd.verb);
    std::string error = verb == Verbs().end() ? "unknown command '" + cmd.verb + "'"
                                              : ParseArgs(rest, verb->second, cmd.args);
    if (!error.empty()) {
      out.errorLine = lineNumber;
      // The verb is put in front, as in "tap: too few arguments"; an unknown command already names
      // it.
      out.error = verb == Verbs().end() ? error : cmd.verb + ": " + error;
      // Good commands before the error are dropped too, so a caller cannot run half a script.
      out.commands.clear();
      return out;
    }
    out.commands.push_back(std::move(cmd));
  }
  return out;
}

}  // namespace moto
