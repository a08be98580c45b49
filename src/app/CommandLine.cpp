/*
 * Turns the argument list into a filled CommandLine or one error text. ParseCommandLine splits
 * each argument into a name and a value, looks the name up in the table from Options() and lets
 * that entry's handler check and store the value. Rules that join several options run after the
 * loop, since options may come in any order. The handlers share no state but the CommandLine they
 * are given, and --print-save is handled outside the table because its value is optional.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "platform/online/BackendOption.h"

namespace moto {

namespace {

// Succeeds only when the whole text is one number in T's range: "12" passes, while "12x" stops at
// the x and fails, as do "", " 12" and "+12". On "12x" `out` is already 12, so callers parse into
// a local and store it only after a true result.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

using Handler = std::function<std::string(CommandLine&, const std::string&)>;

// takesValue tells the parser whether to fetch a value before calling apply; a plain switch gets
// an empty text, which its handler ignores.
struct Option {
  bool takesValue;
  Handler apply;  // returns an error text, "" when fine
};

// Built on the first call and shared afterwards. Names match exactly, case included. A handler's
// non-empty return ends the parse, so a new entry must return an empty text on success.
const std::map<std::string, Option>& Options() {
  static const std::map<std::string, Option> options = {
      {"--help",
       {false,
        [](CommandLine& c, const std::string&) {
          c.help = true;
          return std::string();
        }}},
      {"-h",
       {false,
        [](CommandLine& c, const std::string&) {
          c.help = true;
          return std::string();
        }}},
      {"--version",
       {false,
        [](CommandLine& c, const std::string&) {
          c.version = true;
          return std::string();
        }}},
      {"--headless",
       {false,
        [](CommandLine& c, const std::string&) {
          c.headless = true;
          return std::string();
        }}},
      {"--data-dir",
       {true,
        [](CommandLine& c, const std::string& v) {
          // An empty value can still arrive, as in "--data-dir=", so the text options test for it
          // themselves.
          if (v.empty()) return std::string("--data-dir needs a folder");
          c.dataDir = v;
          return std::string();
        }}},
      {"--race",
       {true,
        [](CommandLine& c, const std::string& v) {
          int n = 0;
          // The range is tested only after a good parse. 20 is the career limit; with --free-ride
          // the limit drops to 4, which can only be checked once all arguments are read.
          if (!ParseNumber(v, n) || n < 1 || n > 20)
            return "--race needs a level from 1 to 20, not '" + v + "'";
          c.race = n;
          return std::string();
        }}},
      {"--render-scale",
       {true,
        [](CommandLine& c, const std::string& v) {
          double scale = 0.0;
          // Written as "not inside the range" so that "nan", which parses as a number but fails
          // both comparisons, is refused; testing for below 0.5 or above 1 would let it through.
          if (!ParseNumber(v, scale) || !(scale >= 0.5 && scale <= 1.0))
            return "--render-scale needs a share of the window from 0.5 to 1, not '" + v + "'";
          c.renderScale = static_cast<float>(scale);
          return std::string();
        }}},
      {"--window",
       {true,
        [](CommandLine& c, const std::string& v) {
          // A phone's shape on a desktop: 2340x1080 is 19.5:9, 1440x1080 is 4:3.
          const std::size_t x = v.find('x');
          // "1280x720" splits at the first x into 1280 and 720. "1280x720x2" fails because the
          // second part, "720x2", is not wholly a number, and a capital X is not found at all.
          // Both sizes are stored together or not at all.
          int w = 0, h = 0;
          if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
              w < 160 || h < 120 || w > 7680 || h > 4320)
            return "--window needs WIDTHxHEIGHT from 160x120 to 7680x4320, not '" + v + "'";
          c.windowWidth = w;
          c.windowHeight = h;
          return std::string();
        }}},
      {"--fps-cap",
       {true,
        [](CommandLine& c, const std::string& v) {
          int n = 0;
          // 0 passes because it is the way to ask for no cap; a negative number parses but is
          // refused here.
          if (!ParseNumber(v, n) || n < 0 || n > 1000)
            return "--fps-cap needs frames per second from 1 to 1000, or 0 for none, not '" + v + "'";
          c.fpsCap = n;
          return std::string();
        }}},
      {"--free-ride",
       {false,
        [](CommandLine& c, const std::string&) {
          c.freeRide = true;
          return std::string();
        }}},
      {"--bot",
       {false,
        [](CommandLine& c, const std::string&) {
          c.bot = true;
          return std::string();
        }}},
      {"--report",
       {true,
        [](CommandLine& c, const std::string& v) {
          // A lone "-" is an ordinary value here and is stored as it stands.
          if (v.empty()) return std::string("--report needs a file, or - for standard output");
          c.report = v;
          return std::string();
        }}},
      {"--record",
       {true,
        [](CommandLine& c, const std::string& v) {
          // Nothing opens or creates the file at this point; only an empty name is refused.
          if (v.empty()) return std::string("--record needs a file");
          c.record = v;
          return std::string();
        }}},
      {"--watch",
       {true,
        [](CommandLine& c, const std::string& v) {
          if (v.empty()) return std::string("--watch needs a replay file");
          c.watch = v;
          return std::string();
        }}},
      {"--verify-replay",
       {true,
        [](CommandLine& c, const std::string& v) {
          if (v.empty()) return std::string("--verify-replay needs a replay file");
          c.verifyReplay = v;
          return std::string();
        }}},
      {"--telemetry",
       {true,
        [](CommandLine& c, const std::string& v) {
          if (v.empty()) return std::string("--telemetry needs a file, or - for standard output");
          c.telemetry = v;
          return std::string();
        }}},
      {"--seed",
       {true,
        [](CommandLine& c, const std::string& v) {
          // Being unsigned, the target type makes "-1" fail in the parse itself, and
          // 18446744073709551616, one past the largest 64-bit value, fails as out of range.
          std::uint64_t seed = 0;
          if (!ParseNumber(v, seed)) return "--seed needs a whole number 0 or more, not '" + v + "'";
          c.seed = seed;
          return std::string();
        }}},
      {"--frames",
       {true,
        [](CommandLine& c, const std::string& v) {
          long n = 0;
          if (!ParseNumber(v, n) || n <= 0) return "--frames needs a whole number above 0, not '" + v + "'";
          c.frames = n;
          return std::string();
        }}},
      {"--seconds",
       {true,
        [](CommandLine& c, const std::string& v) {
          double s = 0;
          // "inf" and "nan" both parse as doubles, and neither is caught by the test against 0, so
          // isfinite has to refuse them.
          if (!ParseNumber(v, s) || !std::isfinite(s) || s <= 0)
            return "--seconds needs a number of seconds above 0, not '" + v + "'";
          c.seconds = s;
          return std::string();
        }}},
      {"--script",
       {true,
        [](CommandLine& c, const std::string& v) {
          if (v.empty()) return std::string("--script needs a file");
          c.script = v;
          return std::string();
        }}},
      {"--scene",
       {true,
        [](CommandLine& c, const std::string& v) {
          if (v.empty()) return std::string("--scene needs a scene name");
          c.scene = v;
          return std::string();
        }}},
      {"--screenshot",
       {true,
        [](CommandLine& c, const std::string& v) {
          // The length test comes first: it keeps size() - 4 from wrapping on short texts and asks
          // for at least one character before the ending, so ".png" alone is refused. "a.PNG"
          // passes, "a.Png" does not.
          const bool png =
              v.size() > 4 && (v.substr(v.size() - 4) == ".png" || v.substr(v.size() - 4) == ".PNG");
          if (!png) return "--screenshot needs a file name ending in .png, not '" + v + "'";
          c.screenshot = v;
          return std::string();
        }}},
      {"--stats",
       {false,
        [](CommandLine& c, const std::string&) {
          c.stats = true;
          return std::string();
        }}},
      {"--gles",
       {false,
        [](CommandLine& c, const std::string&) {
          c.gles = true;
          return std::string();
        }}},
      {"--backend",
       {true,
        [](CommandLine& c, const std::string& v) {
          // Stored before it is checked, so after an error the options can hold a refused address.
          c.backend = v;
          return CheckBackendOption(v);
        }}},
      {"--account-register",
       {true,
        [](CommandLine& c, const std::string& v) {
          // Whichever of the two account options comes second finds the other already set and
          // reports the conflict, so both orders are refused.
          if (v.empty() || c.accountLogin)
            return std::string("--account-register needs a user name, and no --account-login");
          c.accountRegister = v;
          return std::string();
        }}},
      {"--account-login",
       {true,
        [](CommandLine& c, const std::string& v) {
          if (v.empty() || c.accountRegister)
            return std::string("--account-login needs a user name, and no --account-register");
          c.accountLogin = v;
          return std::string();
        }}},
  };
  return options;
}

}  // namespace

// Reads left to right and stops at the first bad argument, leaving the options read so far in the
// result; callers must look at `error` before using them. The list starts with the first option,
// as a program name would count as an unknown one. When an option that holds a value is repeated,
// the last one wins.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // --print-save takes its file only when one follows (not another option).
    if (args[i] == "--print-save" || args[i].rfind("--print-save=", 0) == 0) {
      // Only the bare form looks ahead. Anything starting with a dash counts as the next option,
      // so a file with such a name has to be given as --print-save=FILE.
      const bool next = args[i] == "--print-save" && i + 1 < args.size() && args[i + 1].rfind("-", 0) != 0;
      // The prefix with its equals sign is 13 characters, so "--print-save=a.sav" leaves "a.sav".
      // The bare form has 12, and the min keeps substr within the text and yields an empty name.
      // Stepping `i` keeps a file that was taken from being read again as an option.
      result.options.printSave = next ? args[++i] : args[i].substr(std::min(args[i].size(), std::size_t(13)));
      continue;
    }
    std::string name = args[i], value;
    bool inlineValue = false;
    // Splits at the first equals sign, so "--report=a=b" gives the value "a=b". A single-dash
    // argument is left whole: "-h=1" ends up as an unknown option.
    if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      // Recorded apart from the value, since "--seed=" has one that is empty; without the flag the
      // next argument would be swallowed as the seed.
      inlineValue = true;
    }
    const auto it = Options().find(name);
    if (it == Options().end()) {
      result.error = "unknown option '" + args[i] + "' (see --help)";
      return result;
    }
    // The next argument is taken whatever it looks like, even with a leading dash; "--report -"
    // depends on that.
    if (it->second.takesValue && !inlineValue) {
      if (i + 1 >= args.size()) {
        result.error = name + " needs a value (see --help)";
        return result;
      }
      value = args[++i];
    } else if (!it->second.takesValue && inlineValue) {
      result.error = name + " takes no value";
      return result;
    }
    if (std::string e = it->second.apply(result.options, value); !e.empty()) {
      result.error = e;
      return result;
    }
  }
  const CommandLine& c = result.options;
  // The first rule that matches gives the error, so order matters. The missing race is tested
  // before *c.race is read. A report with --verify-replay needs no race, so its empty branch must
  // stand before the rule that demands one for --report. A script lifts that demand for --bot and
  // --report, but not for --record or --telemetry.
  if (c.freeRide && !c.race)
    result.error = "--free-ride goes with --race N";
  else if (c.freeRide && *c.race > 4)
    result.error = "--race with --free-ride needs a level from 1 to 4";
  else if (c.record && !c.race)
    result.error = "--record goes with --race N";
  else if ((c.watch || c.verifyReplay) && (c.race || c.bot || c.record))
    result.error = "--watch and --verify-replay ride the file's own race: no --race, --bot or --record";
  else if (c.watch && c.verifyReplay)
    result.error = "--watch or --verify-replay, not both";
  else if (c.report && c.verifyReplay)
    ;  // the verdict's report
  else if ((c.bot || c.report) && !c.race && c.script.empty())
    result.error = "--bot and --report go with --race N";
  else if (c.telemetry && !c.race)
    result.error = "--telemetry goes with --race N";
  return result;
}

// One literal, joined from adjacent pieces. Nothing ties it to the option table, so a new option,
// or a changed range such as 1-20 or 0.5-1, has to be edited here as well as in its handler.
std::string UsageText() {
  return "usage: motocross [options]\n"
         "\n"
         "  (no options)         the game in a window: start scene, then the menu\n"
         "  --headless           run without a window, at a fixed 1/60 s per frame,\n"
         "                       so that runs repeat exactly\n"
         "  --frames N           stop after N frames\n"
         "  --seconds S          stop after S seconds (simulated when headless)\n"
         "  --script FILE        drive the UI and inputs from an automation script;\n"
         "                       exit 0 when every expectation held, 1 on the first\n"
         "                       that failed, 2 for a malformed script\n"
         "  --scene NAME         start in scene NAME instead of the start scene\n"
         "  --screenshot FILE.png\n"
         "                       run the window for --frames N frames (default 1) at a\n"
         "                       fixed 1/60 s and write the last frame as PNG\n"
         "  --gles               draw with OpenGL ES 3.0 (over EGL) instead of OpenGL 3.3\n"
         "  --window WxH         the window's size in points, e.g. 2400x1080 for a 20:9\n"
         "                       phone (default 1280x720); headless, the screen's size\n"
         "                       the UI lays out for\n"
         "  --render-scale S     draw the 3D scene at S (0.5-1) of the window's pixels per\n"
         "                       side, stretched to the window; the UI stays sharp\n"
         "                       (default: the saved setting, else 1)\n"
         "  --fps-cap N          at most N frames per second, 0 for no cap (default: the\n"
         "                       saved setting, else none beyond the display's)\n"
         "  --stats              once a second on standard error: frame times (wall, main\n"
         "                       thread's CPU, all threads' CPU) and what the frame drew\n"
         "                       (draw calls, triangles, vertices uploaded, fragments)\n"
         "  --data-dir DIR       keep saves, preferences and logs in DIR\n"
         "                       (default $XDG_DATA_HOME/motocross)\n"
         "  --seed N             seed of the game's random numbers\n"
         "  --race N             ride career level N (1-20) as the career menu starts it;\n"
         "                       with --free-ride, free-ride level N (1-4)\n"
         "  --bot                the player's bike is ridden by the computer riders' driver\n"
         "  --report FILE|-      after the race, a JSON report (level, finished, failed,\n"
         "                       time, stars, coins, crashes, frames, seconds)\n"
         "  --record FILE        with --race: also write the race's replay to FILE (every\n"
         "                       race is kept in the data folder's replays/ anyway)\n"
         "  --watch FILE         watch a replay in the race scene it was ridden in\n"
         "  --verify-replay FILE ride a replay again headless and compare its result:\n"
         "                       exit 0 when it matches, 1 when not, 2 when unreadable\n"
         "                       (with --report, the verdict as JSON)\n"
         "  --telemetry FILE|-   after the race, a JSON list of the player's jumps: where\n"
         "                       (metres ridden), airtime, take-off speed and height\n"
         "  --backend URL|embedded\n"
         "                       the game's back-end: a server at http(s)://HOST:PORT,\n"
         "                       or the one inside the game (default, data folder)\n"
         "  --account-register USER\n"
         "  --account-login USER register, or sign in to, an account (password from\n"
         "                       standard input, never the command line) and keep it\n"
         "                       for the next launch's automatic sign-in; exit 0 when\n"
         "                       it worked, 1 when the back-end refused\n"
         "  --print-save [FILE]  print the save file (default: the data folder's) as\n"
         "                       JSON; exit status 2 when it cannot be read\n"
         "  --version            print the version\n"
         "  --help               print this help\n";
}

// MOTO_VERSION comes from the build; without it the name stands alone, with no trailing space.
std::string VersionText() {
#ifdef MOTO_VERSION
  // The first piece is made a std::string because two string literals cannot be added with +.
  return std::string("motocross ") + MOTO_VERSION;
#else
  return "motocross";
#endif
}

}  // namespace moto
