#pragma once
// The JSON writers. Write() gives the save file's exact text: compact, every field in declaration
// order (nulls and zeros included) followed by the record's read-only properties, numbers in the
// round-trip formats of number_text below. WriteEngine() is the simpler field mapping used for
// small service records: the same text without the read-only properties.

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>

#include "platform/json/fields.h"

namespace lumidell::platform::json {

// Building blocks, appended to `out`.
//
// Doubles: the general ("G") format with 15 significant digits when that text reads back to the
// same double, else 17; floats likewise with 7 and 9 (read back as a float). As in the G format,
// the exponent form is used when the decimal exponent is below -4 or not below the digit count
// (1E+15 with 15 digits, 1E-05, but 0.0001), trailing zeros of the mantissa are dropped, and the
// exponent is "E+"/"E-" with at least two digits. A text with neither '.' nor an exponent gets
// ".0" (0.0, 86400.0, -0.0).
// NaN and the infinities have no JSON number: they are written as the strings "NaN", "Infinity"
// and "-Infinity", which the full reader takes back for float and double fields.
void WriteValue(std::string& out, double value);
void WriteValue(std::string& out, float value);
// A quoted string: \" \\ \b \t \n \f \r, \u00xx for the other characters below U+0020 and
// \u0085 \u2028 \u2029 (line breaks to some readers); other characters as they are. Bytes that
// are not valid UTF-8 become U+FFFD, so the text always parses again.
void WriteValue(std::string& out, std::string_view value);

namespace detail {

struct FullWrite {
  static constexpr bool kProperties = true;
};
struct EngineWrite {
  static constexpr bool kProperties = false;
};

template <class Policy>
class TextWriter {
 public:
  explicit TextWriter(std::string& out) : out_(out) {}

  void Null() { out_ += "null"; }
  void Bool(bool value) { out_ += value ? "true" : "false"; }
  template <std::integral T>
  void Integer(T value) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, result.ptr);
  }
  void Number(double value) { WriteValue(out_, value); }
  void Number(float value) { WriteValue(out_, value); }
  void String(std::string_view value) { WriteValue(out_, value); }
  void BeginArray() { out_ += '['; }
  void Comma() { out_ += ','; }
  void EndArray() { out_ += ']'; }

  template <Record R>
  void Object(const R& record) {
    out_ += '{';
    bool first = true;
    auto member = [this, &first](const char* name, const auto& value) {
      if (!first) out_ += ',';
      first = false;
      WriteValue(out_, std::string_view(name));
      out_ += ':';
      FieldTraits<std::remove_cvref_t<decltype(value)>>::Write(*this, value);
    };
    VisitFields(record, member);
    if constexpr (Policy::kProperties && HasProperties<R>) record.Properties(member);
    out_ += '}';
  }

 private:
  std::string& out_;
};

}  // namespace detail

// Any supported value at the root: a record, a list of them, a scalar.
template <class T>
std::string Write(const T& value) {
  std::string out;
  detail::TextWriter<detail::FullWrite> writer(out);
  FieldTraits<T>::Write(writer, value);
  return out;
}

template <class T>
std::string WriteEngine(const T& value) {
  std::string out;
  detail::TextWriter<detail::EngineWrite> writer(out);
  FieldTraits<T>::Write(writer, value);
  return out;
}

}  // namespace lumidell::platform::json
