/*
 * Holds the built-in table of names and star values as one roster, built at the first call and
 * shared by reference from then on.
 */
#include "roster/roster.h"

namespace zkp {

// The list order is the entry numbering, so moving a pair renumbers the wrestlers.
const Roster& builtInRoster() {
  // clang-format off
  static const Roster roster{{{
      {"Brick Lowe", 5},     {"KVX", 4},          {"Dane Voss", 5},
      {"Lon Tarry", 4},      {"The Iron Dynamo", 4}, {"Nightjar", 5},
      {"Marco Sledd", 5},    {"Sgt Rampart", 5},  {"Neil Brackett", 3},
      {"Rory Vantassel", 5}, {"Dirk Malvern", 3}, {"Gideon Pratt", 1},
      {"Owen Kestrel", 3},   {"Lance Dorado", 4}, {"Axel Thornby", 5},
      {"Curtis Vane", 3},    {"Jody Marlin", 4},  {"Pico Veloz", 3},
      {"Tremendo", 4},       {"Casey Tarn", 3},   {"Bo Marsden", 4},
      {"Wade Kessler", 3},   {"Moose Kilbride", 4}, {"Rex Danforth", 5},
      {"Espectro", 4},
  }}};
  // clang-format on
  return roster;
}

}  // namespace zkp
