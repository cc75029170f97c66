// printing::todrafts: the print dialog's "Ciorna": the header of the document in entry copied
// into the server's drafts table `fddf`, once.
//
// - SQL back end only (without it nothing is done and the answer is false).
// - `fddf` is made when the server has none: the columns of the headers `fisdoc`, then
//   `trlink` (boolean) and `id` (auto-increment primary key), with the one index `ffn` on
//   (`fetr`, `fldo`, `nrdo`); when that fails "Nu se poate initializa tabela FDDF pe server!"
//   is shown with the server's reason, and the answer is false.
// - The test and the copy are one statement (the header's row inserted with `trlink` 1 only
//   when `fddf` has no row of its key, forms compared case-sensitively), so two stations never
//   both copy it; then "OK", or "Documentul deja exista.." when it was there already.
// Values travel bound; the names of the columns are backquoted.
#pragma once

#include "printing/dialogs/document_print.h"
#include "printing/document_changes/doc_env.h"
#include "runtime/base/error.h"

namespace printing {

// Whether the header was copied.
rt::Result<bool> todrafts(DocEnv& env);

// "Ciorna" of the receipts' print dialog: todrafts for the document the dialog prints, in the
// tables of `env`; a failure is shown and answers false.
class ServerDrafts : public Drafts {
 public:
  explicit ServerDrafts(const DocEnv& env) : env_(env) {}
  bool todrafts(trans::State& state) override;

 private:
  DocEnv env_;
};

}  // namespace printing
