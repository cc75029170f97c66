// ui_tr::Comtranz: the document-entry form set (`comtranz_scx`) and its first form. Form1
// holds the kind, form, number and date boxes (checked through the numbering's detrv, dotrv,
// nrdov and the date rule datav), the header page frame's place `pgftr1` (the header pages
// plug into it), the total boxes, the lines page frame `pgtrand1` and the places of the flow
// frame `pgdflow1` and the docked issue window `cdet`.
//
// load(kind) makes the kind's object (the form's rules say the failure) and reads the key
// table once into `ainkeys`; frmgtr_assign() lays the line pages out for the kind and shows
// its page; ReadShow() shows the totals the state holds and the "pw" button while the
// override log holds an override; closing the window writes the log back; Esc with a line
// typed and not added asks first (EntryForm::may_close); kor_assign/fldo_assign
// set the state and run the header side's hooks; mkshgw names the header page's field group. The
// window binds and forwards; every rule is in trans::EntryForm.
#pragma once

#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "transactions/form/entry_form.h"
#include "transactions/form/form_set_data.h"
#include "transactions/header/header_fields.h"
#include "ui/base/forms/frm.h"
#include "ui/base/forms/frms.h"
#include "ui/base/forms/tb.h"
#include "ui/transactions/data_contexts/state_context.h"
#include "ui/transactions/entry_window/line_page.h"

namespace ui_tr {

// The document window's caption: it is what the toolbar button that opens it says.
inline constexpr std::string_view kComtranzCaption = "Tranzactii";
// The captions of the document's totals: without VAT, the VAT, the invoice value.
struct TotalBox {
  const char* source;
  const char* caption;
};
inline constexpr TotalBox kTotalBoxes[] = {
    {"vtftva", "Fara TVA:"}, {"vttva", "+TVA:"}, {"v_fac", "Total:"}};

// What the form set needs besides the form's rules.
struct ComtranzParts {
  // The date rules of datav (none: every date is taken).
  std::function<trans::DateRules()> date_rules = {};
  // The program root holding the key table, and the session-wide rows it fills once.
  std::string program_root;
  std::vector<trans::InkeyRow>* ainkeys = nullptr;
  trans::FlowFrames* frames = nullptr;  // passed to detrv and dotrv
  // The header side: the active header page activated again (kor_assign); the header
  // frame's `nrbonuri` (fldo_assign).
  std::function<void()> header_activate = {};
  std::function<void(bool)> set_nrbonuri = {};
  // What the window's refresh (ReadShow) writes into the header.
  std::function<void()> read_show = {};
  // The lines grid of the kind made (makefrmgtr) with its name, after a kind change.
  std::function<void(const std::string& frmgtr)> makefrmgtr = {};
  // The flow frame's setenabled on every change of document.
  std::function<void()> setenabled = {};
  // The data environment switch: the members and how their plan is applied.
  std::function<std::vector<trans::SetdatasMember>()> setdatas_members = {};
  std::function<void(const trans::SetdatasPlan&)> apply_setdatas = {};
  // A form taken and its document started (dotrv, or detrv on the kind's form): the automatic
  // kinds' selection step.
  std::function<void()> form_taken = {};
};

class ComtranzForm : public ui::Frm {
 public:
  ComtranzForm(ui::FormEnv env, trans::EntryForm& form);

  ui::Tb& detr() { return *detr_; }  // kind
  ui::Tb& dotr() { return *dotr_; }  // form
  ui::Tb& nrdo() { return *nrdo_; }  // number
  ui::Tb& data() { return *data_; }  // date
  ui::Tb& total(std::string_view name);
  QFrame& pgftr1() { return *pgftr1_; }
  QFrame& pgdflow1() { return *pgdflow1_; }
  // Shown while the document's override log holds an override.
  QPushButton& pw() { return *pw_; }
  Pgtrand& pgtrand1() { return *pgtrand1_; }

 protected:
  // The line pages and the lines grid are laid out anew for each kind, after the window was
  // shown: the window then grows (to the height its boxes ask, within the screen) so that
  // every box shows.
  bool event(QEvent* e) override;

 private:
  void grow_to_contents();
  ui::Tb* labelled(QWidget* parent, const char* caption, const char* source);
  ui::Tb *detr_, *dotr_, *nrdo_, *data_;
  std::vector<std::pair<std::string, ui::Tb*>> totals_;
  QFrame* pgftr1_;
  QFrame* pgdflow1_;
  QPushButton* pw_;
  Pgtrand* pgtrand1_;
};

// Holds the state's context so that it exists before the form set is built over it.
class ComtranzContext {
 protected:
  ComtranzContext(trans::State& state, ui::DataContext* outer);
  rt::Settings own_settings_;
  std::unique_ptr<StateContext> context_;
};

class Comtranz : private ComtranzContext, public ui::Frms {
 public:
  // `env.context` is replaced by the state's context over it.
  Comtranz(ui::FormEnv env, trans::EntryForm& form, ComtranzParts parts);
  // Leaving the window leaves the document: its override log goes back into its header.
  ~Comtranz() override;

  ComtranzForm& form1() { return *form1_; }
  trans::EntryForm& rules() { return form_; }

  bool load(const std::string& kind);
  // The kind box's check: the kind started (detrv) and laid out.
  bool detrv();
  bool dotrv();
  bool nrdov();
  bool datav();
  void frmgtr_assign();
  // trand: the line page shown (2: the automatic lines; the flow page's "Manual" button then
  // off); first: the new-document mark, the flow frame's enabled states following it.
  void set_trand(int page);
  void set_first(bool first);
  void ReadShow();
  void kor_assign(bool kor);
  void fldo_assign(const std::string& fldo);
  void setdatas(int target);
  int cdsid() const { return cdsid_; }
  // The name of the lines grid form of the kind (frmgtr + kind).
  const std::string& frmgtr() const { return frmgtr_; }
  // The docked issue window of the automatic issue (added and removed by it).
  QPointer<QWidget> cdet;
  // Shown while the override log holds an override.
  bool pw_visible() const { return form_.pw_visible(); }

  void refresh_display() override { ReadShow(); }

 private:
  void after_document();
  void remember_start();
  // The document left for another kind or form: a header written ahead of a first line that
  // never came goes again.
  void drop_unlined_headers();
  trans::EntryForm& form_;
  ComtranzParts parts_;
  ComtranzForm* form1_ = nullptr;
  std::string frmgtr_;
  int cdsid_ = 1;
  rt::Date previous_date_;
  // The kind, form and number the boxes last started; leaving a box unchanged starts nothing.
  bool started_ = false;
  std::string started_kind_, started_form_;
  rt::Decimal started_number_;
};

// mkshgw: the field group of a header page: "wtr" + the page's caption.
std::string mkshgw(std::string_view caption);

}  // namespace ui_tr
