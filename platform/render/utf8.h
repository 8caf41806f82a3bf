#pragma once
// UTF-8 as texts arrive (layouts, typed input, translation tables) and code points as fonts
// want them. Decoding never fails: bytes that are not valid UTF-8 become U+FFFD one by one, so
// a damaged text shows replacement marks instead of stopping the game.

#include <cstddef>
#include <string>
#include <string_view>

namespace lumidell::platform {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
void AppendUtf8(std::string& out, char32_t codePoint);

// Code points that join or modify their neighbours and take no room of their own
// (zero-width joiner, variation selectors, skin-tone modifiers drawn apart are not among them).
bool IsZeroWidth(char32_t codePoint);
// The colour-emoji blocks. Used where no font can be asked, and to prefer the emoji picture for
// symbols that both fonts carry.
bool LooksLikeEmoji(char32_t codePoint);
// Devanagari is drawn shaped, a whole run at a time (conjuncts, the short i sign before its
// consonant, reph): the run starts at a character of the block and takes the block's characters
// and the joiners (U+200C, U+200D) after it.
bool IsDevanagari(char32_t codePoint);
// One past the last character of the run that starts at `begin` (`begin` itself when
// text[begin] does not start one).
std::size_t DevanagariRunEnd(std::u32string_view text, std::size_t begin);

}  // namespace lumidell::platform
