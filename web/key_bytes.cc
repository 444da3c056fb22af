#include "web/key_bytes.h"

#include <algorithm>
#include <cstring>

#include "console/utf8.h"
#include "terminal/key_map.h"

namespace zkp {
namespace {

constexpr char kEsc = '\033';

// The length of the longest sequence of the table at the start of `bytes`.
std::size_t longestSequence(std::string_view bytes, Key& key) {
  std::size_t best = 0;
  for (const KeySequence& s : taughtSequences()) {
    const std::size_t n = std::strlen(s.bytes);
    if (n > best && bytes.substr(0, n) == s.bytes) best = n, key = s.key;
  }
  return best;
}

// The length of an unknown escape sequence: CSI parameters and intermediates
// up to the final byte, or SS3 and one byte.
std::size_t unknownSequence(std::string_view bytes) {
  if (bytes.size() < 2 || (bytes[1] != '[' && bytes[1] != 'O')) return 0;
  if (bytes[1] == 'O') return std::min<std::size_t>(3, bytes.size());
  std::size_t i = 2;
  while (i < bytes.size() && (bytes[i] < 0x40 || bytes[i] > 0x7E)) ++i;
  return std::min(i + 1, bytes.size());
}

}  // namespace

void decodeKeyBytes(std::string_view bytes, std::deque<Key>& keys) {
  while (!bytes.empty()) {
    if (bytes[0] == kEsc) {
      Key key = Key::named(KeyName::Esc);
      const std::size_t known = longestSequence(bytes, key);
      if (known > 0) keys.push_back(key);
      const std::size_t unknown = known > 0 ? 0 : unknownSequence(bytes);
      if (known == 0 && unknown == 0) keys.push_back(key);  // a lone Esc
      bytes.remove_prefix(std::max<std::size_t>({known, unknown, 1}));
      continue;
    }
    const std::size_t run = std::min(bytes.find(kEsc), bytes.size());
    for (char32_t c : decodeUtf8(bytes.substr(0, run))) keys.push_back(keyOfCharacter(c));
    bytes.remove_prefix(run);
  }
}

}  // namespace zkp
