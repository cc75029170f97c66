// nom::cli_ster: the documents of one client or supplier, and the deletion of the partner.
//
// What it promises:
// - The counted documents: of a client the headers whose destination is the client and whose
//   kind is va, or to with td "c"; of a supplier those whose source is the supplier and whose
//   kind is re, or ti with td "f". One row each in the cursor `sqlresult`, by date, form
//   descending and number, with the value of its lines rounded to 2 decimals (a client's
//   `vctva`: prva * (1 - disc / 100) * (1 + tva / 100) * cant with the header's discount; a
//   supplier's `vftva`: prun * cant). The partner's code is a bound parameter. The same
//   statement runs on the local engine over the firm's tables.
// - cli_ster(kind, ccod, justbrow, name) on the server: without documents (passive) a list
//   call says "Nu exista documente pt acest client." until a key and answers false; a deletion
//   asks "Stergeti clientul pasiv <name> ?". With documents (active) the list is shown; a list
//   call answers true; a deletion goes on only when the list was closed with "Ok", the user
//   says yes to "Stergeti clientul activ <name> ?" and the operation password of
//   `stergere_client_activ` is given (captioned "Stergere client activ", or "... furnizor
//   ..."), in that order, each refusal stopping the rest. Then, in one server transaction, the
//   partner's row goes with its contacts, visits, per-group discounts (clients) and product
//   codes, so that a later partner given the same code inherits none of them. A dealer client
//   whose storage place still holds stock other than 0 is not deleted ("Operatia nu s-a
//   efectuat"): the server would drop the place's key and leave that stock without a place.
//   The answer is true when the partner's row was deleted. The wait pointer is shown while the
//   documents are counted, and put back before anything is said or shown.
// - On local tables nothing is listed or deleted, and the answer is false.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "data/passwords/operation_passwords.h"
#include "data/sql/commands/sqcmd.h"
#include "lib/messages/messages.h"

namespace nom {

enum class PartnerKind { Client, Supplier };

// "client" or "furnizor", as the messages name the partner.
std::string_view partner_word(PartnerKind kind);

// The document list: the list window over `sqlresult`, headed by `heading`; true when it was
// closed with "Ok".
class PartnerDocumentsView {
 public:
  virtual ~PartnerDocumentsView() = default;
  virtual bool show(std::string_view alias, std::string_view heading, PartnerKind kind) = 0;
};

struct PartnerDeletionEnv {
  sql::SqcmdEnv& sql;
  lib::Messages& messages;
  data::OperationPasswords& passwords;
  PartnerDocumentsView& view;
  bool on_server = true;
  bool datacreat = true;  // the firm's headers keep their creation and change dates
  // The wait pointer of the calling window: on (true) while the documents are counted, then
  // off (false); none without it.
  std::function<void(bool on)> wait_pointer;
};

// The counted documents of the partner into `sqlresult`: their number, -1 when the statement
// failed (the failure was shown). `datacreat`: the list has the headers' creation and change
// dates (a firm whose headers keep them).
long long partner_documents(sql::SqcmdEnv& env, PartnerKind kind, int ccod, bool datacreat = true);

// The heading of the list: the name trimmed, in capitals, then " - documente existente".
std::string documents_heading(std::string_view name);

// A document of the list, as a right click on its row names it.
struct ListedDocument {
  std::string fetr;
  std::string fldo;
  int nrdo = 0;
};

// The lines of one listed document with its header's type, date, places and the partner's
// name under `title_field` (the column the document window shows in its title), into the
// cursor `alias`; the document's key is bound. An error names the document.
rt::Status document_lines(sql::SqcmdEnv& env, PartnerKind kind, const ListedDocument& doc,
                          std::string_view title_field, std::string_view alias);

bool cli_ster(PartnerDeletionEnv& env, PartnerKind kind, int ccod, bool justbrow,
              std::string_view name);

}  // namespace nom
