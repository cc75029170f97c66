// The line's price chain: margin, prices with and without VAT, the line discount from the
// client's and the group's rows, the minimum-margin check and the article's sale price after a
// receipt.
//
// One meaning of the margin everywhere: `adaos` is the margin on cost, in percent,
//   100 x (price without VAT after the line discount - cost without VAT) / cost,
// 0 when the cost is 0. adaosv is its inverse (the price without VAT that gives the margin
// after the discount), so adaos(adaosv(m)) is m to the cent of a percent. Margins keep 2
// decimals and prices 4 (the width of the price fields), each rounded half away from zero.
//
// prvcheck and actfma ask through the operation-password check and the message interface
// they are given; they keep no state of their own. actfma changes an article row only under
// its record lock, from the row read again under that lock.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/decimal.h"
#include "transactions/document/document_state.h"

namespace trans {

struct ServerLink;

// adaos: the margin on cost of price `pftva` with the line discount `redu` (percent) over the
// cost `prun`.
rt::Decimal adaos(const rt::Decimal& pftva, const rt::Decimal& redu, const rt::Decimal& prun);
// The line's margin from its own fields, stored in it and shown on the status line.
rt::Decimal adaos(Line& line, lib::Messages* messages = nullptr);

// adaosv: the line's price without VAT from its cost, margin and discount, then its price with
// VAT (pctva). A discount of 100% or more leaves the price unchanged (no price gives a margin
// then) and answers false.
bool adaosv(Line& line);

// pctva(-1): the price with VAT from the price without VAT; for goods of the place type "fc"
// the VAT is taken on the margin only (price + (price - cost) x rate).
void pctva(Line& line);

// radaos (variant "a"): margin of the management price `prun` over the entry price `prin`
// (0 when the entry price is 0); the price without VAT becomes the management price and the
// price with VAT follows.
void radaos(Line& line);

// The discount rows pred reads.
class DiscountRows {
 public:
  virtual ~DiscountRows() = default;
  // The group's `pred` in grdic (nullopt: no such group).
  virtual rt::Result<std::optional<rt::Decimal>> group_pred(const rt::Decimal& grup) = 0;
  // The client's row of the group in pred (nullopt: none).
  virtual rt::Result<std::optional<rt::Decimal>> client_pred(const rt::Decimal& codi,
                                                             const rt::Decimal& grup) = 0;
};

// The discount rows of local tables: grdic under its tag "cod", pred under its tag "cg"
// (STR(codi,5)+STR(grup,3)). A table not open reads as having no row.
class LocalDiscountRows : public DiscountRows {
 public:
  explicit LocalDiscountRows(rt::Session& session, std::string grdic_alias = "grdic",
                             std::string pred_alias = "pred")
      : session_(session), grdic_(std::move(grdic_alias)), pred_(std::move(pred_alias)) {}
  rt::Result<std::optional<rt::Decimal>> group_pred(const rt::Decimal& grup) override;
  rt::Result<std::optional<rt::Decimal>> client_pred(const rt::Decimal& codi,
                                                     const rt::Decimal& grup) override;

 private:
  rt::Result<std::optional<rt::Decimal>> seek(const std::string& alias, const char* tag,
                                              const rt::Value& key);
  rt::Session& session_;
  std::string grdic_, pred_;
};

// What pred needs of the document: the client's discount type ("" none, "N" the group's, "S"
// the client's row), the client, its discount `disc` and whether it is included (`dsc_i`).
struct DiscountContext {
  std::string tred;
  rt::Decimal ccod;
  rt::Decimal disc;
  bool dsc_i = false;
};

// pred: the line discount percentage of article group `grup`.
rt::Result<rt::Decimal> pred(DiscountRows& rows, const DiscountContext& c, const rt::Decimal& grup);

// The settings prvcheck reads.
struct MarginCheck {
  bool prvfix = false;   // fixed sale prices: no check
  bool rad_rad = false;  // minimum margins apply
  rt::Decimal ada_grup;  // the group's minimum for client price group 0
  rt::Decimal ada_gr1;   // the group's minimum for the other price groups
  std::string gpret;     // the client's price group
};

// The operation-password check: (operation, reason, detail) -> granted.
using PasswordCheck =
    std::function<bool(std::string_view op, std::string_view m1, std::string_view m2)>;

// prvcheck: true when the line may be saved. A margin below the group's minimum asks the
// operation "TRPB1V/1" with "Adaos prea mic" and the margin; refused: "Adaos prea mic, nu
// s-a inregistrat pozitia!" and false.
bool prvcheck(const Line& line, const MarginCheck& c, const PasswordCheck& passw_a,
              lib::Messages& messages);

// The settings actfma reads.
struct ArticlePriceSettings {
  std::string pvar;           // the firm's price variant
  bool pv_pi = false;         // variant "i": the sale price from purchase price and margin
  bool prvre = false;         // receipts write the sale price into the article
  bool ask_lowering = false;  // a lower sale price is asked first
  rt::Decimal group_margin;   // the article group's margin (pv_pi)
  std::string article_alias = "fmdc";
  std::string article_tag = "artnr";
  // The SQL back end: the article's row there takes the price too (the alias is only the
  // window's copy of the server's rows). Null: the local tables.
  ServerLink* server = nullptr;
};

// actfma: after a receipt line (kinds re, rp), the article's sale price as the settings say.
// True when the article was updated or nothing was to be done (other kinds too); false when the
// article is missing ("Nu s-a actualizat nomenclatorul, cod " + number + " nedefinit!"). A
// lowering refused by the user keeps the old price with "Nu s-a modificat pretul in
// nomenclator." (true: the line stands). On the SQL back end the server's article row takes
// the new price too, with bound values. Errors (a lock not had, the server's refusal) are values.
rt::Result<bool> actfma(rt::Session& session, lib::Messages& messages, const State& state,
                        const ArticlePriceSettings& s);

// ptstocv: the client order's "Pt stoc" box. Ticked: td "s ", the client fields blank, bene
// "PENTRU STOC"; cleared: td blank and the client's fields read back through `reread`.
void ptstocv(Document& doc, bool ticked, const std::function<void(Document&)>& reread);

inline constexpr std::string_view kAdaosPreaMic = "Adaos prea mic";
inline constexpr std::string_view kAdaosPreaMicRefuz =
    "Adaos prea mic, nu s-a inregistrat pozitia!";
inline constexpr std::string_view kPretNemodificat = "Nu s-a modificat pretul in nomenclator.";
inline constexpr std::string_view kPentruStoc = "PENTRU STOC";

}  // namespace trans
