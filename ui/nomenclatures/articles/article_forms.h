// The windows of the quick article definition (nom::ArticleService): the article forms
// `qmatfm` (several articles one after another) and `qmatfm1` (article codes in use, with
// "Stergere" and "Documente"), and the stock-place form `qmatst` ("IESIRE FARA INTRARE").
//
// ui::ArticleWindows is the service's nom::ArticleForms: each call builds the form set, runs it
// modally and gives the last key (27 for Esc). The fields are bound to the service's article
// record, `den` to the group name the service keeps and `lopa`, `prun` to the document line.
// - First activation: rdwh(1) and qmfmstp for the article forms, rdwh(0) and qmststp for the
//   stock-place form; the box of `cutie` is captioned with the unit's first 6 characters and
//   "/cutie" after every lookup and save.
// - The lookups Frmgkqgr (groups), Frmgkqum (units), Frmgkqlp / Frmgkqslp (storage places)
//   reach the service's hooks through the host module "qmatnou" (kbri, kbre, kbrs); the three
//   currency boxes position `valuta` on the typed currency and take its `vta` themselves.
//   While a place lookup is open the relation of the lines `tran` to `lopa` is removed; it is
//   set again when the lookup closes and when the form set goes.
// - VAT: a rate that is not one of the firm's three rates or 0 keeps the focus and shows
//   "Valori admise: ...". "LocPas:" recomputes the place on a click or the space bar only.
// - qmatfm: leaving the name fills an empty alternative name, leaving the characteristics
//   follows it (demav, caractv). qmatfm1: the label "Den.alternat:" takes the name on a double
//   click and empties it on a right click; the article code is checked on leaving
//   (codart_check); "Stergere" and "Documente" are enabled only on the server in update mode,
//   "Stergere" only for levels 1 and 2.
// - qmatfm1 with the bar-code table on: the box "CodBar:" opens the article's code list
//   (BarCodeWindow) on a right click, Ctrl+Enter or a changed value, only in update mode; left
//   with no code listed it checks the code (and in update mode writes it at once), a refused
//   code putting back the value it had; its text is grey with no code, blue with several. A
//   right click on its label offers the compaction of the table.
// - qmatst: Alt+I saves, Alt+R gives up; the caller's keys are not seen while it is open.
//
// Object names for tests: the controls' own names (txtDema22, txtCath23, txtTva24, txtDen25,
// txtUnma26, chkLpprob27, txtLopa28, lblDema1, txtDema129, txtCutie36, lblCutie, txtVvta40,
// ctbCodart, ctbkCodbar, lblCodbar, Tbartnr, cmgMnpb20, CmgSter, CmgDocs; qmatst: txtLopa4,
// txtPrun5, cmgIr6); the forms "qmatfm", "qmatfm1", "qmatst".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "nomenclatures/articles/article_form_rules.h"
#include "nomenclatures/articles/article_service.h"
#include "ui/base/forms/frm.h"
#include "ui/grid/grid_widget/host_registry.h"

namespace ui {

struct ArticleWindowsEnv {
  rt::Session& session;
  lib::Messages& messages;
  FormEnv form;  // its context is replaced by the article record's
  int ulevel = 0;
  bool issqs = false;
  nom::VatRates3 rates = {};
  const bool* tran_esimplu = nullptr;  // the engine's simple-screen flag, shown disabled
  // nm_ster for the article `artnr` (justbrow: "Documente"); none: both buttons do nothing.
  std::function<bool(long long artnr, bool justbrow, std::string_view hali)> nm_ster = {};
  QWidget* parent = nullptr;
};

class ArticleFormSet;

class ArticleWindows : public nom::ArticleForms {
 public:
  explicit ArticleWindows(ArticleWindowsEnv env);
  ~ArticleWindows() override;

  int article_form(nom::ArticleService& service, bool codes) override;
  int stock_form(nom::ArticleService& service) override;
  void refresh() override;

  // The form set open now (none between openings), for tests.
  ArticleFormSet* open_set() const { return open_; }
  // Runs once each time a form set has been shown, with its first window (tests script the
  // window there).
  std::function<void(Frm&)> on_shown;

 private:
  int run(ArticleFormSet& set);
  ArticleWindowsEnv env_;
  ArticleFormSet* open_ = nullptr;
};

}  // namespace ui
