#pragma once
// The ways of playing a simulation can be asked for, each a set of answers
// that a player could type at the game's prompts.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "roster/roster.h"
#include "sim/bot.h"

namespace zkp::sim {

struct StrategyInfo {
  std::string_view name;
  std::string_view description;  // one line, for --strategy list
};

// Every strategy, in the order --strategy list shows them.
std::span<const StrategyInfo> strategies();

// The strategy of that name, by its place in strategies().
std::optional<int> strategyIndex(std::string_view name);

// The answers of strategy `index` for a career of `years` years: the bot
// leaves from the hub once it shows the year after the last, and stops at
// the name prompt of a second game. `draws` seeds the random strategy. The
// strategies know `roster` as a player who has read its file does: its
// names and their star values.
std::unique_ptr<Answers> makeAnswers(int index, int years, std::uint64_t draws,
                                     const Roster& roster);

// The names the star strategies book: those of the roster's highest star
// value, in entry order.
std::vector<std::string> topNames(const Roster& roster);

}  // namespace zkp::sim
