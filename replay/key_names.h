#pragma once
// The names of keys as key scripts and journals write them between `<` and
// `>`: Enter Esc Tab BS Del Ins Left Right Up Down Home End PgUp PgDn
// C-Left C-Right C-End, C-A to C-Z (control letters), F1 to F12, and lt for
// the character `<`.

#include <optional>
#include <string>
#include <string_view>

#include "console/key.h"

namespace zkp {

// The name of a key in its usual spelling ("PgUp", "C-A", "F12", "lt");
// empty for a character other than `<` and for KeyName::Other, which has
// no name.
std::string keyName(Key key);

// The key a name stands for, its letters compared without regard to case;
// nullopt when it names no key.
std::optional<Key> keyFromName(std::string_view name);

}  // namespace zkp
