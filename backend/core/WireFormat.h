// The JSON the service and its HTTP clients exchange, one function pair per
// record. Requests are read strictly (unknown fields, wrong types and deep
// nesting are refused with code 1000 and details); replies are read
// leniently, so a newer service can add fields.
#pragma once

#include <string>
#include <string_view>

#include "backend/wire/Result.h"
#include "backend/wire/ServiceError.h"
#include "backend/wire/ServiceRecords.h"

namespace moto::backend {

class WireFormat {
 public:
  // Any record of ServiceRecords.h, a ServiceError or Empty, as JSON text.
  template <class T>
  static std::string Encode(const T& record);
  // Requests, as the service reads them.
  template <class T>
  static Result<T> ParseRequest(std::string_view body);
  // Replies, as a client reads them; a body that is not the record is 1202.
  template <class T>
  static Result<T> ParseReply(std::string_view body);
  // An error body; a body that is not one gives 1202 with the HTTP status.
  static ServiceError ParseError(std::string_view body, int httpStatus);

  // Deepest nesting of arrays and objects in a JSON text (strings skipped).
  static int NestingDepth(std::string_view body);
};

}  // namespace moto::backend
