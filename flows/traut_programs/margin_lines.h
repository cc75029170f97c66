// flows::RevaProgram (`reva_`) and flows::RecoProgram (`reco_`): automatic programs that write
// the rows of traut as lines of the document in entry, each at its own management price
// (`prgest`, written as the line's `prun`, input VAT 0) and on its own storage place.
//
// - reva_ writes artnr, tl, lp, cant, tva, prva and lot; its list (the kind's program reva_a,
//   reva_r or reva_p: the letter picks it) lets the user set the sale price directly or
//   through the margin over the management price, the 'p' list also the discount from the
//   list price in lei.
// - reco_ writes artnr, tl, lp, cant, tva and prva (the lot stays as the form holds it) and
//   after each line links the row's source (ft, fd, nd) into the new document's chain: the
//   new document links to itself, the source to it; a source without a header is passed over.
//
// Actions: the engine writes the lines with "urm" (or no word); "detalii" opens the list; every
// other word ("addfsd1", "addfsd2" of the engine's dispatch on a new document among them)
// answers passed and writes nothing, so that each line is written once. Rows marked deleted
// are never written; a line whose stock step the engine refuses is not recorded, is counted
// and said, and the others go on. After writing, the engine's `ok` is set and the line table
// stands on the document's first line; the selected area is the caller's.
//
// Cell checks (2 decimals): ADAOSV prva = prgest * (1 + padaos / 100); PRVAV padaos =
// (prva - prgest) / prgest * 100, 0 when prgest is 0; ADAOSV1 and PRVAV1 also redu =
// (1 - prva / prlistl) * 100, 0 when prlistl is 0.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "flows/dflow.h"
#include "flows/traut_programs/traut_writing.h"
#include "transactions/auto_docs/auto_docs.h"

namespace flows {

inline constexpr std::string_view kRevaName = "reva_";
inline constexpr std::string_view kRecoName = "reco_";

rt::Decimal margin_price(const rt::Decimal& prgest, const rt::Decimal& padaos);  // ADAOSV
rt::Decimal price_margin(const rt::Decimal& prgest, const rt::Decimal& prva);    // PRVAV
rt::Decimal list_discount(const rt::Decimal& prva, const rt::Decimal& prlistl);

// A list over traut: title "apasati ESC pt a continua..", its layout "_" + the full program
// name, its columns.
struct ProgramList {
  std::string title;
  std::string layout;
  std::vector<TrautColumn> columns;
};

// The list of reva_ for the kind's full program name (reva_a, reva_r, reva_p; another letter
// shows the a/r list), and of reco_.
ProgramList reva_list(std::string_view full_name);
ProgramList reco_list(std::string_view full_name);

// A value typed in a cell of the list at row `recno`: stored, then the column's check.
rt::Status list_edit(rt::Session& session, const std::string& traut, const ProgramList& list,
                     int32_t recno, std::string_view field, const rt::Value& value);

// The window of the lists (ui/flows/traut_programs); returns when the user leaves it.
class ProgramListWindows {
 public:
  virtual ~ProgramListWindows() = default;
  virtual void show(const ProgramList& /*list*/) {}
};

struct MarginDeps {
  ChainSource* chain = nullptr;  // reco_'s links (local or server)
  ProgramListWindows* windows = nullptr;
  std::function<std::string()> full_name = {};  // the kind's program (fetr.qry)
  std::string traut = "traut";
  std::string line_alias = "tran";
  std::string line_tag = "ffn";
};

class MarginLinesProgram : public trans::AutoDocProgram {
 public:
  MarginLinesProgram(bool reco, MarginDeps deps) : reco_(reco), d_(std::move(deps)) {}
  trans::AutoResult action(std::string_view action, trans::AutoDocContext& ctx) override;
  rt::Result<RowsWritten> write(trans::AutoDocContext& ctx);

 private:
  bool reco_;
  MarginDeps d_;
};

// tsts_, reva_ and reco_ in the registry, over one session memory of tsts_.
struct TextProgramsDeps {
  ChainSource* chain = nullptr;
  class TstsWindows* tsts_windows = nullptr;
  ProgramListWindows* list_windows = nullptr;
  std::function<std::string()> full_name = {};
};
void add_text_programs(trans::AutoDocRegistry& registry, const TextProgramsDeps& deps);

}  // namespace flows
