// Everything an MS-NRBF stream holds once read: its objects by id (class
// instances, strings, arrays) and its libraries, plus the root object id.
// Objects refer to each other by id only, so cycles are harmless.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "progress/NrbfTypes.h"

namespace moto::nrbf {

// A class's layout, shared by every instance written with ClassWithId.
struct ClassInfo {
  std::string name;
  std::int32_t libraryId = 0;  // 0 for system classes
  std::vector<std::string> memberNames;
  std::vector<MemberType> memberTypes;
};

struct Instance {
  std::shared_ptr<const ClassInfo> info;
  std::vector<Value> values;  // one per member, in the layout's order
};

// Arrays hold only their non-null slots (a null run of two billion slots
// costs five bytes in a file, and nothing here).
struct Array {
  MemberType elementType;
  std::vector<std::int32_t> lengths;  // one per rank
  std::int64_t length = 0;            // product of lengths
  std::vector<std::pair<std::int64_t, Value>> elements;
};

struct Document {
  std::int32_t rootId = 0;
  std::map<std::int32_t, std::string> libraries;
  std::map<std::int32_t, std::string> strings;
  std::map<std::int32_t, Instance> instances;
  std::map<std::int32_t, Array> arrays;
  std::vector<std::string> decimals;  // texts of Decimal values

  const Instance* root() const;
  const Instance* FindInstance(std::int32_t id) const;
  const std::string* FindString(std::int32_t id) const;
  bool HasObject(std::int32_t id) const;
};

}  // namespace moto::nrbf
