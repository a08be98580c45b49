// libFuzzer target for the language document (assets/items.xml): any bytes
// either give a set of languages whose labels are whole texts, or nothing.
#include <cstdint>
#include <string>

#include "menu/localisation/ItemContainer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string xml(reinterpret_cast<const char*>(data), size);
  const auto container = moto::ItemContainer::Parse(xml);
  if (!container) return 0;
  // The menu copies every label of the chosen language; touch them all so a
  // bad string would show here.
  std::size_t length = 0;
  for (const moto::Item& item : container->items)
    length += item.name.size() + item.singleRace.size() + item.tilt.size();
  return length == std::size_t(-1) ? 1 : 0;
}
