// trans::Stock: the local stock moves of the line being entered, over the stock table's rows
// keyed by the stock key (data::stock_key).
//
// Promises:
// - A row changes only under its record lock, from the value it has on disk under that lock,
//   so two stations moving one row never lose a move.
// - A missing row is made under the table's append lock after the key is sought again under
//   that lock: two stations making the row of one new key at once make one row.
// - in/out (piece of the engine's contract): the article is checked in the nomenclature first
//   ("Cod " + number + " nedefinit!" and false); with `a` = -1 a missing row is refused with
//   "Articol inexistent in stoc."; otherwise it is made (mknew) with the quantity moved. An
//   issue that leaves a row below 0 follows the firm's negative-stock level outside a
//   correction: 1 allows, 2 warns "Stocul va fi negativ", 3 refuses with that text unless the
//   line meets the exception condition.
// - A receipt's row is stamped: dtre := the document's date for re, rp, rer, tr, vr, ti; ultf :=
//   the supplier surs for re and rp, except in a variant whose second letter is "s".
// - Every move done is written into the journal given, so that a caller whose next step fails
//   takes it back (undo()), with no check and making a row when needed.
// - A refusal (false) writes nothing. Errors (a lock not had, a damaged table) are values,
//   and a failing second step of a transfer takes its first back before returning.
// The selected work area and the orders of the tables are kept.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/conditions/condition.h"
#include "data/documents/keys.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "transactions/document/document_state.h"
#include "transactions/line_writer/line_intent.h"

namespace trans {

struct StockSettings {
  data::StockKeyLayout layout;
  int stnegw = 1;                           // 1 allows, 2 warns, 3 refuses an issue beyond stock
  std::optional<data::Condition> stnegexc;  // the lines that level 3 lets through
  std::string pvar;                         // program variant
  std::string stock_tag = "alp";            // the stock key's tag (the key macro nk)
  std::string article_tag = "artnr";
  std::string stock_alias = "stoc";
  std::string article_alias = "fmdc";
};

// One move done: `delta` added to the row of `ks` in `sa`.
struct StockMove {
  std::string sa;
  std::string ks;
  rt::Decimal delta;
  bool operator==(const StockMove&) const = default;
};
using StockJournal = std::vector<StockMove>;

// The step of order settlement and stock reservation that runs with the stock move of orders
// and receipts (filled by the order flows; true by default).
class SettlementStep {
 public:
  virtual ~SettlementStep() = default;
  virtual rt::Result<bool> run(State&) { return true; }
  // The line the step ran for was written as line `no` (what needs the number is written now).
  virtual rt::Status recorded(State&, int /*no*/) { return rt::Status::ok(); }
  // The line the step ran for was not written: what the step did is taken back.
  virtual void abandon(State&) {}
  // A saved line `old` is about to be changed or deleted: its settlement is taken back first
  // (false refuses the change); unwound() puts it back when the change does not happen.
  virtual rt::Result<bool> unsettle(State&, const Line& /*old*/) { return true; }
  virtual void unwound(State&) {}
};

class Stock {
 public:
  Stock(rt::Session& session, lib::Messages& messages, State& state, StockSettings settings);

  StockSettings& settings() { return settings_; }
  void set_settlement(SettlementStep* step) { settlement_ = step ? step : &default_settlement_; }
  // The settlement step alone, for orders and receipts (what the SQL back end runs of the
  // stock step).
  rt::Result<bool> settle();
  SettlementStep& settlement() { return *settlement_; }
  // The line writer's mark: every row's move is noted in it and runs under its guard (null:
  // no mark, as for the stock moves of tools outside the engine).
  void set_intent(LineIntent* intent) { intent_ = intent; }

  // in / out: `a` x `ca` added to (taken from) the row of `ks`.
  rt::Result<bool> in(std::string_view ks, const rt::Decimal& ca, int a = 1,
                      std::string_view sa = {}, std::string_view fa = {},
                      StockJournal* journal = nullptr);
  rt::Result<bool> out(std::string_view ks, const rt::Decimal& ca, int a = 1,
                       std::string_view sa = {}, std::string_view fa = {},
                       StockJournal* journal = nullptr);
  // mknew: a row of `ks` with the quantity `ca` appended to `sa`, stamped.
  rt::Status mknew(std::string_view sa, std::string_view ks, const rt::Decimal& ca);

  // actstoc: the stock move of the current line by the movement table (see the engine's
  // contract in line_writer.h); `sign` -1 takes the line's move back.
  rt::Result<bool> actstoc(StockJournal* journal = nullptr, int sign = 1);
  // `delta` added to the row of `ks` in the stock table, the row made when missing: no
  // article or negative-stock check (a line's own move taken back).
  rt::Status adjust(std::string_view ks, const rt::Decimal& delta, StockJournal* journal);
  // The moves of `journal` taken back, last first.
  rt::Status undo(const StockJournal& journal);

  // The stock key of the current line, at place `lp` of type `tl` and sale price `prvp`.
  rt::Result<std::string> line_key() const;
  rt::Result<std::string> key_at(const std::string& tl, const rt::Decimal& lp,
                                 const rt::Decimal& prvp) const;

  // Whether the row of `ks` exists in `sa`.
  rt::Result<bool> has_row(std::string_view ks, std::string_view sa = {});

 private:
  enum class Missing { Create, Refuse };
  rt::Result<bool> move(std::string_view sa, std::string_view ks, const rt::Decimal& delta,
                        Missing missing, bool check_negative, bool stamp, StockJournal* journal);
  rt::Result<bool> article_known(std::string_view fa, std::string_view ks);
  rt::Result<bool> negative_allowed();
  rt::Status append_row(rt::WorkArea& w, std::string_view ks, const rt::Decimal& ca, bool stamp);
  rt::NameValues stamps() const;

  rt::Session& session_;
  lib::Messages& messages_;
  State& state_;
  StockSettings settings_;
  SettlementStep default_settlement_;
  SettlementStep* settlement_ = &default_settlement_;
  LineIntent* intent_ = nullptr;
};

// Texts of the stock moves.
inline constexpr std::string_view kStocNegativ = "Stocul va fi negativ";
inline constexpr std::string_view kArticolInexistent = "Articol inexistent in stoc.";

}  // namespace trans
