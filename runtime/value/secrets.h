// Keeps a connection's password out of every text that is shown: connection strings shown
// as properties or in a database's connection list, driver messages, error texts and logs. Masking
// replaces the value of PWD= / PASSWORD= (braced or up to the next ';') and any literal occurrence
// of the password itself with "****".
#pragma once

#include <string>
#include <string_view>

namespace rt {

inline constexpr std::string_view kSecretMask = "****";

// The text with PWD=/PASSWORD= values masked, and `password` (when not empty) masked
// wherever it appears.
std::string mask_secrets(std::string_view text, std::string_view password = {});

// The value of PWD= (or PASSWORD=) in a connection string; empty when there is none.
std::string password_of(std::string_view connect_string);

}  // namespace rt
