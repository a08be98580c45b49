// Writes a flat record as an MS-NRBF stream, the layout our files keep:
// header (root id 1, header id -1, version 1.0), one library record (id 2),
// one class-with-members-and-types record, the member values (strings as
// string records or null records; a text already written as a reference to
// it), message end.
#pragma once

#include <string>

#include "progress/FlatRecord.h"

namespace moto::nrbf {

// Members of kind Other (objects, arrays) cannot be written and are refused
// by an assertion; every record the game keeps is primitives and strings.
std::string WriteFlatRecord(const FlatRecord& record);

}  // namespace moto::nrbf
