/*
 * Gives the header's code boxes their pick lists and answers those lists from the shared code
 * procedures. Each form names the host module "agst", so the grid's host calls arrive at the
 * functions that register_agst_host puts in the registry. There run copies the document's fields
 * into a CodeVars, lets one procedure work on the copy and writes it back only when the step
 * succeeds. The forms have to be made and bound to the boxes before a box can open one.
 */
#include "ui/transactions/header_frame/document_code_lookups.h"

#include <QWidget>
#include <memory>

#include "data/documents/document_codes.h"
#include "runtime/value/ascii.h"
#include "ui/base/forms/frms.h"
#include "ui/grid/lookups/lookup_box.h"

namespace ui {
namespace {

struct CodeListInfo {
  const char* name;    // the form's name, as kbre and kbrs receive it
  const char* cursor;  // the pick-list cursor the host builds
  const char* title;
  const char* code;  // the code and name columns of the cursor
  const char* denumire;
};

// The sale and purchase forms of a pair share cursor, title and columns and differ only in the
// name, which is what tells the procedures the side. The strings are literals, so the returned
// pointers stay valid.
CodeListInfo info_of(DocumentCodeList l) {
  switch (l) {
    case DocumentCodeList::types_sale:
      return {"Frmgkccv", "codcv_", "Tip document", "codcv", "dencv"};
    case DocumentCodeList::types_purchase:
      return {"Frmgkccr", "codcv_", "Tip document", "codcv", "dencv"};
    case DocumentCodeList::issued_sale:
      return {"frmgkcev", "codem_", "Tip emis", "codem", "denem"};
    case DocumentCodeList::issued_purchase:
      return {"frmgkcer", "codem_", "Tip emis", "codem", "denem"};
  }
  // Reached only by a value outside the enumerators; without it such a value would run off the end
  // of the function.
  return {"", "", "", "", ""};
}

// The procedures' screen: no list window of their own in the document window (the lookup
// forms list), and the repaint they ask for noted to run once the state holds the result.
class AgstScreen : public data::CodeScreen {
 public:
  void list(rt::Session&, std::string_view, std::string_view) override {}
  void refresh() override { refresh_asked = true; }
  // The binding lives in the screen object, which run makes anew for each call, so no binding
  // carries over to the next step.
  void bind(std::string action) override { keys_ = std::move(action); }
  std::string keys() const override { return keys_; }
  std::string window() const override { return {}; }

  bool refresh_asked = false;

 private:
  std::string keys_;
};

// A working copy, so a step that fails halfway cannot leave the document partly changed.
data::CodeVars vars_of(const AgstHostContext& c) {
  const trans::Document& d = c.state.doc;
  data::CodeVars v;
  v.codcv = d.codcv;
  v.dencv = d.dencv;
  v.codem = d.codem;
  v.denem = d.denem;
  v.stvai = static_cast<int>(d.stvai.to_int64());
  v.tvainc = c.tvainc ? 1 : 0;
  v.fetr = d.fetr;
  v.fldo = d.fldo;
  return v;
}

// Only the fields a pick may change go back; tvainc, fetr and fldo are inputs to the procedures.
void write_back(trans::Document& d, const data::CodeVars& v) {
  d.codcv = v.codcv;
  d.dencv = v.dencv;
  d.codem = v.codem;
  d.denem = v.denem;
  d.stvai = rt::Decimal(v.stvai);
}

using CodeStep = rt::Status (*)(data::DocumentCodes&, std::string_view);

// Runs one procedure for the form or box called name. The bool becomes the answer of the host
// call.
bool run(AgstHostContext& c, CodeStep step, std::string_view name) {
  data::CodeVars v = vars_of(c);
  AgstScreen screen;
  data::DocumentCodes d{c.session, c.openers, v, screen};
  const rt::Status s = step(d, name);
  if (!s) {
    if (c.messages) c.messages->warn(s.error().message);
    return false;
  }
  write_back(c.state.doc, v);
  // After write_back, because the repaint reads the document and would otherwise show the old
  // code.
  if (screen.refresh_asked && c.refresh) c.refresh();
  return true;
}

}  // namespace

// The base class needs the form's name before list_ is set, so the initialisers read the parameter
// list, not the member.
DocumentCodeLookup::DocumentCodeLookup(FormEnv env, rt::Session& session,
                                       const grid::HostRegistry& hosts, DocumentCodeList list,
                                       QWidget* parent)
    : FrmgK(std::move(env), session, hosts, info_of(list).name, parent),
      list_(list),
      title_(info_of(list).title) {
  const CodeListInfo i = info_of(list);
  hostproc = std::string(kAgst);
  grsource = i.cursor;
  tba().setText(QString::fromStdString(title_));
  fillarray("", i.code, "Cod", 50);
  fillarray("", i.denumire, "Denumire", 200);
  // Both cursors call this column descr, so it is not part of CodeListInfo.
  fillarray("", "descr", "Descriere", 250);
}

void register_agst_host(grid::HostRegistry& registry, AgstHostContext& context) {
  // The functions keep this pointer, not a copy of the context, so a later change to tvainc or
  // refresh counts from the next call.
  AgstHostContext* c = &context;
  registry.add(kAgst, "kbri", [c](grid::HostCall& call) { return run(*c, data::kbri, call.name); });
  registry.add(kAgst, "kbre", [c](grid::HostCall& call) { return run(*c, data::kbre, call.name); });
  registry.add(kAgst, "kbrs", [c](grid::HostCall& call) { return run(*c, data::kbrs, call.name); });
}

DocumentCodeForms add_document_code_lookups(Frms& set, const FormEnv& env, rt::Session& session,
                                            const grid::HostRegistry& hosts) {
  auto make = [&](DocumentCodeList l) -> grid::FrmgK* {
    // The form set takes ownership; the returned pointers are valid only while it keeps the forms.
    return &set.add(std::make_unique<DocumentCodeLookup>(env, session, hosts, l));
  };
  DocumentCodeForms f;
  f.types_sale = make(DocumentCodeList::types_sale);
  f.types_purchase = make(DocumentCodeList::types_purchase);
  f.issued_sale = make(DocumentCodeList::issued_sale);
  f.issued_purchase = make(DocumentCodeList::issued_purchase);
  return f;
}

// Searches all descendants of root, on pages shown or hidden.
int bind_document_code_lookups(QWidget& root, const DocumentCodeForms& forms) {
  grid::FrmgK* types_purchase = forms.types_purchase ? forms.types_purchase : forms.types_sale;
  grid::FrmgK* issued_purchase = forms.issued_purchase ? forms.issued_purchase : forms.issued_sale;
  int bound = 0;
  for (grid::Tbk* box : root.findChildren<grid::Tbk*>()) {
    const std::string name = box->objectName().toStdString();
    // The issued-code boxes are matched in any letter case ("TbkCodemv" becomes "tbkcodemv"), the
    // document-type boxes by their exact name.
    const std::string lower = rt::ascii_lower(name);
    grid::FrmgK* form = nullptr;
    if (name == "txtCodcv15") form = forms.types_sale;
    if (name == "txtCodcvre") form = types_purchase;
    if (lower == "tbkcodemv") form = forms.issued_sale;
    if (lower == "tbkcodemr") form = issued_purchase;
    // Skips boxes of other names and boxes whose form is null, so neither is counted.
    if (!form) continue;
    box->set_lookup(form);
    ++bound;
  }
  return bound;
}

}  // namespace ui
