// stockui::NameCardsWindow: the dialog `dtlpgrde` of the stock cards per article name over a
// started stock::NameCards: the title line, "Gestiune:" (txtLopa, box "tot" chkTotl),
// "Perioada:" (txtDat1 - txtDat2), "Grupa:" (txtGrupa, chkTotg), "Produs:" (txtDema, chkTotd),
// the buttons "OK" (the default) and "Renunta".
//
// The place and group boxes open their pop-up lists (lpksoabl: each place as its name and its
// code; grksoabl: each group likewise) on a right click, Ctrl+Enter or a text changed on
// leaving; a choice there, or a changed place or group "tot", marks the rows to collect again.
// The name box is bound as the field code "de": Ctrl+Enter or a changed text opens the card
// browse "FiseMagazie-vizualizare" over totden standing on the typed name, with the type-ahead
// search of the name (name_card_browse.h) starting from it, and the name of the row it is
// left on is taken. "OK" collects what is marked, writes totden and opens the
// listing dialog over it with the printed rows; the dialog stays open. "Renunta" closes it.
#pragma once

#include <QDialog>
#include <string>

#include "data/entry_keys/field_bindings.h"
#include "output/listing.h"
#include "stockreports/name_cards/name_cards.h"
#include "ui/grid/windows/browse_window.h"

class QCheckBox;
class QLineEdit;

namespace stockui {

struct NameCardsWindowDeps {
  ui::FormEnv env;
  lib::Messages* messages = nullptr;
  rt::Session* session = nullptr;
  const grid::HostRegistry* hosts = nullptr;
  std::string rpath;
  output::ReportRun report;
  std::string user_type;  // usertype: "tranonly" cannot leave the type-ahead of the browse
};

class NameCardsWindow : public QDialog {
 public:
  NameCardsWindow(stock::NameCards& cards, NameCardsWindowDeps deps, QWidget* parent = nullptr);

  // PBV: 1 OK, 2 Renunta.
  void pbv(int button);

 protected:
  void reject() override { pbv(2); }
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void refresh();
  bool take_dates();
  void pick_place();
  void pick_group();
  // KSOABL: the card browse; false when it could not be shown.
  bool card_browse();
  // Collects again when marked and writes totden; false (told) on a failed read.
  bool ready_rows();

  stock::NameCards& c_;
  NameCardsWindowDeps deps_;
  QLineEdit *dat1_, *dat2_, *lopa_, *grupa_, *dema_;
  QCheckBox *totl_, *totg_, *totd_;
  std::string on_entry_;
  data::FieldContext de_;
  bool in_browse_ = false;  // the card browse is open
};

}  // namespace stockui
