// flows::TstsProgram (`tsts_`): the automatic program of a transfer kind. The configured query
// leaves the proposed lines in traut (article, the place they leave from, management price,
// lot, quantity, sale price, VAT rate, the stock of the row's stock row and the batch's source
// document ft1/fd1/nd1); the user checks them in a browse where only the quantity can be
// changed, and each accepted row becomes a transfer line through the engine.
//
// Actions (an empty word is "urm"; any other word does nothing, and answers passed):
// - "sel": nothing, the rows come from the configured query.
// - "detalii": the check browse (TstsBrowse), then the check in 'check' mode.
// - "addfsd1": passed, every source is accepted.
// - "addfsd2": the links of the first row's source and the new transfer (updfsd).
// - "urm": the check in posting mode; when it passes the rows are written (urm); then the total
//   line of wtrana cleared and the engine's number check with "tsts_" as host. A failed check
//   answers false: nothing is written and the engine says the line was not recorded.
//
// The check (detaliiok) builds deterr, the one-line summary shown in wtrana: " art.nedef[n]"
// for rows without an article (they block: in posting mode their list, the list of rows whose
// stock will go negative, and "Exista erori, nu se genereaza documente.."), "stneg=n" for rows
// whose quantity is above their stock (they do not block), "sterse=n" for rows marked deleted,
// "pret1=n" for rows whose management price changed; the text trimmed and centred in 42.
//
// Writing (urm): a cumulated batch links its source first; then each row not marked deleted
// whose quantity is not 0, in table order, is one transfer line: the issuing half from the
// row's place type and place, the receiving half into the transfer's destination, of place type
// "c " when the destination is a client (tsc2). A line whose stock step is refused is skipped
// and counted; the others are written. On the SQL back end the engine writes one row per line
// and the server keeps its receiving half.
//
// Links (updfsd): the new transfer is its chain's key and links to itself, the source links to
// it; the transfer's note gets " cf." + form + "-" + number of the source, or ", " + number for
// a cumulated batch; the engine's note follows it and generaltnota is set. Headers that do not
// exist are passed over without a message.
//
// The memory (deterr, erronly, generaltnota) is the session's, shared by every instance the
// registry makes, as the engine makes one per call.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "flows/dflow.h"
#include "flows/traut_programs/traut_writing.h"
#include "transactions/auto_docs/auto_docs.h"

namespace flows {

inline constexpr std::string_view kTstsName = "tsts_";
inline constexpr std::string_view kTstsArtNedef = "Pozitii cu cod articol nedefinit";
inline constexpr std::string_view kTstsStocNegativ = "Pozitii cu stoc va fi negativ";
inline constexpr std::string_view kTstsExistaErori = "Exista erori, nu se genereaza documente..";
inline constexpr std::string_view kTstsIesire = "iesire";
inline constexpr std::string_view kTstsEroriTitle =
    "[CTRL+K] >eroare | [CTRL+SUS/JOS] | [CTRL+H]erori";
inline constexpr std::string_view kTstsTitleEnd = " > [ESC]";
inline constexpr size_t kDeterrWidth = 42;
// The rows of the two lists of the check.
inline constexpr std::string_view kTstsArtNedefRows = "!DELETED() AND artnr = 0";
inline constexpr std::string_view kTstsStocNegativRows = "!DELETED() AND stoc < cant";

// CERR: the summary with one more item ("name=count", the count in at most 5 digits).
std::string cerr_item(std::string_view text, std::string_view name, long long count);

// The session memory of tsts_.
struct TstsMemory {
  std::string deterr = std::string(kDeterrWidth, ' ');
  bool erronly = false;
  bool generaltnota = false;
};

// DTBROW: the check browse over traut. open() prepares it as the program does before showing
// it; the window shows rows(), lets the user type quantities (cantv) and runs the keys.
class TstsBrowse {
 public:
  TstsBrowse(rt::Session& session, TstsMemory& memory, std::string traut = "traut");

  // Steps before the browse: with a last check that found something the rows in error are
  // marked deleted, the first row in error or changed is current and Ctrl+K is bound.
  rt::Status open();
  std::string title() const { return title_; }
  static std::string layout() { return "_" + std::string(kTstsName); }
  static const std::vector<TrautColumn>& columns();
  bool ctrl_k() const { return ctrl_k_; }
  bool erronly() const { return m_.erronly; }

  // The rows shown, in table order: every row, or only rows in error or changed while
  // erronly is on. Rows marked deleted are shown (and can be taken back by a quantity).
  rt::Result<std::vector<int32_t>> rows() const;
  int32_t current() const { return current_; }
  void set_current(int32_t recno) { current_ = recno; }

  // Ctrl+K: the next row in error or changed after the current one (none: it stays).
  rt::Status next_error();
  // Ctrl+Up / Ctrl+Down.
  rt::Status first();
  rt::Status last();
  // Ctrl+H (DTREFR): erronly inverted, the first row; with all rows shown again after a
  // check that found something, the next row in error or changed.
  rt::Status toggle();
  // CANTV: the quantity typed in a row: err when above the stock (the row marked deleted),
  // otherwise the row taken back; chnged = 1.
  rt::Status cantv(int32_t recno, const rt::Decimal& cant);

 private:
  rt::Result<bool> in_error_or_changed(int32_t recno) const;
  bool checked_something() const;

  rt::Session& s_;
  TstsMemory& m_;
  std::string traut_;
  std::string title_;
  bool ctrl_k_ = false;
  int32_t current_ = 0;
};

// The windows tsts_ opens (ui/flows/traut_programs); each does nothing by default.
class TstsWindows {
 public:
  virtual ~TstsWindows() = default;
  // A modal list of traut's rows, titled: the rows `recnos`, which `condition` selects.
  virtual void list(std::string_view /*title*/, std::string_view /*condition*/,
                    const std::vector<int32_t>& /*recnos*/) {}
  // The check browse, prepared; returns when the user leaves it.
  virtual void browse(TstsBrowse& /*browse*/) {}
  // The fields of wtrana shown again (deterr changed).
  virtual void refresh(const std::string& /*deterr*/) {}
  // Row 10 of wtrana (where other programs show a total).
  virtual void total_line(const std::string& /*text*/) {}
  // The engine's number check with the program as host: the transfer read again under its
  // number and its lines shown.
  virtual void number_check(std::string_view /*host*/) {}
};

struct TstsDeps {
  ChainSource* chain = nullptr;  // the headers' links (local or server)
  TstsWindows* windows = nullptr;
  std::shared_ptr<TstsMemory> memory;  // none: the program's own
  std::string traut = "traut";
};

class TstsProgram : public trans::AutoDocProgram {
 public:
  explicit TstsProgram(TstsDeps deps);
  trans::AutoResult action(std::string_view action, trans::AutoDocContext& ctx) override;

  // DETALIIOK: true when the list may be written; `check` after the browse (no lists, no
  // waiting message).
  rt::Result<bool> detaliiok(trans::AutoDocContext& ctx, bool check);
  // URM: the rows written; what was written and refused.
  rt::Result<RowsWritten> urm(trans::AutoDocContext& ctx);
  // UPDFSD_: the links of a source and the transfer in entry, and the transfer's note.
  rt::Status updfsd(trans::AutoDocContext& ctx, const Link& source);

  TstsMemory& memory() { return *memory_; }

 private:
  rt::Result<Link> first_source(trans::AutoDocContext& ctx);

  TstsDeps d_;
  std::shared_ptr<TstsMemory> memory_;
  TstsWindows none_;
};

}  // namespace flows
