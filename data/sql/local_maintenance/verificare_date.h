// verificare date: the clean-ups of a firm's local tables that take away what would break
// unique keys or carry impossible values, before the tables move to the server (the
// structure update in extended mode) or after an archive is restored. Tables, in order (all
// in the data folder but doc, which is in the firm folder; certific and surub only with the
// firm's switch surubdb):
//
//   pcontact  empty nume filled with "-" and functie, rows still without nume marked and
//             shown ("pcontact pozitii goale"), nume upper-cased; then duplicates of
//             (codi, nume) ("pcontact nume duble")
//   delegat   rows with empty ndel removed at once; duplicates of (codi, ndel) ("Delegat: duble ")
//   lopa      duplicates of lp ("Lopa: duble")
//   notes     duplicates of (codi, data) ("Notes: duble")
//   kstoc     rows with stoc 0 removed at once
//   fismat    cmin above 999999999 shown ("Fismat: cmin eronat") and set to 0 after
//             "Schimbati toate la zero ?"
//   fisdoc    rows whose kind begins with a capital marked; duplicates of (fetr, fldo, nrdo)
//             ("Fisdoc: duble "), whose pack also takes the marked rows
//   certific  duplicates of str(din,6)+str(grp,5,1)+str(dia,4,1)+str(lng,6)+srf ("Certific: duble
//   ") surub     duplicates of artnr ("Surub: duble ") grdic     duplicates of cod ("Grupe: duble
//   ") cli       duplicates of codi ("Clienti: duble "); then dealers whose dcod an earlier client
//             holds ("Dealeri: duble ") lose their dealer flag; no client is removed there
//   ctrana    duplicates of left(fetr,2)+fldo+str(nrdo,7)+str(nrda,7)+str(nrcf,7)+str(no,7),
//             with the rows whose kind begins with a capital ("CTRANA: duble (<n>)")
//   doc       duplicates of cod+tipd ("DOC: duble (<n>)")
//
// Duplicates by query (pcontact, delegat, lopa, notes, fisdoc) are shown with their record
// number, key and the number of rows of their key, all of each key; the others with every
// field, only the rows beyond the first of their key. Every removal is shown first and asks
// "Stergeti ?" (OK and Cancel, Cancel the default, the table's name as title): OK removes
// the rows and packs, Cancel removes nothing (pcontact's and fisdoc's own marks stay, as the
// pack of a later OK in that table takes them). The plain removals of blank delegates and of
// zero initial stock ask nothing. A table without rows to show shows nothing and asks
// nothing. What CleanupTable promises about rows marked before the clean-up holds here.
//
// Every table is opened alone; one that is missing or in use elsewhere stops the run with an
// error naming the file, shown on the status line; the tables cleaned before stay cleaned.
// The tables of the session are closed first, as the frame of each table does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/sql/local_maintenance/alias_browse.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace sql {

inline constexpr std::string_view kCleanupStatus = "verificare date..";

struct CleanupEnv {
  rt::Session& session;
  lib::Messages& messages;
  std::string dpath;     // data folder, with its trailing separator
  std::string ppath;     // firm folder (doc), with its trailing separator
  bool surubdb = false;  // the firm's fastener attributes (certific, surub)
  AliasBrowse browse = {};
};

// The tables in the order they are cleaned.
std::vector<std::string> cleanup_tables(bool surubdb);

// The module: every table, with "verificare date.." on the status line meanwhile.
rt::Status verificare_date(const CleanupEnv& env);

// do(alias): one table, by its name in lower case; a name the clean-ups do not know is an
// error.
rt::Status cleanup_table(const CleanupEnv& env, std::string_view alias);

}  // namespace sql
