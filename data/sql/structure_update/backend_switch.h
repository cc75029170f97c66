// The back-end switch of a firm: tosql moves it onto the SQL server, tosima back onto its
// local tables, by moving the connection string between the columns cs (the back end the
// shell finds at the next start of the firm, see sqscheck) and mpath (where the string is
// parked while the firm runs locally) of its settings table vzini, and by rebuilding the
// named connection cn1 of its database container vz.dbc. Neither changes the running
// session: the firm works on the new back end from the next time it is opened.
//
// Both need a user of level 1 and ask before they change anything ("va conectati la serverul
// sql ?", "va deconectati de la serverul sql ?"). Then the settings record is shown in an
// editable browse ("vzini"); what the user changes there is written back. tosql puts the
// trimmed mpath into cs, asking "suprascrieti <cs> cu <mpath>?" first when cs is set ("Nu"
// changes nothing more); tosima parks cs in an empty mpath and empties cs. The record is
// shown once more, read only, when the switch is done.
//
// Promises:
// - The password of a connection string is never shown: the browses and the question show
//   both strings with their password masked, and a value left as shown is not written back.
// - cs and mpath keep the connection string with its password sealed by the installation's
//   secret store (lib/settings/secret_store.h), whatever the browse or an older version wrote
//   there; a column too narrow for the sealed form is widened to C(254), the table had alone
//   for the moment. The password is opened in memory only, for the probe.
// - A connection string that the switch replaces or empties and that is kept nowhere else
//   (not equal to mpath) is kept in the firm folder's table vzcs (date, time, user, routine
//   and the string, its password sealed, masked without a store).
// - Nothing is changed before every check has passed: the new string is not empty and fits
//   the column that takes it; tosql reaches the server with it (the probe, without its
//   database). The switch moves the connection only: the tables go to the server by the
//   structure update or the bulk transfer. A failure on the way (probe, container held by
//   another workstation, settings table not written) leaves the firm on its old back end:
//   the container is put back as it was and
//   vzini keeps its old cs and mpath. The failure is shown on the status line and returned.
// - cn1 holds the firm's password sealed, never in the clear (masked without a store), as the
//   structure update writes it.
// Without a store (a tool or test that has no key) cs and mpath are written as they are read.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "data/sql/local_maintenance/alias_browse.h"
#include "lib/messages/messages.h"
#include "lib/settings/secret_store.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace sql {

inline constexpr std::string_view kAskConnect = "va conectati la serverul sql ?";
inline constexpr std::string_view kAskDisconnect = "va deconectati de la serverul sql ?";
inline constexpr std::string_view kNotInThisVariant = "nu este implementat in aceasta varianta";
inline constexpr std::string_view kNeedsLevel1 = "operatia necesita nivel de utilizator 1";
inline constexpr std::string_view kNoParkedString =
    "Nu exista sir de conectare in mpath, comutarea nu s-a efectuat";
inline constexpr std::string_view kSwitchFailed = "Comutarea nu s-a efectuat: ";
// The table of the firm folder that keeps the connection strings the switch replaced.
inline constexpr std::string_view kKeptStrings = "vzcs";

struct BackendSwitchEnv {
  rt::Session& session;  // its tables are closed first
  lib::Messages& messages;
  std::string ppath;  // firm folder (vzini, vzcs), with its trailing separator
  std::string dpath;  // data folder (vz.dbc), with its trailing separator
  std::string cdb;    // the firm's folder name without its leading underscore
  int ulevel = 6;     // the logged-in user's level
  std::string uname;  // the logged-in user, for vzcs
  AliasBrowse browse = {};
  // Seals and opens the connection strings; none: cn1 and a kept string are masked.
  const lib::SecretStore* secrets = nullptr;
  // Whether the server answers to the new string (given without its database); none: an
  // ODBC connection is opened and closed again.
  std::function<rt::Status(std::string_view cs)> probe = {};
};

// true when the firm was switched; false when the user declined or was refused (told on the
// status line); an error when a check or a step failed and nothing was changed.
rt::Result<bool> tosql(const BackendSwitchEnv& env);
rt::Result<bool> tosima(const BackendSwitchEnv& env);

// The middle click on the toolbar's server label: tosima on the SQL back end, else tosql,
// except in the firm variant "ik", where the status line shows "nu este implementat in
// aceasta varianta" and waits for a key.
rt::Result<bool> lblsqlx_switch(const BackendSwitchEnv& env, bool issqs, std::string_view pvar);

}  // namespace sql
