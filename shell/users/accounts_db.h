// The workstation accounts database `accounts.dbc` of the users folder: the stations
// (STATIONS: name, number `cod` counted from 17, description, IP address) and the Windows
// accounts on each (ACCOUNTS: name, station number, the account's Windows password), the view
// ALL of every station with every account, and the relation of accounts to their station.
//
// In station-account mode (the program started with a Windows account and a station) the
// login looks the pair up (`chk_accounts`), registers a new station or account after asking
// for its Windows password, and keeps the account, station and password for the session.
//
// The Windows password is stored sealed (lib/settings/settings_key.h), never in the clear: the
// box that asks for it starts empty, and no message shows it. A password of an older database
// stored in the clear is read once and stored again sealed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "lib/settings/settings_key.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace shell {

inline constexpr int kFirstStationNumber = 17;
inline constexpr int kAccountPwWidth = 200;  // room for a 100-byte password encrypted

// The modal input box "Introduceti parola Windows: " with the station and account as its
// prompt, its input masked: the typed text, or nullopt for Cancel and Escape.
class AccountPasswordBox {
 public:
  virtual ~AccountPasswordBox() = default;
  virtual std::optional<std::string> ask(std::string_view caption, std::string_view prompt) = 0;
};

inline constexpr std::string_view kAccountPasswordCaption = "Introduceti parola Windows: ";

// g_accounts_dbc: builds the database in `folder` (tables, their tags, the view, the
// relation), showing each step on the status line.
rt::Status g_accounts_dbc(rt::Session& session, lib::Messages& messages, const std::string& folder);

// chk_accounts_dbc: whether the database of `upath` exists or was just built (after the
// question "Eroare de configurare!"); the aliases stations and accounts are closed.
bool chk_accounts_dbc(rt::Session& session, lib::Messages& messages, const std::string& upath);

struct AccountCheck {
  bool ok = false;       // the database is there
  std::string account;   // u_account
  std::string station;   // u_station
  std::string password;  // u_pw, decrypted: handed to Windows only
};

// chk_accounts: see the header comment. `force` (chk_accountpass) asks for the password of a
// known pair too, and is cleared once the box was answered.
AccountCheck chk_accounts(rt::Session& session, lib::Messages& messages, AccountPasswordBox& box,
                          const lib::SettingsKey& key, const std::string& upath,
                          std::string_view station, std::string_view account, bool& force);

}  // namespace shell
