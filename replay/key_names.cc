/*
 * Turns keys into the names written between `<` and `>`, and such names back into keys. One table
 * of fixed spellings serves both directions, while `<`, control letters and function keys are
 * handled by separate code in each, so a change to those must be made twice. Names are given in
 * one spelling but read in either case.
 */
#include "replay/key_names.h"

#include <array>
#include <utility>

#include "console/concat.h"

namespace zkp {
namespace {

// clang-format off
constexpr std::array<std::pair<KeyName, std::string_view>, 17> kNames{{
    {KeyName::Enter, "Enter"},       {KeyName::Esc, "Esc"},
    {KeyName::Tab, "Tab"},           {KeyName::Backspace, "BS"},
    {KeyName::Del, "Del"},           {KeyName::Ins, "Ins"},
    {KeyName::Left, "Left"},         {KeyName::Right, "Right"},
    {KeyName::Up, "Up"},             {KeyName::Down, "Down"},
    {KeyName::Home, "Home"},         {KeyName::End, "End"},
    {KeyName::PageUp, "PgUp"},       {KeyName::PageDown, "PgDn"},
    {KeyName::CtrlLeft, "C-Left"},   {KeyName::CtrlRight, "C-Right"},
    {KeyName::CtrlEnd, "C-End"},
}};
// clang-format on

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  // Equal sizes keep the index within both names.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string keyName(Key key) {
  switch (key.name) {
    case KeyName::Char: return key.ch == U'<' ? "lt" : "";
    case KeyName::Ctrl: return std::string("C-") + static_cast<char>(key.ch);
    case KeyName::Function: return concat({"F", std::to_string(key.ch)});
    case KeyName::Other: return "";
    default: break;
  }
  for (const auto& [name, spelling] : kNames) {
    if (name == key.name) return std::string(spelling);
  }
  // Reached only by a key name that has no row in the table.
  return "";
}

std::optional<Key> keyFromName(std::string_view name) {
  if (sameIgnoringCase(name, "lt")) return Key::character(U'<');
  for (const auto& [key, spelling] : kNames) {
    if (sameIgnoringCase(name, spelling)) return Key::named(key);
  }
  // The size check comes first, so that name[2] exists; "c-a" gives the control key of 'A', the
  // upper case keyName writes back.
  if (name.size() == 3 && sameIgnoringCase(name.substr(0, 2), "c-")) {
    const char letter = lower(name[2]);
    if (letter >= 'a' && letter <= 'z') return Key::ctrl(static_cast<char>(letter - 'a' + 'A'));
  }
  if ((name.size() == 2 || name.size() == 3) && lower(name[0]) == 'f' && name[1] >= '1' &&
      name[1] <= '9') {
    int number = name[1] - '0';
    if (name.size() == 3) {
      // Two digits must be 10 to 12: "F12" gives 10 + 2, "F13" and "F20" name no key.
      if (number != 1 || name[2] < '0' || name[2] > '2') return std::nullopt;
      number = 10 + (name[2] - '0');
    }
    return Key::function(number);
  }
  return std::nullopt;
}

}  // namespace zkp
