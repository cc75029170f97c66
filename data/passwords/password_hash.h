// The stored form of user and program passwords (`upwhash`, `upwok`): a password is the typed
// text without blanks at either end; an empty one is stored as an empty text; any other is
// stored as an Argon2id hash in its self-describing text ("$argon2id$v=19$m=...,t=...,p=...$
// <salt>$<digest>"), which names its parameters and holds a fresh random salt, so a stored
// form made with other parameters still checks. Such a text is longer than 10 characters and
// at most 128.
//
// A stored value of 1 to 10 characters that is no hash is a plain password left by an older
// table: it matches the typed text exactly (case kept, trailing blanks of the field ignored),
// and the caller is told so, so that it stores the password again hashed. Any other value is
// a stored form this program cannot read, and nothing matches it; so is a hash whose stated
// cost is beyond what a login may spend (more than 256 MiB, 16 passes or 8 lanes). Every comparison
// takes the same time whatever the typed text, and no text here is ever shown or logged.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace data {

// The longest password a box accepts once the column holds the stored form; while a users
// table still has its older C(10) column, passwords stay at 10 characters.
inline constexpr size_t kPasswordMaxLength = 64;
inline constexpr size_t kLegacyPasswordLength = 10;
// The width of every column that keeps a stored form.
inline constexpr int kStoredFormWidth = 128;

// The typed text without blanks (spaces, tabs) at either end.
std::string password_text(std::string_view typed);

// The stored form of `typed` (trimmed): empty for an empty password, else a fresh hash.
std::string upwhash(std::string_view typed);

enum class PasswordMatch {
  No,
  Yes,
  YesPlain,  // matched an older plain value: store upwhash(typed) in its place
};

// The check of a typed password against a stored form (the field's trailing blanks ignored).
PasswordMatch upwcheck(std::string_view typed, std::string_view stored);
inline bool upwok(std::string_view typed, std::string_view stored) {
  return upwcheck(typed, stored) != PasswordMatch::No;
}

// Whether `stored` is a hash this program made (as against empty or an older plain value).
bool is_hashed(std::string_view stored);

}  // namespace data
