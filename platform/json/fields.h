#pragma once
// How a record tells the JSON layer about itself, and what each field type means in JSON.
//
// A record lists its fields once, in declaration order:
//
//   struct KeyValue {
//     NullableString Key;
//     NullableString Value;
//     template <class V> void Fields(V& v) { v("Key", Key); v("Value", Value); }
//   };
//
// and may add computed read-only values, written after the fields and never read back:
//
//   template <class V> void Properties(V& v) const { v("IsFinished", IsFinished()); }
//
// That one list drives the writer, both readers and the deep copy. Each field type has a
// FieldTraits specialisation below; a new type needs only a new specialisation. The traits are
// generic over the writer and the reader so this header stays free of the JSON library.
//
// Field types and their JSON:
//   bool, integers, enums (as their integer), float, double  -> numbers / true / false
//   std::string     never null: a JSON null reads as ""
//   std::optional<T> (NullableString, nullable lists, ...)    -> null <-> nullopt
//   std::vector<E>  an array; a JSON null empties it
//   a record by value -> a nested object; a JSON null resets it to a default-constructed record
//   std::shared_ptr<R>, std::unique_ptr<R> -> a nested object or null

#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace lumidell::platform::json {

// A string field that may be null. Plain std::string fields can't be: null reads as "".
using NullableString = std::optional<std::string>;

// Primary template left undefined: an unsupported field type fails to compile here.
template <class T>
struct FieldTraits;

namespace detail {

struct FieldProbe {
  template <class T>
  void operator()(const char* /*name*/, T& /*field*/) {}
};

struct PropertyProbe {
  template <class T>
  void operator()(const char* /*name*/, const T& /*value*/) {}
};

}  // namespace detail

template <class R>
concept Record = std::is_class_v<R> && std::is_default_constructible_v<R> &&
    requires(R& record, detail::FieldProbe& visitor) {
  record.Fields(visitor);
};

template <class R>
concept HasProperties = Record<R> && requires(const R& record, detail::PropertyProbe& visitor) {
  record.Properties(visitor);
};

// Fields() is one non-const member so a record lists its fields only once; the writer and the
// copies reach it through here and only read what the visitor is handed.
template <Record R, class V>
void VisitFields(const R& record, V& visitor) {
  const_cast<R&>(record).Fields(visitor);
}

namespace detail {

// Copies the listed fields of `from` into `to` (fields not listed keep `to`'s constructor values).
// Both records list the same fields in the same order, so the n-th field of one is the n-th of the
// other and has the same type.
template <Record R>
void CopyRecord(const R& from, R& to) {
  std::vector<const void*> sources;
  sources.reserve(32);
  auto collect = [&sources](const char*, const auto& field) { sources.push_back(&field); };
  VisitFields(from, collect);
  std::size_t index = 0;
  auto copy = [&sources, &index](const char*, auto& field) {
    using T = std::remove_cvref_t<decltype(field)>;
    FieldTraits<T>::Copy(*static_cast<const T*>(sources[index++]), field);
  };
  to.Fields(copy);
}

}  // namespace detail

// The traits: Write(writer, value), Read(json, value, context) -> bool (false: the context holds
// the error), Copy(from, to) as a deep copy.

template <>
struct FieldTraits<bool> {
  template <class W>
  static void Write(W& w, bool value) {
    w.Bool(value);
  }
  template <class J, class C>
  static bool Read(const J& j, bool& value, C& context) {
    return context.ReadBool(j, value);
  }
  static void Copy(bool from, bool& to) { to = from; }
};

template <class T>
requires std::integral<T> &&(!std::same_as<T, bool>)struct FieldTraits<T> {
  template <class W>
  static void Write(W& w, T value) {
    w.Integer(value);
  }
  template <class J, class C>
  static bool Read(const J& j, T& value, C& context) {
    return context.ReadInteger(j, value);
  }
  static void Copy(T from, T& to) { to = from; }
};

template <class T>
requires std::same_as<T, float> || std::same_as<T, double>
struct FieldTraits<T> {
  template <class W>
  static void Write(W& w, T value) {
    w.Number(value);
  }
  template <class J, class C>
  static bool Read(const J& j, T& value, C& context) {
    return context.ReadFloating(j, value);
  }
  static void Copy(T from, T& to) { to = from; }
};

template <class T>
requires std::is_enum_v<T>
struct FieldTraits<T> {
  using Underlying = std::underlying_type_t<T>;
  template <class W>
  static void Write(W& w, T value) {
    w.Integer(static_cast<Underlying>(value));
  }
  // Any integer of the underlying type is taken, named enumerator or not, so a newer text with
  // a value this build doesn't know still reads.
  template <class J, class C>
  static bool Read(const J& j, T& value, C& context) {
    Underlying raw{};
    if (!context.ReadInteger(j, raw)) return false;
    value = static_cast<T>(raw);
    return true;
  }
  static void Copy(T from, T& to) { to = from; }
};

template <>
struct FieldTraits<std::string> {
  template <class W>
  static void Write(W& w, const std::string& value) {
    w.String(value);
  }
  template <class J, class C>
  static bool Read(const J& j, std::string& value, C& context) {
    if (j.is_null()) {
      value.clear();
      return true;
    }
    return context.ReadString(j, value);
  }
  static void Copy(const std::string& from, std::string& to) { to = from; }
};

template <class T>
struct FieldTraits<std::optional<T>> {
  template <class W>
  static void Write(W& w, const std::optional<T>& value) {
    if (value) {
      FieldTraits<T>::Write(w, *value);
    } else {
      w.Null();
    }
  }
  // A present value is read into what is already there (a list keeps its entries and the array
  // is added to them), else into a new default value.
  template <class J, class C>
  static bool Read(const J& j, std::optional<T>& value, C& context) {
    if (j.is_null()) {
      value.reset();
      return true;
    }
    if (!value) value.emplace();
    return FieldTraits<T>::Read(j, *value, context);
  }
  static void Copy(const std::optional<T>& from, std::optional<T>& to) {
    if (!from) {
      to.reset();
      return;
    }
    if (!to) to.emplace();
    FieldTraits<T>::Copy(*from, *to);
  }
};

template <class E>
struct FieldTraits<std::vector<E>> {
  template <class W>
  static void Write(W& w, const std::vector<E>& list) {
    w.BeginArray();
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (i != 0) w.Comma();
      FieldTraits<E>::Write(w, list[i]);
    }
    w.EndArray();
  }
  template <class J, class C>
  static bool Read(const J& j, std::vector<E>& list, C& context) {
    if (j.is_null()) {
      list.clear();
      return true;
    }
    return context.ReadArray(j, list);
  }
  static void Copy(const std::vector<E>& from, std::vector<E>& to) {
    to.clear();
    to.reserve(from.size());
    for (const auto& item : from) {
      E copy{};
      FieldTraits<E>::Copy(item, copy);
      to.push_back(std::move(copy));
    }
  }
};

template <Record R>
struct FieldTraits<R> {
  template <class W>
  static void Write(W& w, const R& record) {
    w.Object(record);
  }
  // A record held by value can't be null; null gives a freshly constructed one.
  template <class J, class C>
  static bool Read(const J& j, R& record, C& context) {
    if (j.is_null()) {
      record = R{};
      return true;
    }
    return context.ReadObject(j, record);
  }
  static void Copy(const R& from, R& to) { detail::CopyRecord(from, to); }
};

namespace detail {

// Shared by both owning pointers: P is std::shared_ptr<R> or std::unique_ptr<R>.
template <class P, class R, class Make>
struct PointerTraits {
  template <class W>
  static void Write(W& w, const P& pointer) {
    if (pointer) {
      w.Object(*pointer);
    } else {
      w.Null();
    }
  }
  template <class J, class C>
  static bool Read(const J& j, P& pointer, C& context) {
    if (j.is_null()) {
      pointer.reset();
      return true;
    }
    if (!pointer) pointer = Make{}();
    return context.ReadObject(j, *pointer);
  }
  // Always a new object: a copy never shares a record with its source.
  static void Copy(const P& from, P& to) {
    if (!from) {
      to.reset();
      return;
    }
    P fresh = Make{}();
    CopyRecord(*from, *fresh);
    to = std::move(fresh);
  }
};

template <class R>
struct MakeShared {
  std::shared_ptr<R> operator()() const { return std::make_shared<R>(); }
};

template <class R>
struct MakeUnique {
  std::unique_ptr<R> operator()() const { return std::make_unique<R>(); }
};

}  // namespace detail

template <Record R>
struct FieldTraits<std::shared_ptr<R>> : detail::PointerTraits<std::shared_ptr<R>, R, detail::MakeShared<R>> {};

template <Record R>
struct FieldTraits<std::unique_ptr<R>> : detail::PointerTraits<std::unique_ptr<R>, R, detail::MakeUnique<R>> {};

}  // namespace lumidell::platform::json
