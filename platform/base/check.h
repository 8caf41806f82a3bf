#pragma once
// LUMIDELL_CHECK(condition, message): a wiring invariant, a programming error when it fails (a
// board made without its data, a presenter without its model, a part its scene forgot). Debug
// and sanitizer builds stop at once with the message and the place; a release build logs it as
// an error and goes on. It answers the condition, so the guard that keeps a release game
// running stays beside it:
//
//     if (!LUMIDELL_CHECK(data != nullptr, "the level panel needs the data controller")) return;
//
// Bad outside input (files, answers, saves) is not a check: it keeps its Result or Status.

namespace lumidell::platform {

// Logs (and, where checks stop the program, aborts); always false.
bool CheckFailed(const char* condition, const char* message, const char* file, int line);

// True where a failed check stops the program (debug and sanitizer builds).
bool ChecksStop();

}  // namespace lumidell::platform

#define LUMIDELL_CHECK(condition, message) \
  (static_cast<bool>(condition) ? true : ::lumidell::platform::CheckFailed(#condition, message, __FILE__, __LINE__))
