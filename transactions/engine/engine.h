// trans::Engine: the transaction engine put together for the document kinds of one entry
// session: the line writer with the document's steps as its hooks, and the removal.
//
// Saving a line runs, in order: the document's steps (a new document's number and header under
// the mark; after the line the totals, the header rewrite and the kind's last number), then
// through `next` the recipe consumption (rer, vr, tr; when a Recipes module is given), on the
// server the preparation state of va/to documents, and locally after a receipt line is saved
// (not changed or deleted) the automatic revaluation of its article's stock to the line's sale
// price (spa1.do, when a Spa1 is given). The settlement of orders and
// receipts is the line writer's stock step: locally the Settlement is the stock's settlement
// step (which also takes a line's settlement back as the line is changed or deleted, undone
// with it); on the server the triggers keep the stock and the engine settles a line itself
// once its row is in (the writer's line_in: settle_on_server with the number the server gave
// a saved line, resettle_on_server for a changed one); a refused settlement takes the row
// back (a saved line deleted, a changed one rewritten as it was) and the line is not written.
//
// Deleting a document (removal().remove()) reverses each line before it is deleted
// (reverse_line): on the server its settlement rows with their cstoc moves (ach_) and a client
// order line's reservation (unreserve; locally the line writer's own
// reversal does this, together with the line), the revaluation the receipt made (spa1.del,
// when a Spa1 is given, kind re), and the recipe consumption (with the consumption the
// `consumption` function reads for the line). A reversal that fails stops the removal with the
// line and the header still there.
#pragma once

#include <functional>
#include <optional>

#include "data/network/network_status.h"
#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "transactions/document/document_state.h"
#include "transactions/document_writer/deletion.h"
#include "transactions/document_writer/document_steps.h"
#include "transactions/document_writer/header_writer.h"
#include "transactions/document_writer/numbering.h"
#include "transactions/document_writer/totals.h"
#include "transactions/engine/preparation_state.h"
#include "transactions/engine/recipe_steps.h"
#include "transactions/engine/settlement.h"
#include "transactions/engine/spa1.h"
#include "transactions/line_writer/line_writer.h"
#include "transactions/line_writer/stock.h"

namespace trans {

struct EngineSettings {
  WriterSettings writer;
  StockSettings stock;
  HeaderSettings header;
  TotalsSettings totals;
  NumberingTables numbering;
  SettlementSettings settlement;
  RemovalSettings removal;
  SettlementPick* pick = nullptr;  // BR_ACH
  Recipes* recipes = nullptr;      // the recipes module (none: no consumption)
  Spa1* spa1 = nullptr;            // the automatic revaluation (none: not used)
  FlowFrames* frames = nullptr;
  // The quick article definition's stock row for an issue of an article without one
  // (qmatnou(0)); false refuses the line. None: the line goes on.
  std::function<bool(State&, int a)> qmatnou = {};
  // The consumption recorded for the saved line `no` whose values the state's line holds
  // (read for its reversal); none: the recipe module is told an empty consumption.
  std::function<Consumption(const State&, int no)> consumption = {};
};

class Engine : private DeletionSteps {
 public:
  Engine(rt::Session& session, lib::Messages& messages, State& state, data::NetworkStatus* status,
         EngineSettings settings);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The SQL back end on (null: local tables), for every part.
  void set_server(ServerLink* server);
  ServerLink* server() const { return server_; }

  LineWriter& lines() { return lines_; }
  DocumentRemoval& removal() { return removal_; }
  Numbering& numbering() { return numbering_; }
  HeaderWriter& headers() { return headers_; }
  Totals& totals() { return totals_; }
  Settlement& settlement() { return settlement_; }
  Stock& stock() { return stock_; }

 private:
  // The steps after the recipe consumption: the preparation state on the server.
  class Tail : public Hooks {
   public:
    explicit Tail(Engine& e) : e_(e) {}
    // Only a save passes before_stock: a line changed or deleted is not revalued.
    rt::Result<bool> before_stock(State&) override {
      saving_ = true;
      return true;
    }
    void line_not_recorded(State&) override { saving_ = false; }
    bool qmatnou(State& s, int a) override {
      return e_.settings_.qmatnou ? e_.settings_.qmatnou(s, a) : true;
    }
    rt::Result<bool> after_line(State& s) override;
    // On the server the settlement stands or falls with the line's row: a saved line settles
    // (settle_on_server), a changed one settles the difference (resettle_on_server).
    rt::Result<bool> line_in(State& s, int no, const Line* old, std::string& refusal) override;

   private:
    Engine& e_;
    bool saving_ = false;
  };
  rt::Result<bool> reverse_line(State& state, int no) override;

  rt::Session& session_;
  State& state_;
  EngineSettings settings_;
  ServerLink* server_ = nullptr;
  Numbering numbering_;
  HeaderWriter headers_;
  Totals totals_;
  Stock stock_;
  Settlement settlement_;
  LineWriter lines_;
  Tail tail_{*this};
  std::optional<RecipeSteps> recipe_steps_;
  std::optional<DocumentSteps> document_steps_;
  std::optional<PreparationState> preparation_;
  DocumentRemoval removal_;
};

}  // namespace trans
