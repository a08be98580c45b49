// Pins the loaded GL driver in sanitizer builds (see GlDriverPin.h).
#include "platform/render/GlDriverPin.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

namespace moto {

#if defined(__SANITIZE_ADDRESS__)
namespace {

// Every loaded object from a folder named dri/ is a GL driver: asking for it
// again with RTLD_NOLOAD | RTLD_NODELETE loads nothing new and only marks it
// never to be unloaded.
int PinIfDriver(dl_phdr_info* info, size_t, void*) {
  const char* path = info->dlpi_name;
  if (path && std::strstr(path, "/dri/")) dlopen(path, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  return 0;
}

}  // namespace

void PinGlDriverForLeakReports() { dl_iterate_phdr(PinIfDriver, nullptr); }
#else
void PinGlDriverForLeakReports() {}
#endif

}  // namespace moto
