// Keeps the GL driver loaded for the life of the process in sanitizer builds,
// so LeakSanitizer can name the driver's own process-lifetime blocks.
#pragma once

namespace moto {

// Call once a GL context exists. Mesa unloads its driver (swrast_dri.so and
// the like) when the last context closes; the few blocks it keeps for the
// process then show up in the leak report under "<unknown module>", which no
// suppression can match. Pinning the loaded driver keeps its name on them.
// Does nothing outside AddressSanitizer builds.
void PinGlDriverForLeakReports();

}  // namespace moto
