// The document-type and issued-code lookups of the document window's header, and the host
// module "agst" (the shared procedures) that answers them.
//
// - DocumentCodeLookup: the lookup grid forms `Frmgkccv` (sale) and `Frmgkccr` (purchase),
//   "Tip document" over the cursor `codcv_`, and `frmgkcev` (sale) and `frmgkcer` (purchase),
//   "Tip emis" over the cursor `codem_`; columns code, name and description. The host's kbri
//   builds the cursor before the form shows, so the forms only list. Their names are passed to
//   kbre and kbrs as written here: the document-type names compare with their letter case.
// - register_agst_host: kbri, kbre and kbrs of module "agst" run the shared procedures of
//   data/documents/document_codes.h over the document's variables. codcv, dencv, codem, denem and stvai
//   are read from the document state before each call and written back after it; tvainc comes
//   from the firm's settings, fetr and fldo from the document. A repaint the procedures ask
//   for (kbrs) runs the context's `refresh` after the write-back, so the window shows the
//   taken code. A step that fails shows its message, leaves the state as it was and answers
//   false; a name the procedures do not know is ignored (true).
// - bind_document_code_lookups: gives the header's code boxes, found by object name below
//   `root`, their forms; the frame's owner calls it after making the frame.
// The context outlives the registry's use of it; everything runs on the windows' thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "data/table_opening/table_openers.h"
#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "transactions/document/document_state.h"
#include "ui/grid/grid_widget/host_registry.h"
#include "ui/grid/lookups/lookup_form.h"

class QWidget;

namespace ui {

class Frms;

inline constexpr std::string_view kAgst = "agst";

enum class DocumentCodeList { types_sale, types_purchase, issued_sale, issued_purchase };

class DocumentCodeLookup : public grid::FrmgK {
 public:
  DocumentCodeLookup(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                     DocumentCodeList list, QWidget* parent = nullptr);

  DocumentCodeList list() const { return list_; }
  const std::string& title() const { return title_; }

 private:
  DocumentCodeList list_;
  std::string title_;
};

struct AgstHostContext {
  rt::Session& session;
  data::TableOpeners& openers;  // the code tables of the program root
  trans::State& state;
  bool tvainc = false;                 // the firm applies VAT on collection
  std::function<void()> refresh = {};  // repaints the document window
  lib::Messages* messages = nullptr;
};

void register_agst_host(grid::HostRegistry& registry, AgstHostContext& context);

// The four forms of the header's code boxes; a purchase form left null falls back to the
// sale form of the same list.
struct DocumentCodeForms {
  grid::FrmgK* types_sale = nullptr;
  grid::FrmgK* types_purchase = nullptr;
  grid::FrmgK* issued_sale = nullptr;
  grid::FrmgK* issued_purchase = nullptr;
};

// Makes the four forms as members of the window's form set.
DocumentCodeForms add_document_code_lookups(Frms& set, const FormEnv& env, rt::Session& session,
                                            const grid::HostRegistry& hosts);

// The boxes "txtCodcv15", "txtCodcvre", "TbkCodemv", "TbkCodemr" below `root` take their
// forms; the number of boxes bound.
int bind_document_code_lookups(QWidget& root, const DocumentCodeForms& forms);

}  // namespace ui
