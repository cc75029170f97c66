// ui_tr::TextKindSelection: the selection step of the kinds whose row names a text-style
// automatic program (`qry` of the kind's row in fetr): when a new document of such a kind
// starts, the work table traut of the session folder is made empty, the program's query is
// looked up in the catalogue of querys/traut/ under the program root (trans::slaction, with its
// configuration messages) and run through the companion query program (flows::ImportSource,
// waited for in its waiting window); its result becomes traut, which the automatic lines page
// then shows.
//
// kind_program: the kind row's `qry` for a kind and form, trimmed and in lower case; empty
// when the row names none or there is no such row. The kinds table keeps its row and order.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "output/autoitx.h"
#include "runtime/session/session.h"
#include "shell/settings/companion_settings.h"
#include "transactions/auto_docs/auto_docs.h"

class QWidget;

namespace output {
class ProgramWait;
}

namespace ui_tr {

std::string kind_program(rt::Session& session, std::string_view fetr, std::string_view fldo,
                         const std::string& kinds = "fetr");

struct TextKindArgs {
  rt::Session& session;
  lib::Messages& messages;
  shell::Bv& bv;              // the companion program's settings
  std::string user = {};      // the logged-in user, handed to the companion program
  std::string program_root;   // with a trailing separator
  QWidget* parent = nullptr;  // the waiting window's
};

class TextKindSelection {
 public:
  explicit TextKindSelection(TextKindArgs args);
  ~TextKindSelection();
  TextKindSelection(const TextKindSelection&) = delete;
  TextKindSelection& operator=(const TextKindSelection&) = delete;

  // The step for `program` (the kind's full program name): the rows of traut not marked
  // deleted, or -1 when it stopped (the reason shown).
  int run(const std::string& program, trans::AutoDocRegistry& programs,
          trans::AutoDocContext& context, bool document_has_lines);

 private:
  TextKindArgs a_;
  output::Autoitx autoitx_;
  std::unique_ptr<output::ProgramWait> wait_;
};

}  // namespace ui_tr
