// The stations window's rows: the view ALL of the workstation accounts database
// (accounts_db.h) as a cursor, every station with every one of its accounts, stations without
// accounts and accounts without a station included, ordered by station name and account name.
//
// The cursor never holds a stored Windows password: its column `parola` starts empty on every
// row, and a text typed into it replaces that account's password, stored sealed. The station's
// name, description and IP address are written back to STATIONS; the account name is a key
// and is not written back. Only root (level 1) writes: for any other level save() and
// delete_marked() change nothing and answer an error (kFileAccessDenied),
// whatever the window allowed.
//
// A row marked for deletion deletes its account, and its station once no unmarked row of that
// station is left (a station is never deleted from under accounts still shown).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "lib/messages/messages.h"
#include "lib/settings/settings_key.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace shell {

inline constexpr std::string_view kAccountsViewAlias = "all";
inline constexpr int kTypedAccountPwWidth = 100;

class AccountsView {
 public:
  // Opens STATIONS and ACCOUNTS of `upath` shared (aliases stations, accounts) and fills the
  // cursor `all`: statia, cont, parola, cod, station, descr, ip.
  static rt::Result<AccountsView> open(rt::Session& session, const std::string& upath);

  // The rows of the cursor marked for deletion.
  int marked() const;
  // Takes every mark of the cursor back.
  void recall_marks();
  // Writes what changed in the cursor since open(): station fields to STATIONS, a typed
  // password (sealed with `key`) to ACCOUNTS. `level` is the editing user's level.
  rt::Status save(const lib::SettingsKey& key, int level);
  // Deletes the rows of the marked cursor rows in the tables (see the header comment).
  rt::Status delete_marked(int level);
  // The closing step of the window: with marks, asks "<n> pozitii marcate la stergere" /
  // "Confirmati stergerea?"; No recalls every mark, Yes deletes and packs ACCOUNTS, then
  // STATIONS ("Stergera efectiva nu s-a efectuat. Probabil fisierul este folosit." when one is
  // held elsewhere). Then saves and closes the cursor and both tables.
  rt::Status close(lib::Messages& messages, const lib::SettingsKey& key, int level);

 private:
  struct Original {
    bool has_station = false;
    bool has_account = false;
    int cod = 0;      // STATIONS.cod
    int station = 0;  // ACCOUNTS.station
    std::string statia, cont, descr, ip;
  };
  AccountsView(rt::Session& s, std::string upath) : session_(&s), upath_(std::move(upath)) {}

  rt::Session* session_;
  std::string upath_;
  std::map<int32_t, Original> rows_;  // cursor record -> what it showed when opened
};

}  // namespace shell
