#pragma once
// Text as a JSON string, for the files that other programs read: the cast
// and the almanac's JSON page.

#include <string>
#include <string_view>

namespace zkp {

// Appends `text` to `out` as a JSON string, quotes included: quotes and
// backslashes escaped, control characters and DEL as \u00XX, every other
// byte as it stands (so UTF-8 passes through whole).
void appendJsonString(std::string& out, std::string_view text);

}  // namespace zkp
