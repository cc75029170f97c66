// flows::Of2ScanCell (`TBK_MSC`): the name and characteristic cells of a requested line whose
// source is a scanner document. A scanned code that matched no article leaves its line marked
// `new`; the clerk picks the article it stands for, and the code is then kept as one of that
// article's bar codes.
//
// - editable(rn): the cell of line `rn` (its `no`) can be edited only while the line is `new`.
// - pick(rn, lookup): the lines page shows the full stock and place tables while the article
//   lookup is open (use01views off, on again afterwards); after a pick the bar code is
//   offered (add_bar_code); only when it was stored does the line take the article: undeleted,
//   `denumire` its name and catalogue code, `dema`, `cath`, `artnr`, `tva`, and `prvnm`,
//   `prvr`, `pftva` its price; the article view is read again. True when the line changed.
// - add_bar_code(rn, article): the scanned code is the text between "<" and ">" of the line's
//   `denumire`; with a code and an article the question "Adaugati codul de bare [MULTIPLU ]
//   <denumire> pt. [<name> <code>] ?" ("MULTIPLU " when the article has a bar code already);
//   on "Da" the row (article, code) goes into `codbars` and the article's `codbar` becomes the
//   code: on the server as one command list with both values bound (the list stops at the
//   first failing statement), on local tables through the open aliases. Stored:
//   "1 pozitii actualizate in <seconds> sec" for 0.6 seconds; else "nu s-a actualizat.." until
//   a key is pressed, and the line stays unmatched.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/sql/commands/sqcmd.h"
#include "lib/messages/messages.h"
#include "runtime/session/session.h"

namespace flows {

// The article the lookup gave.
struct Of2ScanArticle {
  rt::Decimal artnr, prva, tva;
  std::string dema, cath, codbar;  // codbar: its main bar code, empty when it has none
};

struct Of2ScanCellServices {
  rt::Session& session;
  lib::Messages& messages;
  std::string alias = "traut";  // the requested lines
  // The server's command helper; null: local tables.
  sql::SqcmdEnv* server = nullptr;
  std::string codbars = "codbars";  // local: the bar-code table
  std::string fma = "fma";          // local: the articles, with the tag artnr
  // The lines page's stock and place aliases are the source's views (on) or the full tables.
  std::function<void(bool)> use01views = {};
  // The article view of the detail window (fma1) read again.
  std::function<void()> requery_articles = {};
};

class Of2ScanCell {
 public:
  explicit Of2ScanCell(Of2ScanCellServices services) : s_(std::move(services)) {}

  bool editable(int32_t rn);
  bool pick(int32_t rn, const std::function<std::optional<Of2ScanArticle>()>& lookup);
  bool add_bar_code(int32_t rn, const Of2ScanArticle& article);

  static std::string scanned_code(std::string_view denumire);
  static std::string question(std::string_view denumire, const Of2ScanArticle& article);

 private:
  // The work table on the line whose `no` is rn; null when there is none.
  rt::WorkArea* line(int32_t rn);
  // Whether the row went in (server: at least one row touched); the seconds it took.
  bool store(const Of2ScanArticle& article, const std::string& code, std::string& seconds);

  Of2ScanCellServices s_;
};

inline constexpr std::string_view kNuSaActualizat = "nu s-a actualizat..";

}  // namespace flows
