#pragma once
// The one error convention of the platform layer: an operation that can fail on outside input
// returns Result<T> (a value or an Error with a message for the caller and the log). Nothing in
// platform/ throws across its public interface.

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace lumidell::platform {

// Most callers only need the message; `kind` lets the few that must tell "there is nothing
// there yet" (a first run has no save or preferences) from a real failure do so without
// parsing text. `Link`: one of the game's own files is a symbolic link, which the game never
// makes and never follows. `NotDurable`: the file was written and renamed into place, but the
// folder could not be flushed, so a power cut may still undo it.
// The account store also tells refused input, a missing or dead sign-in and someone else's data
// apart, so that a server can answer each with its own status.
enum class ErrorKind { Failed, NotFound, Link, NotDurable, Invalid, Unauthorized, Forbidden };

struct Error {
  std::string message;
  ErrorKind kind = ErrorKind::Failed;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : data_(std::move(value)) {}      // NOLINT(google-explicit-constructor)
  Result(Error error) : data_(std::move(error)) {}  // NOLINT(google-explicit-constructor)

  bool ok() const { return std::holds_alternative<T>(data_); }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<T>(data_); }
  const T& value() const& { return std::get<T>(data_); }
  T&& value() && { return std::get<T>(std::move(data_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  const Error& error() const { return std::get<Error>(data_); }
  // Empty on a success, as Status answers.
  const std::string& message() const {
    static const std::string kEmpty;
    return ok() ? kEmpty : error().message;
  }

  T value_or(T fallback) const& { return ok() ? value() : std::move(fallback); }

 private:
  std::variant<T, Error> data_;
};

// Result of an operation with nothing to return.
class [[nodiscard]] Status {
 public:
  Status() = default;
  Status(Error error) : error_(std::move(error)) {}  // NOLINT(google-explicit-constructor)
  static Status Ok() { return {}; }

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  const std::string& message() const {
    static const std::string kEmpty;
    return error_ ? error_->message : kEmpty;
  }
  // On a success: an empty message of kind Failed, so a caller that asks anyway reads no garbage.
  const Error& error() const {
    static const Error kNone;
    return error_ ? *error_ : kNone;
  }

 private:
  std::optional<Error> error_;
};

}  // namespace lumidell::platform
