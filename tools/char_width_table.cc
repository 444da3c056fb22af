// Writes the console's table of characters, which says of each one whether
// it takes exactly one cell and whether it is a word character, from the
// Unicode data files and the C library's wcwidth:
//
//   char_width_table UNICODE_DIR > console/char_width_table.h
//
// UNICODE_DIR holds UnicodeData.txt, EastAsianWidth.txt and DerivedAge.txt
// (Debian's unicode-data package: /usr/share/unicode). A character takes
// one cell when it is assigned by Unicode 14, is not a control, format,
// surrogate, private-use, line or paragraph separator character, a
// combining mark (Mn, Me) or a Hangul medial or final jamo (U+1160 to
// U+11FF), is not East Asian Wide or Fullwidth, and wcwidth gives it 1 in
// C.UTF-8; the soft hyphen U+00AD takes one cell. The terminal, the cast
// and the console all take their answer from this one table. A word
// character (the line editor's word moves) is one assigned by Unicode 14
// whose general category is a letter (Lu, Ll, Lt, Lm, Lo) or a decimal
// digit (Nd).

#include <clocale>
#include <cstdio>
#include <cwchar>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr char32_t kLast = 0x10FFFF;

// "XXXX" or "XXXX..YYYY" at the start of a data line.
bool parseRange(const std::string& field, char32_t& first, char32_t& last) {
  const std::size_t dots = field.find("..");
  try {
    first = static_cast<char32_t>(std::stoul(field.substr(0, dots), nullptr, 16));
    last = dots == std::string::npos
               ? first
               : static_cast<char32_t>(std::stoul(field.substr(dots + 2), nullptr, 16));
  } catch (const std::exception&) {
    return false;
  }
  return first <= last && last <= kLast;
}

std::string trimmed(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' ');
  const std::size_t b = s.find_last_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// Each data line of a "RANGE ; VALUE # comment" file.
template <typename F>
bool eachRange(const std::string& path, F&& take) {
  std::ifstream in(path);
  if (!in) return false;
  for (std::string line; std::getline(in, line);) {
    if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    const std::size_t semi = line.find(';');
    if (semi == std::string::npos) continue;
    char32_t first = 0;
    char32_t last = 0;
    if (!parseRange(trimmed(line.substr(0, semi)), first, last)) continue;
    take(first, last, trimmed(line.substr(semi + 1)));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: char_width_table UNICODE_DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
    std::fprintf(stderr, "char_width_table: no C.UTF-8 locale\n");
    return 1;
  }
  std::vector<bool> assigned(kLast + 1, false);
  std::vector<bool> single(kLast + 1, false);
  std::vector<bool> wide(kLast + 1, false);
  std::vector<bool> word(kLast + 1, false);

  // Assigned by Unicode 14: its age is 14.0 or earlier.
  const bool aged =
      eachRange(dir + "/DerivedAge.txt", [&](char32_t a, char32_t b, const std::string& v) {
        const int major = std::stoi(v);
        if (major > 14) return;
        for (char32_t c = a; c <= b; ++c) assigned[c] = true;
      });
  const bool widths =
      eachRange(dir + "/EastAsianWidth.txt", [&](char32_t a, char32_t b, const std::string& v) {
        if (v != "W" && v != "F") return;
        for (char32_t c = a; c <= b; ++c) wide[c] = true;
      });
  // UnicodeData.txt: "CODE;NAME;CATEGORY;...", ranges as a First and a Last line.
  std::ifstream data(dir + "/UnicodeData.txt");
  if (!aged || !widths || !data) {
    std::fprintf(stderr, "char_width_table: cannot read the Unicode data in %s\n", dir.c_str());
    return 1;
  }
  char32_t rangeStart = 0;
  for (std::string line; std::getline(data, line);) {
    std::vector<std::string> fields;
    std::stringstream s(line);
    for (std::string f; std::getline(s, f, ';');) fields.push_back(f);
    if (fields.size() < 3) continue;
    const auto code = static_cast<char32_t>(std::stoul(fields[0], nullptr, 16));
    const std::string& name = fields[1];
    const std::string& category = fields[2];
    if (name.ends_with(", First>")) {
      rangeStart = code;
      continue;
    }
    const char32_t first = name.ends_with(", Last>") ? rangeStart : code;
    const bool refused = category == "Cc" || category == "Cf" || category == "Cs" ||
                         category == "Co" || category == "Zl" || category == "Zp" ||
                         category == "Mn" || category == "Me";
    const bool letterOrDigit = (category.size() == 2 && category[0] == 'L' &&
                                std::string_view("ultmo").find(category[1]) != std::string::npos) ||
                               category == "Nd";
    for (char32_t c = first; c <= code; ++c) {
      const bool jamo = c >= 0x1160 && c <= 0x11FF;
      single[c] = (c == 0xAD || (!refused && !jamo)) && assigned[c] && !wide[c] &&
                  wcwidth(static_cast<wchar_t>(c)) == 1;
      word[c] = letterOrDigit && assigned[c];
    }
  }

  std::cout << "#pragma once\n"
               "// Generated by tools/char_width_table.cc from the Unicode data (characters\n"
               "// assigned by Unicode 14) and glibc's wcwidth in C.UTF-8: do not edit.\n"
               "// The characters as runs of one kind, sorted.\n"
               "\n"
               "#include <cstdint>\n"
               "\n"
               "namespace zkp::char_width {\n"
               "\n"
               "// The bits of a run's kind.\n"
               "inline constexpr std::uint32_t kSingleCell = 1;  // takes exactly one cell\n"
               "inline constexpr std::uint32_t kWordChar = 2;    // a letter or a decimal digit\n"
               "\n"
               "// The characters from `first` up to the next run's first are all of `kind`.\n"
               "struct Run {\n"
               "  std::uint32_t first : 24;\n"
               "  std::uint32_t kind : 8;\n"
               "};\n"
               "\n"
               "// clang-format off\n"
               "inline constexpr Run kRuns[] = {\n";
  constexpr int kPerLine = 6;
  int count = 0;
  unsigned previous = ~0u;
  for (char32_t c = 0; c <= kLast; ++c) {
    const unsigned kind = (single[c] ? 1u : 0u) | (word[c] ? 2u : 0u);
    if (kind == previous) continue;
    previous = kind;
    char text[32];
    const char* before = count % kPerLine != 0 ? " " : count > 0 ? "\n    " : "    ";
    std::snprintf(text, sizeof text, "%s{0x%04X, %u},", before, static_cast<unsigned>(c), kind);
    std::cout << text;
    ++count;
  }
  std::cout << "\n";
  std::cout << "};\n"
               "// clang-format on\n"
               "\n"
               "}  // namespace zkp::char_width\n";
  return 0;
}
