/*
 * Puts a SettingsKey, when there is one, behind the sealing and opening of single secrets and of
 * the passwords inside connection strings. open_at_start() settles which key the store holds, or
 * which error it keeps instead, and no later method changes either. The connection string methods
 * find the password values, pass each one that needs work through seal() or reveal(), and copy the
 * text between them unchanged. Failures come back as results, and the first one ends the whole
 * string.
 */
#include "lib/settings/secret_store.h"

#include <fmt/format.h>

#include <utility>

#include "runtime/value/blanks.h"
#include "runtime/value/connect_string.h"

namespace lib {
namespace {

// Looks at the prefix alone, after leading blanks; whether the rest really opens is decided later
// by decrypt().
bool is_sealed(std::string_view stored) {
  return rt::trim_blanks(stored).substr(0, kSealPrefix.size()) == kSealPrefix;
}

// The password values of a connection string, each [begin, end) of the text.
std::vector<rt::ValueSpan> password_spans(std::string_view cs) {
  std::vector<rt::ValueSpan> out;
  // Each search resumes at the end of the value just found, so the spans come in text order and do
  // not overlap, as the copying loops below require.
  for (auto s = rt::find_attribute(cs, 0, {"PWD", "PASSWORD"}); s;
       s = rt::find_attribute(cs, s->end, {"PWD", "PASSWORD"}))
    out.push_back(*s);
  return out;
}

}  // namespace

std::string SecretStore::key_file_of(const std::string& vzroot) {
  std::string folder = vzroot;
  // "/inst" and "/inst/" both give "/inst/tarvel.key"; an empty root gives the bare file name,
  // without a leading slash.
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder + std::string(kKeyFileName);
}

SecretStore SecretStore::open_at_start(const std::string& vzroot, Messages& messages,
                                       bool new_installation) {
  const std::string file = key_file_of(vzroot);
  auto key = SettingsKey::open(file);
  // A damaged or unreadable key fails the number test, so it leads neither to the question nor to
  // create().
  if (!key && key.error().number == rt::err::kFileNotFound &&
      (new_installation ||
       messages.msgbox(kAskNewKey, {key.error().message, std::string(kNewKeyLoses)}) == kYes)) {
    key = SettingsKey::create(file);
  }
  if (key) return SecretStore(std::move(*key), file);
  // The error may now be that of a failed create(). A key still missing here means the user has
  // just answered the question that showed this message, so it is not shown twice.
  if (key.error().number != rt::err::kFileNotFound)
    messages.msgbox(kKeyTitle, {key.error().message});
  return without_key(file, key.error());
}

SecretStore::SecretStore(SettingsKey key, std::string key_file)
    : key_(std::move(key)), key_file_(std::move(key_file)) {}

SecretStore SecretStore::without_key(std::string key_file, rt::Error why) {
  SecretStore s;
  s.key_file_ = std::move(key_file);
  s.why_ = std::move(why);
  return s;
}

rt::Error SecretStore::no_key() const {
  if (!why_.message.empty()) return why_;
  return rt::Error(rt::err::kFileNotFound, fmt::format(fmt::runtime(kKeyMissing), key_file_));
}

rt::Result<std::string> SecretStore::seal(std::string_view plain) const {
  if (plain.empty()) return std::string();
  if (!key_) return no_key();
  return key_->encrypt(plain);
}

rt::Result<Revealed> SecretStore::reveal(std::string_view stored) const {
  if (!is_sealed(stored)) return Revealed{std::string(rt::trim_right_blanks(stored)), true};
  if (!key_) return no_key();
  auto plain = key_->decrypt(stored);
  // The number of decrypt()'s error is kept, but its text is replaced by one that names the key
  // file.
  if (!plain)
    return rt::Error(plain.error().number, fmt::format(fmt::runtime(kSecretUnreadable), key_file_));
  return Revealed{std::move(*plain), false};
}

rt::Result<std::string> SecretStore::seal_connection(std::string_view cs) const {
  std::string out;
  size_t pos = 0;
  // pos is the end of the text already copied. In "DSN=x;PWD=abc;" the span is [10, 13): ten
  // characters are copied, "abc" is sealed, and the tail from 13 adds ";".
  for (const rt::ValueSpan& s : password_spans(cs)) {
    const std::string_view value = cs.substr(s.begin, s.end - s.begin);
    out.append(cs.substr(pos, s.begin - pos));
    pos = s.end;
    const std::string plain = rt::unbraced(value);
    // Leaving sealed values alone makes a second pass harmless. The value is appended as written,
    // braces included.
    if (plain.empty() || is_sealed(plain)) {
      out.append(value);
      continue;
    }
    auto sealed = seal(plain);
    if (!sealed) return sealed.error();
    out.append(*sealed);  // base64 after the prefix: no character a value must brace
  }
  out.append(cs.substr(pos));
  return out;
}

rt::Result<Revealed> SecretStore::reveal_connection(std::string_view stored_in) const {
  const std::string_view stored = rt::trim_right_blanks(stored_in);  // a field's padding
  Revealed out;
  size_t pos = 0;
  for (const rt::ValueSpan& s : password_spans(stored)) {
    const std::string_view value = stored.substr(s.begin, s.end - s.begin);
    out.plain.append(stored.substr(pos, s.begin - pos));
    pos = s.end;
    const std::string written = rt::unbraced(value);
    if (!is_sealed(written)) {
      // An empty password has nothing to seal, so it does not ask the caller for a rewrite.
      if (!written.empty()) out.was_clear = true;
      out.plain.append(value);
      continue;
    }
    auto plain = reveal(written);
    if (!plain) return plain.error();
    // The opened password may hold ';' or '}', so it is braced again before it joins the string.
    out.plain.append(rt::braced(plain->plain));
  }
  out.plain.append(stored.substr(pos));
  return out;
}

}  // namespace lib
