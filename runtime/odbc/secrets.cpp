#include "runtime/odbc/secrets.h"

#include <cctype>

namespace rt::odbc {
namespace {

bool iequal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

struct Span {
  size_t begin = 0;  // first byte of the value
  size_t end = 0;    // one past its last byte
};

// Finds the value of the next PWD= / PASSWORD= key at or after `from`. A key counts only at
// the start of the text or after ';' or blanks, so "XPWD=" is left alone.
bool next_password_value(std::string_view text, size_t from, Span& out) {
  for (size_t i = from; i < text.size(); ++i) {
    if (i > 0 && text[i - 1] != ';' && !std::isspace(static_cast<unsigned char>(text[i - 1])))
      continue;
    size_t key_len = 0;
    if (iequal(text.substr(i, 4), "PWD=")) key_len = 4;
    if (iequal(text.substr(i, 9), "PASSWORD=")) key_len = 9;
    if (key_len == 0) continue;
    size_t b = i + key_len;
    size_t e = b;
    if (e < text.size() && text[e] == '{') {
      // A braced value may hold ';'; "}}" is a literal brace inside it.
      ++e;
      while (e < text.size()) {
        if (text[e] == '}') {
          if (e + 1 < text.size() && text[e + 1] == '}') {
            e += 2;
            continue;
          }
          ++e;
          break;
        }
        ++e;
      }
    } else {
      while (e < text.size() && text[e] != ';') ++e;
    }
    out = {b, e};
    return true;
  }
  return false;
}

}  // namespace

std::string password_of(std::string_view connect_string) {
  Span s;
  if (!next_password_value(connect_string, 0, s)) return {};
  std::string_view v = connect_string.substr(s.begin, s.end - s.begin);
  if (v.size() >= 2 && v.front() == '{' && v.back() == '}') {
    std::string out;
    v = v.substr(1, v.size() - 2);
    for (size_t i = 0; i < v.size(); ++i) {
      out += v[i];
      if (v[i] == '}' && i + 1 < v.size() && v[i + 1] == '}') ++i;
    }
    return out;
  }
  return std::string(v);
}

std::string mask_secrets(std::string_view text, std::string_view password) {
  std::string out;
  size_t pos = 0;
  Span s;
  while (next_password_value(text, pos, s)) {
    out.append(text.substr(pos, s.begin - pos));
    out.append(kMask);
    pos = s.end;
  }
  out.append(text.substr(pos));
  if (!password.empty()) {
    for (size_t at = out.find(password); at != std::string::npos;
         at = out.find(password, at + kMask.size())) {
      out.replace(at, password.size(), kMask);
    }
  }
  return out;
}

}  // namespace rt::odbc
