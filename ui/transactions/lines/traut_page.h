// ui::TrautPage: the automatic lines page (page 2 of the lines page frame `pgtrand`): the
// grid page `pgfgtaut` over the work table traut with the title box `tba`, the total line of
// the automatic document (`wtrana`) under it, and the buttons "Adauga", "Detalii", "Renunta".
//
// - Every activation builds the grid again over traut: "Denumire" (`denumire`), "PFtva"
//   (`pftva`), "Cantit" (`cantit`); rows of quantity 0 grey, negative ones red, and with
//   `tcant_` the quantity red where `cant` differs from it (lines_grid_rules.h).
// - "Adauga": "Nu exista date.." while traut has no row not marked deleted; otherwise the
//   lines are recorded through the engine's call of the automatic program (the host), the flow
//   note of the chain is added to the document's note (every kind but fc) and the default
//   lines page comes back. Nothing recorded: the page stays, the note unchanged.
// - "Detalii" (also a right click or Ctrl+Enter in the list): the engine's detail call; when
//   the detail window confirmed the lines (`detaliiadd`) they are recorded at once.
// - "Renunta": the document's `notam` and `txt2` cleared, back to the default lines page.
// - trautclose: traut packed and closed, cout emptied and closed, the automatic-issue
//   object's `mkcout` cleared.
// The page binds the entry state and keeps no copy of its values.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "transactions/auto_docs/auto_docs.h"
#include "transactions/document/document_state.h"
#include "ui/grid/page_frame_grid/pgfg.h"

namespace ui {

// What the page reaches of the lines page frame and the engine.
class TrautPageHost {
 public:
  virtual ~TrautPageHost() = default;
  // The engine's call of the automatic program (UACTION); ok false when nothing was recorded.
  virtual trans::AutoResult record() = 0;
  // The engine's detail call (TRAPBV2); answers detaliiadd.
  virtual bool details() = 0;
  // The note of the chain's reached step (nota(xlevel) of the flow page).
  virtual std::string flow_note() = 0;
  // Back to the default lines page (trand = trandd).
  virtual void to_default_page() = 0;
  // dout.mkcout = false.
  virtual void clear_mkcout() {}
};

class TrautPage : public QWidget {
 public:
  TrautPage(rt::Session& session, lib::Messages* messages, trans::State& state, TrautPageHost& host,
            std::string traut = "traut", QWidget* parent = nullptr);
  ~TrautPage() override;

  // The grid page; null before the first activation.
  grid::Pgfg* pgfgtaut() const { return grid_.get(); }
  QLabel& total_line() { return *total_; }
  QPushButton& cmd_adauga() { return *adauga_; }
  QPushButton& cmd_detalii() { return *detalii_; }
  QPushButton& cmd_renunta() { return *renunta_; }

  bool modified = false;
  bool statusbloc = false;
  // The title text `tba`.
  void set_title(const std::string& text);
  std::string title() const { return title_; }
  // The wtrana total line (trans::wtrana_total / wtrana_cleartotal).
  void set_total(const std::string& line);

  void activate();
  bool adauga();
  void detalii();
  void renunta();
  void trautclose();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  rt::Session& session_;
  lib::Messages* messages_;
  trans::State& state_;
  TrautPageHost& host_;
  std::string traut_;
  std::string title_;
  void drop_grid();
  std::unique_ptr<grid::Pgfg> grid_;
  QObject* grid_view_ = nullptr;  // the grid's table and its viewport, while filtered
  QObject* grid_viewport_ = nullptr;
  QVBoxLayout* layout_ = nullptr;
  QLabel* total_ = nullptr;
  QPushButton* adauga_ = nullptr;
  QPushButton* detalii_ = nullptr;
  QPushButton* renunta_ = nullptr;
};

}  // namespace ui
