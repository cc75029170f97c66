// stock::CardListingDialog (LISFISA): the listing dialog of the stock card over its listing
// cursor. Its report is "fisa" (with or without header as the settings say). Start: the
// report's variables from the window (its articles and movements modes, the output choice,
// the storage-place name); in the direct movements mode the rows the movements page shows are
// copied into a table named as the listing cursor in the session folder, otherwise the
// movements query cursor is listed; in a grouped articles mode the articles stand on the
// window's article; a listing cursor without relations gets those of the lines; the repeated
// article columns are drawn small while the report runs; the articles' position is kept.
#pragma once

#include <functional>
#include <string>

#include "output/listing.h"
#include "runtime/session/session.h"
#include "stockreports/card_movements/movement_status.h"

namespace stock {

// The variables the layouts "fisa" and "fisad" read.
struct CardListingVars {
  int p1m = 0, p2m = 0;  // the articles and movements modes
  int lla = 1;
  std::string range, msg;
  std::string repof = "fisad";
  std::string lopa;  // the storage-place name
};

// What the window gives the dialog.
struct CardListingHost {
  rt::Session* session = nullptr;
  MovementStatus* status = nullptr;
  std::string session_folder;
  std::function<int()> pg1mode, pg2mode;
  std::function<std::string()> place_name;
  std::function<std::string()> movements_cursor;  // the query cursor of the grouped modes
  // When set: writes the rows the movements page shows, with their balances, into the named
  // listing cursor, which is listed in every mode in place of the copy of the lines or the
  // query cursor (it stays open until the next listing).
  std::function<rt::Status(const std::string& cursor)> write_rows;
  std::function<int()> article;  // the window's article
  std::function<void(bool small)> repeated_columns_small;
  std::function<void()> save_articles, restore_articles;
};

class CardListingDialog final : public output::Lis1 {
 public:
  CardListingDialog(const shell::PrintContext& context, output::ReportRun run,
                    lib::Messages& messages, CardListingHost host);

  const CardListingVars& vars() const { return vars_; }
  // The cursor the last Start listed.
  const std::string& listed() const { return listed_; }

 protected:
  void dospeci() override;
  bool do_() override;

 private:
  CardListingHost host_;
  CardListingVars vars_;
  std::string listed_;
};

}  // namespace stock
