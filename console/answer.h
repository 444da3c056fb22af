#pragma once
// Taking a typed answer apart: the rules by which a line becomes a text or a
// number, or is refused (the console then re-asks with "Redo from start").

#include <optional>
#include <string>
#include <string_view>

namespace zkp {

// A text answer from the line as typed (UTF-8). Leading blanks, tabs and line
// feeds are skipped; a double-quoted answer runs to the closing quote (or the
// end); otherwise the answer runs to the end, trailing blanks removed.
// nullopt when the line is unacceptable (a comma ends an unquoted answer, or
// something other than blanks follows a closing quote).
std::optional<std::string> parseTextAnswer(std::string_view line);

struct NumberAnswer {
  enum class Status {
    Ok,
    Unacceptable,  // "Redo from start" with no reason row
    Overflow,      // reason row "Overflow"
    TypeMismatch,  // reason row "Type mismatch"
  };
  Status status = Status::Unacceptable;
  float value = 0;  // meaningful only with Status::Ok
};

// A number answer from the line as typed (UTF-8).
NumberAnswer parseNumberAnswer(std::string_view line);

}  // namespace zkp
