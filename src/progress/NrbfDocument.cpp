/*
 * Looks objects up by id; an unknown id, or one belonging to another kind of object, gives null,
 * so root() is null when the root is a string or an array.
 */
#include "progress/NrbfDocument.h"

namespace moto::nrbf {

const Instance* Document::root() const { return FindInstance(rootId); }

const Instance* Document::FindInstance(std::int32_t id) const {
  const auto it = instances.find(id);
  return it == instances.end() ? nullptr : &it->second;
}

const std::string* Document::FindString(std::int32_t id) const {
  const auto it = strings.find(id);
  return it == strings.end() ? nullptr : &it->second;
}

bool Document::HasObject(std::int32_t id) const {
  return strings.count(id) || instances.count(id) || arrays.count(id);
}

}  // namespace moto::nrbf
