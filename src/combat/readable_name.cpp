#include "combat/readable_name.h"

#include <cctype>

namespace yf {
namespace {

bool IsUpper(char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; }
bool IsLower(char c) { return std::islower(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string ReadableName(const std::string& objectName) {
  std::string name = objectName;
  // Copy marks and numbers at the end are how objects are told apart, not what they are.
  if (const size_t clone = name.find("(Clone)"); clone != std::string::npos) name.erase(clone);
  if (const size_t mark = name.find(" #"); mark != std::string::npos) name.erase(mark);
  while (!name.empty() && (IsDigit(name.back()) || name.back() == ' ' || name.back() == '_' ||
                           name.back() == '-' || name.back() == '(' || name.back() == ')')) {
    name.pop_back();
  }
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '_' || c == '-' || c == ' ') {
      if (!out.empty() && out.back() != ' ') out += ' ';
      continue;
    }
    // A capital starts a word after a small letter, or before one in a run of capitals.
    const bool wordStart = IsUpper(c) && i > 0 &&
                           (IsLower(name[i - 1]) || (IsUpper(name[i - 1]) && i + 1 < name.size() && IsLower(name[i + 1])));
    if (wordStart && !out.empty() && out.back() != ' ') out += ' ';
    out += (out.empty() || out.back() == ' ') ? char(std::toupper(static_cast<unsigned char>(c))) : c;
  }
  return out.empty() ? "Target" : out;
}

}  // namespace yf
