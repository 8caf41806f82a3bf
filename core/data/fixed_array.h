#pragma once
// A fixed array of the save record (two sale packs, two bought flags), as opposed to a list.
// The difference shows when a save is read: the reader adds a JSON array to a list the
// constructor made, but an array in the text replaces the array the constructor made. Without
// that, reading a save into a new shop state would add the saved flags to the new ones and
// every load would make the arrays longer.

#include <vector>

#include "platform/json/fields.h"

namespace lumidell {

template <class T>
class FixedArray : public std::vector<T> {
 public:
  using std::vector<T>::vector;
};

}  // namespace lumidell

namespace lumidell::platform::json {

template <class T>
struct FieldTraits<lumidell::FixedArray<T>> {
  using List = std::vector<T>;
  template <class W>
  static void Write(W& w, const lumidell::FixedArray<T>& array) {
    FieldTraits<List>::Write(w, array);
  }
  template <class J, class C>
  static bool Read(const J& j, lumidell::FixedArray<T>& array, C& context) {
    array.clear();
    return FieldTraits<List>::Read(j, static_cast<List&>(array), context);
  }
  static void Copy(const lumidell::FixedArray<T>& from, lumidell::FixedArray<T>& to) {
    FieldTraits<List>::Copy(from, to);
  }
};

}  // namespace lumidell::platform::json
