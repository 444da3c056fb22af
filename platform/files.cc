#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "platform/key_script.h"

namespace zkp {

std::optional<std::string> readWholeFile(const std::string& path) {
  if (path == "-") {
    std::ostringstream s;
    s << std::cin.rdbuf();
    if (std::cin.bad()) return std::nullopt;
    return s.str();
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::variant<std::vector<Key>, std::string> loadKeyScript(const std::string& path) {
  const std::optional<std::string> bytes = readWholeFile(path);
  if (!bytes) {
    return "zkp: cannot read key script '" + path + "': " + std::strerror(errno);
  }
  auto parsed = parseKeyScript(*bytes);
  if (auto* e = std::get_if<KeyScriptError>(&parsed)) {
    return "zkp: " + path + ":" + std::to_string(e->line) + ":" + std::to_string(e->column) + ": " +
           e->message;
  }
  return std::get<std::vector<Key>>(std::move(parsed));
}

void OutputCloser::operator()(std::FILE* f) const {
  if (f != nullptr && f != stdout) std::fclose(f);
}

std::variant<OutputFile, std::string> openOutputFile(const std::string& path, const char* what) {
  OutputFile file(path == "-" ? stdout : std::fopen(path.c_str(), "w"));
  if (!file) {
    return "zkp: cannot write " + std::string(what) + " to '" + path + "': " + std::strerror(errno);
  }
  return file;
}

}  // namespace zkp
