#include "replay/key_script.h"

#include "console/utf8.h"
#include "platform/files.h"
#include "replay/key_names.h"

namespace zkp {
namespace {

// Walks a script character by character, keeping the line and column of the
// next one. Every line end (LF, CR or CR LF) reads as a single '\n'.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  bool atEnd() const { return pos_ >= bytes_.size(); }
  int line() const { return line_; }
  int column() const { return column_; }

  // Takes the next character; false, taking nothing, when it is not valid
  // UTF-8.
  bool next(char32_t& c) {
    const auto lead = static_cast<unsigned char>(bytes_[pos_]);
    // Printable ASCII: one byte, one column. Measured: 4% fewer instructions
    // on the scripted year than decoding it as any UTF-8.
    if (lead >= 0x20 && lead < 0x80) {
      c = lead;
      ++pos_;
      ++column_;
      return true;
    }
    const std::string_view seq = bytes_.substr(pos_, sequenceLength());
    if (seq.empty() || !isValidUtf8(seq)) return false;
    std::size_t at = 0;
    c = nextCodePoint(seq, at);
    pos_ += seq.size();
    if (c == U'\r' && !atEnd() && bytes_[pos_] == '\n') ++pos_;
    if (c == U'\r' || c == U'\n') {
      c = U'\n';
      ++line_;
      column_ = 1;
    } else {
      ++column_;
    }
    return true;
  }

 private:
  std::size_t sequenceLength() const {
    return utf8SequenceLength(static_cast<unsigned char>(bytes_[pos_]));
  }

  std::string_view bytes_;
  std::size_t pos_ = 0;
  int line_ = 1;
  int column_ = 1;
};

// The key a name between `<` and `>` stands for; nullopt for no key. No
// name holds anything but ASCII.
std::optional<Key> namedKey(std::u32string_view name) {
  std::string ascii;
  for (char32_t c : name) {
    if (c >= 0x80) return std::nullopt;
    ascii.push_back(static_cast<char>(c));
  }
  return keyFromName(ascii);
}

KeyScriptError invalidUtf8(const Reader& r) { return {r.line(), r.column(), "not valid UTF-8"}; }

}  // namespace

std::variant<std::vector<Key>, KeyScriptError> parseKeyScript(std::string_view bytes) {
  std::vector<Key> keys;
  // A key takes at least one byte: one allocation, never grown by doubling.
  keys.reserve(bytes.size());
  Reader r(bytes);
  while (!r.atEnd()) {
    const int line = r.line();
    const int column = r.column();
    char32_t c;
    if (!r.next(c)) return invalidUtf8(r);
    if (c == U'\n') {
      keys.push_back(Key::named(KeyName::Enter));
    } else if (c != U'<') {
      keys.push_back(keyOfCharacter(c));
    } else {
      // A name ends at `>`; a line end or the end of the script first means
      // the `<` was never closed.
      std::u32string name;
      while (!r.atEnd() && r.line() == line) {
        if (!r.next(c)) return invalidUtf8(r);
        if (c == U'>') break;
        name.push_back(c);
      }
      if (c != U'>') return KeyScriptError{line, column, "'<' without a closing '>'"};
      const std::optional<Key> key = namedKey(name);
      if (!key) {
        return KeyScriptError{line, column, "unknown key name '<" + encodeUtf8(name) + ">'"};
      }
      keys.push_back(*key);
    }
  }
  return keys;
}

Key ScriptKeyboard::next() {
  if (next_ >= keys_.size()) return Key::none();
  return keys_[next_++];
}

std::variant<std::vector<Key>, std::string> loadKeyScript(const std::string& path) {
  std::string why;
  const std::optional<std::string> bytes = readWholeFile(path, kMaxKeyScriptBytes, why);
  if (!bytes) return "zkp: cannot read key script '" + path + "': " + why;
  auto parsed = parseKeyScript(*bytes);
  if (auto* e = std::get_if<KeyScriptError>(&parsed)) {
    return "zkp: " + path + ":" + std::to_string(e->line) + ":" + std::to_string(e->column) + ": " +
           e->message;
  }
  return std::get<std::vector<Key>>(std::move(parsed));
}

}  // namespace zkp
