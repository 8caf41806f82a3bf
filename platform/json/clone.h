#pragma once
// Deep copies of records (or lists of them). Both give a graph that shares nothing with the
// source: every shared_ptr in the copy points to a new object.
//
// Clone copies field by field through Fields(); CloneJson goes through the writer and the full
// reader, so it copies exactly what the JSON text carries and follows the reader's rules (a list
// the constructor filled gets the source's entries added to it).

#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/json/fields.h"
#include "platform/json/reader.h"
#include "platform/json/writer.h"

namespace lumidell::platform::json {

template <class T>
T Clone(const T& source) {
  T copy{};
  FieldTraits<T>::Copy(source, copy);
  return copy;
}

namespace detail {
template <class T>
inline constexpr bool kIsList = false;
template <class E>
inline constexpr bool kIsList<std::vector<E>> = true;
}  // namespace detail

template <class T>
requires Record<T> || detail::kIsList<T> T CloneJson(const T& source) {
  T copy{};
  const std::string text = Write(source);
  Status status;
  if constexpr (Record<T>) {
    status = ReadFull(text, copy);
  } else {
    status = ReadFullList(text, copy);
  }
  // Our own text always reads back, short of a record graph nested past kMaxDepth; then the
  // copy holds what was read before that point.
  if (!status) Log::Error("CloneJson: " + status.message());
  return copy;
}

}  // namespace lumidell::platform::json
