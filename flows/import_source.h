// flows::ImportSource: the rows that the companion query program leaves as a result table,
// for the "IMPORT" buttons of the header pages and for the text-style automatic kinds.
//
// - run(): the companion is run through output::dorelvo with the query code and set of the
//   button's settings, the main program's name, the session folder and the user; the result
//   table `dbf` + ".dbf" is written and read in the session folder, and the one of an earlier
//   run is deleted first, by its exact name (with its index and memo files), so a stale table
//   is never taken. The result is opened under the alias `dbf`, its rows whose `artnr` is empty
//   or null are marked deleted, and it stands on its first row.
// - A run that failed, a result that is missing, cannot be opened or has no `artnr`, and a
//   result name that is not a plain file name say "Eroare la Brelvo!" with "Fisierul " + file +
//   " nu exista.." and give null; nothing is loaded.
// - Text-style kinds: the query the catalogue qrys of querys/traut/ gives for the program
//   (trans::traut_query, with its two configuration messages) is run as for the buttons, with
//   its code `cod`, its set `queryset` and its result `into` (traut when empty); the result
//   becomes the work table traut of the session folder, open under the alias traut. Rows
//   without an article are marked deleted only when the result has the column `artnr`.
#pragma once

#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "output/autoitx.h"
#include "output/dorelvo.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "shell/settings/companion_settings.h"
#include "transactions/auto_docs/auto_docs.h"

namespace flows {

inline constexpr std::string_view kEroareBrelvo = "Eroare la Brelvo!";

struct ImportSettings {
  std::string session_folder = {};  // the session's own folder (vzresodir1)
  std::string user = {};            // the logged-in user's name
  std::string host = "tarvelw";
  std::string relvodir = {};  // querys/traut/ under the program root
  std::string traut_alias = "traut";
};

class ImportSource {
 public:
  ImportSource(rt::Session& session, lib::Messages& messages, shell::Bv& bv,
               output::Autoitx& autoitx, output::ProgramWait& wait, ImportSettings settings);

  // The query of a button's settings child.
  rt::WorkArea* run(const shell::BvChild& child);
  // The query `code` of the set `set`, whose result table is `dbf`; with `need_artnr` a
  // result without that column fails the check.
  rt::WorkArea* run(int code, const std::string& set, const std::string& dbf,
                    bool need_artnr = true);
  // The full name of a result table in the session folder.
  std::string result_path(const std::string& dbf) const;

  // traut filled from a catalogue query (SlactionInput::run_query); false when it failed.
  bool fill_traut(const trans::TrautQuery& query);
  // The text-style path for a program on its own: the look-up, then fill_traut; the rows of
  // traut not marked deleted, or -1 when it stopped (the reason shown).
  int text_kind(std::string_view program);

 private:
  void said_missing(const std::string& path);

  rt::Session& session_;
  lib::Messages& messages_;
  shell::Bv& bv_;
  output::Autoitx& autoitx_;
  output::ProgramWait& wait_;
  ImportSettings settings_;
};

}  // namespace flows
