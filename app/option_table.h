#pragma once
// One way of reading a command line and of writing its --help lines, for
// every command line the program takes (the game's, zkp almanac's, zkp
// simulate's): a table of the options, and the few ways the command lines
// differ given as a grammar.

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/concat.h"

namespace zkp {

// An option of a command line: how it is spelt (an alias such as -h may
// stand for it too), the value it takes ("FILE"; empty: none), which it is,
// and the lines --help says of it (as many as are not empty).
template <class Id>
struct OptionRow {
  std::string_view name;
  std::string_view alias;
  std::string_view value;
  Id id;
  std::array<std::string_view, 4> help;
};

// What sets one command line apart from another, for the one parse loop.
// Every function returns the error to show (without the grammar's prefix
// and the pointer to --help), or nullopt.
template <class Id, class Out>
struct Grammar {
  std::string_view prefix{};  // each error line begins with it: "zkp: "
  std::span<const OptionRow<Id>> options{};
  // '=' parts the value from an option spelt with one dash too ("-x=1").
  bool equalsAfterOneDash = false;
  // Said of an option the table does not hold: "unknown option 'X'" when
  // empty, else "option 'X' " and this ("does not go with almanac").
  std::string_view stranger{};
  // Takes `arg` as an argument that is not an option, when it is one;
  // true when it took it (or refused it, with `error` set).
  bool (*positional)(std::string_view arg, Out& out, std::optional<std::string>& error) = nullptr;
  // The reason an option the table holds is refused where it stands
  // ("merge": "option 'X' does not go with merge"); empty: it is not.
  std::string_view (*refusedBy)(Id id, const Out& out) = nullptr;
  // Stores one option's value (empty for an option that takes none).
  std::optional<std::string> (*apply)(const OptionRow<Id>& row, std::string_view value,
                                      Out& out) = nullptr;
  // The checks once every argument is read.
  std::optional<std::string> (*finish)(Out& out) = nullptr;
};

// Returns `text` in single quotes, as the error lines name what was given.
inline std::string quoted(std::string_view text) { return concat({"'", text, "'"}); }

namespace detail {

// Returns the row of the option spelt `name`, or null.
template <class Id>
const OptionRow<Id>* findRow(std::span<const OptionRow<Id>> rows, std::string_view name) {
  for (const OptionRow<Id>& row : rows) {
    if (row.name == name || (!row.alias.empty() && row.alias == name)) return &row;
  }
  return nullptr;
}

// Reads the option args[i] (and its value, from the next argument where
// no '=' gives it) into `out`; returns the error of a fault, or nullopt.
template <class Id, class Out>
std::optional<std::string> readOption(const Grammar<Id, Out>& g, std::string_view arg,
                                      std::span<const std::string_view> args, std::size_t& i,
                                      std::vector<bool>& seen, Out& out) {
  const bool split = arg.starts_with("--") || g.equalsAfterOneDash;
  const std::size_t eq = split ? arg.find('=') : std::string_view::npos;
  const std::string_view name = arg.substr(0, eq);
  const OptionRow<Id>* row = findRow(g.options, name);
  if (row == nullptr && !name.starts_with("-")) return "unexpected argument " + quoted(name);
  if (row == nullptr && g.stranger.empty()) return "unknown option " + quoted(name);
  if (row == nullptr) return concat({"option ", quoted(name), " ", g.stranger});
  const auto index = static_cast<std::size_t>(row - g.options.data());
  if (seen[index]) return "option " + quoted(name) + " given more than once";
  seen[index] = true;
  if (g.refusedBy != nullptr) {
    const std::string_view by = g.refusedBy(row->id, out);
    if (!by.empty()) return concat({"option ", quoted(name), " does not go with ", by});
  }
  std::string_view value;
  if (row->value.empty()) {
    if (eq != std::string_view::npos) return "option " + quoted(name) + " takes no value";
  } else {
    if (eq != std::string_view::npos) {
      value = arg.substr(eq + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    }
    if (value.empty()) return "option " + quoted(name) + " needs a value";
  }
  return g.apply(*row, value, out);
}

}  // namespace detail

// Reads `args` into `out` by the grammar. Returns the one error line (no
// line end) of the first fault, or nullopt.
template <class Id, class Out>
std::optional<std::string> parseCommandLine(const Grammar<Id, Out>& g,
                                            std::span<const std::string_view> args, Out& out) {
  auto line = [&](const std::string& what) {
    return concat({g.prefix, what, "; try 'zkp --help'"});
  };
  std::vector<bool> seen(g.options.size());
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::optional<std::string> error;
    if (g.positional != nullptr && g.positional(args[i], out, error)) {
      if (error) return line(*error);
      continue;
    }
    if (auto e = detail::readOption(g, args[i], args, i, seen, out)) return line(*e);
  }
  if (g.finish != nullptr) {
    if (auto e = g.finish(out)) return line(*e);
  }
  return std::nullopt;
}

// Returns the --help lines of a table: each option as it is spelt with its
// value, then what it does from the 25th column on, one line after another.
template <class Rows>
std::string optionHelp(const Rows& rows) {
  constexpr std::size_t kTextColumn = 24;
  std::string out;
  for (const auto& row : rows) {
    if (row.help[0].empty()) continue;  // told of with another command line's option
    std::string spelt = "  ";
    if (!row.alias.empty()) spelt += concat({row.alias, ", "});
    spelt += row.name;
    if (!row.value.empty()) spelt += concat({" ", row.value});
    spelt.resize(std::max(kTextColumn, spelt.size() + 2), ' ');
    out += concat({spelt, row.help[0], "\n"});
    for (std::size_t i = 1; i < row.help.size() && !row.help[i].empty(); ++i) {
      out += concat({std::string(kTextColumn, ' '), row.help[i], "\n"});
    }
  }
  return out;
}

// Returns every spelling of a table's options ("--help", "-h" ...), in its
// order.
template <class Rows>
std::vector<std::string_view> namesOf(const Rows& rows) {
  std::vector<std::string_view> names;
  for (const auto& row : rows) {
    names.push_back(row.name);
    if (!row.alias.empty()) names.push_back(row.alias);
  }
  return names;
}

}  // namespace zkp
