#include "runtime/value/secrets.h"

#include "runtime/value/connect_string.h"

namespace rt {
namespace {

std::optional<ValueSpan> next_password(std::string_view text, size_t from) {
  return find_attribute(text, from, {"PWD", "PASSWORD"});
}

}  // namespace

std::string password_of(std::string_view connect_string) {
  const auto s = next_password(connect_string, 0);
  if (!s) return {};
  return unbraced(connect_string.substr(s->begin, s->end - s->begin));
}

std::string mask_secrets(std::string_view text, std::string_view password) {
  std::string out;
  size_t pos = 0;
  for (auto s = next_password(text, 0); s; s = next_password(text, pos)) {
    out.append(text.substr(pos, s->begin - pos));
    out.append(kSecretMask);
    pos = s->end;
  }
  out.append(text.substr(pos));
  if (!password.empty()) {
    for (size_t at = out.find(password); at != std::string::npos;
         at = out.find(password, at + kSecretMask.size())) {
      out.replace(at, password.size(), kSecretMask);
    }
  }
  return out;
}

}  // namespace rt
