/*
 * Gives a grid window its own server connection through a named definition in a database
 * container. ensure_definition writes the definition if the name is not there, then the container
 * is read back and the handle table connects with the stored string, so new and existing
 * definitions take the same path. The password is encrypted before it is written and decrypted
 * just before connecting.
 */
#include "ui/grid/query/grid_connection.h"

#include <fmt/format.h>

#include <filesystem>
#include <system_error>

#include "data/sql/structure_update/actstru_w.h"
#include "runtime/dbc/container.h"
#include "runtime/value/blanks.h"
#include "runtime/value/secrets.h"

namespace grid {

namespace {

// A password as the value of a connection-string item: braced when it holds what would end
// or open a value.
std::string item_value(std::string_view plain) {
  // Blanks at either end also call for braces, so that they stay part of the password.
  if (plain.find_first_of(";{}") == std::string_view::npos && plain == rt::trim_blanks(plain))
    return std::string(plain);
  std::string out = "{";
  for (char c : plain) {
    out += c;
    // A closing brace is doubled so that it does not end the value early: a}b becomes {a}}b}.
    if (c == '}') out += '}';
  }
  return out + "}";
}

rt::Status ensure_definition(const sql::SQS& sqs, const std::string& dbc_path,
                             const lib::SettingsKey* key, std::string_view name,
                             const std::string& cs) {
  std::error_code ec;
  const bool exists = std::filesystem::exists(dbc_path, ec);
  if (exists) {
    auto read = rt::dbc::read(dbc_path);
    if (!read) return read.error();
    // A definition already there is kept as it is, even when `cs` now differs from the string it
    // was made from.
    if (read->connection(name)) return rt::Status::ok();
  }
  rt::dbc::ConnectionEntry cn;
  cn.name = std::string(name);
  const std::string password = rt::password_of(cs);
  cn.connect_string = key && !password.empty() ? sql::replace_password(cs, key->encrypt(password))
                                               : rt::dbc::mask_password(cs);
  cn.database = sqs.db();
  if (exists) return rt::dbc::put_connection(dbc_path, cn);
  rt::dbc::Catalogue cat;
  cat.connections.push_back(std::move(cn));
  return rt::dbc::create(dbc_path, cat);
}

}  // namespace

std::string connection_name(std::string_view grsource, std::string_view form) {
  // For example "clients" gives "clients_ca", and an empty source with the form "f1" gives
  // "_f1_ca".
  return (grsource.empty() ? "_" + std::string(form) : std::string(grsource)) + "_ca";
}

rt::Result<int> open_form_connection(sql::SQS& sqs, const std::string& dbc_path,
                                     const lib::SettingsKey* key, std::string_view name) {
  return open_form_connection(sqs, dbc_path, key, name, sqs.cs());
}

rt::Result<int> open_form_connection(sql::SQS& sqs, const std::string& dbc_path,
                                     const lib::SettingsKey* key, std::string_view name,
                                     std::string_view cs) {
  if (sqs.server() == sql::ServerKind::Native) return 0;
  if (rt::Status s = ensure_definition(sqs, dbc_path, key, name, std::string(cs)); !s)
    return s.error();
  auto read = rt::dbc::read(dbc_path);
  if (!read) return read.error();
  const rt::dbc::ConnectionEntry* cn = read->connection(name);
  if (cn == nullptr)
    return rt::Error(rt::err::kConnectionHandleInvalid,
                     fmt::format("The connection '{}' is not in {}", name, dbc_path));
  std::string defined = cn->connect_string;
  const std::string stored = rt::password_of(defined);
  if (!stored.empty()) {
    // A missing key is turned into an error result, so that it and a failed decryption end in the
    // same message. A definition without a password skips this step and needs no key.
    auto plain = key ? key->decrypt(stored)
                     : rt::Result<std::string>(rt::Error(rt::err::kConnectionHandleInvalid, ""));
    if (!plain)
      return rt::Error(rt::err::kConnectionHandleInvalid,
                       fmt::format("The password of the connection '{}' cannot be opened", name));
    defined = sql::replace_password(defined, item_value(*plain));
  }
  return sqs.handles().connect(std::move(defined));
}

}  // namespace grid
