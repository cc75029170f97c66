// VerifStoc: the stock verification of a firm on the SQL back end (the choice window vdate
// binds its check boxes to the flags and its "Ok" to run()). run() takes the checks whose
// flag is on in order (missing stock rows, headers without lines, lines without header, wrong
// transfers, stock quantities); each shows its status message, runs its check
// (server_checks.h), shows "OK", and shows the browse only when the check found rows; a repair
// runs only when the user leaves the browse with its first button and answers yes where the
// check asks, and touches exactly the rows listed that are still wrong.
//
// Beyond the first lines-without-header table, the other tables of the list are offered too
// (each with its own question; a "no" ends the offers), so that one "Sterge" deals with every
// row the browse showed; wrong transfers are repaired on the listed lines only, not by
// rewriting every receiving half.
// A failed statement shows its error in a message box and the check goes on with the next.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/sql/routines/server_checks.h"
#include "lib/messages/messages.h"

namespace sql {

// What a browse window of a check shows.
struct VerifBrowse {
  ServerCheck check;
  std::string title;   // "[<seconds> sec]" and the check's title, or "Erori"
  std::string button;  // the first button's caption
  std::string list;    // the default export name, empty for none
};

// Shows the rows; true when the user left with the first button. `marked` (one entry per row,
// false at the start) receives the rows the user deleted in the browse.
using VerifBrowser =
    std::function<bool(const VerifBrowse&, rt::odbc::ResultSet& rows, std::vector<bool>& marked)>;

class VerifStoc {
 public:
  // `server`: the server's name for the stock check's title; `today`: year-month-day.
  VerifStoc(rt::odbc::Connection& connection, const RoutineSwitches& sw, lib::Messages& messages,
            VerifBrowser browse, std::string server, std::string today);

  // The choice flags, all on at the start.
  bool dotrmst = true;
  bool dofdmtr = true;
  bool dotrmfd = true;
  bool dotsok = true;
  bool dovstoc = true;
  bool tot = true;
  // A click on "tot": the five boxes take its value.
  void set_tot(bool on);

  // DO: the chosen checks in order.
  void run();

  // The server's name in a connection string: after its first "=" up to the next ";".
  static std::string server_of(std::string_view connect_string);

 private:
  struct Fetched {
    rt::odbc::ResultSet rows;
    double seconds = 0;
    bool ok = false;
  };
  Fetched fetch(ServerCheck check);
  bool show(ServerCheck check, const std::string& text, const std::string& button,
            const std::string& list, Fetched& f, std::vector<bool>& marked);
  // The count message of a repair: "<n> pozitii <verb> in <seconds> sec".
  void done(long long n, const char* verb, double seconds, double shown);
  bool failed(const rt::Error& e);

  void trmst();
  void fdmtr();
  void trmfd();
  void tsok();
  void vstoc();

  rt::odbc::Connection& connection_;
  const RoutineSwitches& sw_;
  lib::Messages& messages_;
  VerifBrowser browse_;
  std::string server_;
  std::string today_;
};

}  // namespace sql
