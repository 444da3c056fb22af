#include "console/line_editor.h"

#include <algorithm>
#include <optional>

#include "console/char_width.h"

namespace zkp {
namespace {

using Result = LineEditor::Result;

// Words are runs of letters and digits (isWordChar).
std::size_t previousWordStart(const std::u32string& text, std::size_t i) {
  while (i > 0 && !isWordChar(text[i - 1])) --i;
  while (i > 0 && isWordChar(text[i - 1])) --i;
  return i;
}

std::size_t nextWordStart(const std::u32string& text, std::size_t i) {
  while (i < text.size() && isWordChar(text[i])) ++i;
  while (i < text.size() && !isWordChar(text[i])) ++i;
  return i;
}

// The named key that a control letter stands for while an answer is typed;
// nullopt for the letters that mean nothing there. Ctrl+C is handled apart.
std::optional<KeyName> controlKey(char32_t letter) {
  switch (letter) {
    case 'B': return KeyName::CtrlLeft;
    case 'E': return KeyName::CtrlEnd;
    case 'F': return KeyName::CtrlRight;
    case 'H': return KeyName::Backspace;
    case 'I': return KeyName::Tab;
    case 'J':
    case 'M': return KeyName::Enter;
    case 'K': return KeyName::Home;
    case 'N': return KeyName::End;
    case 'R': return KeyName::Ins;
    case 'U': return KeyName::Esc;
    default: return std::nullopt;
  }
}

// Types `count` copies of `c` at the cursor: inserted in insert mode,
// otherwise over the characters under the cursor and appended past the end.
// Refuses the whole lot, changing nothing, when the answer would grow past
// the limit.
bool typeChars(std::u32string& text, std::size_t& cursor, bool insert, char32_t c,
               std::size_t count) {
  // The usual key, one character typed at the end: appended, without the
  // general replace (with the character taken first in apply: 3.5% fewer
  // instructions for zkp simulate's stars, 1.4% on the scripted year).
  if (count == 1 && cursor == text.size()) {
    if (text.size() == LineEditor::kMaxLength) return false;
    text.push_back(c);
    ++cursor;
    return true;
  }
  const std::size_t covered = insert ? 0 : std::min(count, text.size() - cursor);
  if (text.size() + count - covered > LineEditor::kMaxLength) return false;
  text.replace(cursor, covered, count, c);
  cursor += count;
  return true;
}

// Where a cursor key takes the cursor; nullopt for the other keys. Right at
// the end of the answer gives one place past it: it appends a blank.
std::optional<std::size_t> moveTarget(KeyName name, const std::u32string& text,
                                      std::size_t cursor) {
  switch (name) {
    case KeyName::Left: return cursor > 0 ? cursor - 1 : 0;
    case KeyName::Right: return cursor + 1;
    case KeyName::Home: return 0;
    case KeyName::End: return text.size();
    case KeyName::CtrlLeft: return previousWordStart(text, cursor);
    case KeyName::CtrlRight: return nextWordStart(text, cursor);
    default: return std::nullopt;
  }
}

// Backspace deletes left of the cursor; at the start of the answer it takes
// the character under the cursor instead.
void eraseBack(std::u32string& text, std::size_t& cursor) {
  if (cursor > 0) {
    text.erase(--cursor, 1);
  } else if (!text.empty()) {
    text.erase(0, 1);
  }
}

}  // namespace

LineEditor::Result LineEditor::apply(Key key) {
  // A character first, the usual key: no other key's case is tried for it.
  if (key.name == KeyName::Char) {
    if (!isSingleCell(key.ch)) return Result::Refused;
    return typeChars(text_, cursor_, insert_, key.ch, 1) ? Result::Continue : Result::Refused;
  }
  if (key.name == KeyName::Ctrl) {
    if (key.ch == 'C') return Result::Break;
    const std::optional<KeyName> named = controlKey(key.ch);
    if (!named) return Result::Continue;
    key = Key::named(*named);
  }
  if (const std::optional<std::size_t> to = moveTarget(key.name, text_, cursor_)) {
    if (*to > kMaxLength) return Result::Refused;
    if (*to > text_.size()) text_.push_back(U' ');
    cursor_ = *to;
    insert_ = false;
    return Result::Continue;
  }
  switch (key.name) {
    case KeyName::Tab:  // blanks up to the next multiple of 8, a full 8 from one
      return typeChars(text_, cursor_, insert_, U' ', 8 - cursor_ % 8) ? Result::Continue
                                                                       : Result::Refused;
    case KeyName::Enter: insert_ = false; return Result::Enter;
    case KeyName::Backspace: eraseBack(text_, cursor_); return Result::Continue;
    case KeyName::Del:
      if (cursor_ < text_.size()) text_.erase(cursor_, 1);
      return Result::Continue;
    case KeyName::Ins: insert_ = !insert_; return Result::Continue;
    case KeyName::Esc:
      text_.clear();
      cursor_ = 0;
      insert_ = false;
      return Result::Continue;
    case KeyName::CtrlEnd:
      text_.erase(cursor_);
      insert_ = false;
      return Result::Continue;
    case KeyName::Up:
    case KeyName::Down:
    case KeyName::PageUp:
    case KeyName::PageDown: return Result::Refused;
    default:  // function keys, unlisted control letters, other keys
      return Result::Continue;
  }
}

}  // namespace zkp
