/*
 * Turns a typed account name into its display form and its comparison key, or refuses it.
 * NormalizeName walks the text once to check characters and find the trimmed bounds, a second time
 * to check inner spaces, then folds the kept text, takes its confusable skeleton and folds again.
 * The key depends on the Unicode tables of the linked ICU, so keys already stored must still match
 * what this code gives.
 */
#include "store/names.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>
#include <unicode/utf8.h>

#include <memory>

namespace lumidell::store {
namespace {

using platform::Error;
using platform::ErrorKind;

Error Refused(std::string message) { return Error{std::move(message), ErrorKind::Invalid}; }

// Characters that show nothing or steer how the text around them shows.
bool Invisible(UChar32 c) {
  if (u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) return true;
  if (u_hasBinaryProperty(c, UCHAR_VARIATION_SELECTOR)) return true;
  const int8_t type = u_charType(c);
  // Unassigned and private-use code points have no settled folding or look, so a key made from
  // them could change with newer Unicode tables.
  if (type == U_CONTROL_CHAR || type == U_FORMAT_CHAR || type == U_UNASSIGNED || type == U_PRIVATE_USE_CHAR ||
      type == U_SURROGATE || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR) {
    return true;
  }
  // Fillers that draw as blank space.
  return c == 0x115F || c == 0x1160 || c == 0x3164 || c == 0xFFA0 || c == 0x2800;
}

struct SpoofCloser {
  void operator()(USpoofChecker* checker) const { uspoof_close(checker); }
};

}  // namespace

platform::Result<AccountName> NormalizeName(std::string_view typed) {
  // Well-formed UTF-8 only: ICU would quietly turn bad bytes into U+FFFD.
  std::size_t i = 0;
  // Byte offsets that fall between characters: "  Bob " gives firstKept 2 and lastKeptEnd 5, so
  // three bytes are kept.
  std::size_t firstKept = std::string_view::npos, lastKeptEnd = 0;
  while (i < typed.size()) {
    const std::size_t start = i;
    UChar32 c = 0;
    U8_NEXT(reinterpret_cast<const uint8_t*>(typed.data()), i, typed.size(), c);
    if (c < 0) return Refused("a name must be UTF-8 text");
    const bool space = u_isUWhiteSpace(c);
    // A tab counts as white space here, so at the ends it is trimmed; inside the name the second
    // walk refuses it.
    if (!space && Invisible(c)) return Refused("a name may not hold control or invisible characters");
    if (!space) {
      if (firstKept == std::string_view::npos) firstKept = start;
      lastKeptEnd = i;
    }
  }
  if (firstKept == std::string_view::npos) return Refused("a name needs at least one visible character");
  AccountName name;
  name.display = std::string(typed.substr(firstKept, lastKeptEnd - firstKept));
  // Spaces inside the name other than the plain one would make look-alikes too.
  for (std::size_t k = 0; k < name.display.size();) {
    UChar32 c = 0;
    U8_NEXT(reinterpret_cast<const uint8_t*>(name.display.data()), k, name.display.size(), c);
    if (u_isUWhiteSpace(c) && c != 0x20) return Refused("a name may hold only plain spaces between its words");
  }

  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* fold = icu::Normalizer2::getNFKCCasefoldInstance(status);
  if (U_FAILURE(status)) return Error{"the name cannot be compared: no Unicode tables", ErrorKind::Failed};
  const icu::UnicodeString folded = fold->normalize(icu::UnicodeString::fromUTF8(name.display), status);
  if (U_FAILURE(status)) return Refused("the name cannot be normalised");

  std::unique_ptr<USpoofChecker, SpoofCloser> checker(uspoof_open(&status));
  if (U_FAILURE(status)) return Error{"the name cannot be compared: no confusable tables", ErrorKind::Failed};
  icu::UnicodeString skeleton;
  // "b0b" becomes "bOb" here, since the prototype of the digit is a capital O, and the second fold
  // makes it "bob".
  uspoof_getSkeletonUnicodeString(checker.get(), 0, folded, skeleton, &status);
  if (U_FAILURE(status)) return Refused("the name cannot be compared");
  // The skeleton may bring capitals back (it maps to prototypes); fold once more.
  const icu::UnicodeString key = fold->normalize(skeleton, status);
  if (U_FAILURE(status)) return Refused("the name cannot be normalised");
  key.toUTF8String(name.key);
  return name;
}

}  // namespace lumidell::store
