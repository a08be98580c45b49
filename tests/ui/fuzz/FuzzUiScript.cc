// libFuzzer target for the automation script language: any text either
// parses into commands the runner knows, each with the arguments its verb
// takes, or names the first bad line.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/ui/UiScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const moto::ParsedScript script = moto::ParseUiScript(text);
  if (script.errorLine != 0) {
    if (script.error.empty() || script.errorLine < 0) std::abort();
    return 0;
  }
  int line = 0;
  for (const moto::ScriptCommand& c : script.commands) {
    // Commands keep the order and the line numbers of the file.
    if (c.verb.empty() || c.line <= line) std::abort();
    line = c.line;
    if (c.verb == "key" && (c.args.empty() || !moto::KeyByName(c.args[0]))) std::abort();
  }
  return 0;
}
