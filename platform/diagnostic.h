#pragma once
// The text of a diagnostic line, safe to print on a terminal. Diagnostics
// quote what they were given (a file name, a journal's header), and those
// bytes must not reach the terminal as its own controls: every byte that is
// not printable UTF-8 is shown as an escape instead.

#include <string>
#include <string_view>

namespace zkp {

// ESC as \e, other control bytes and bytes that are no valid UTF-8 as \xHH
// (\x07), and the control, format and bidirectional characters of Unicode
// (C1 controls, U+200B to U+200F, the line and paragraph separators, U+202A
// to U+202E, U+2060 to U+206F, U+061C, U+FEFF) as \uHHHH (\u202e).
std::string diagnosticText(std::string_view line);

// Writes `line` to standard error as diagnosticText shows it, with a line
// end; returns 2, the exit status of a refused run.
int refuse(std::string_view line);

}  // namespace zkp
