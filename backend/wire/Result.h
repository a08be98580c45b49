// The outcome of one service operation: the reply, or the error that
// refused it. Exactly one of the two is present.
#pragma once

#include <optional>
#include <utility>

#include "backend/wire/ServiceError.h"

namespace moto::backend {

template <class T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}             // NOLINT: implicit on purpose
  Result(ServiceError error) : error_(std::move(error)) {}  // NOLINT

  bool ok() const { return value_.has_value(); }
  const T& value() const { return *value_; }
  T& value() { return *value_; }
  const ServiceError& error() const { return error_; }

 private:
  std::optional<T> value_;
  ServiceError error_;
};

// Replies that carry nothing.
struct Empty {
  bool operator==(const Empty&) const = default;
};

}  // namespace moto::backend
