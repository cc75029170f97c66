// The invoice print dialog's reach into the client's mandatory data (document entry's print of
// a sale invoice):
// - invoice_lfvcfg: "Config" of the dialog, the invoice print configuration of the document's
//   form and range type; its "informatii client" runs "Informatii obligatorii" over the firm's
//   options of "wicl.mem" (data folder), which sets the switch as it closes.
// - invoice_chicli: the check before a printer print (nom::print_check) of the document's
//   client in the client rows "cli" (on the server its row read from there at the check): the
//   options read from "wicl.mem" over their defaults (a file that cannot be read is said and the
//   defaults hold); the asking window built by nom::ask_layout with the font of the dialog; on the
//   server what was typed is stored in the server's row of the client before the recount.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "data/sql/commands/sqcmd.h"
#include "lib/messages/messages.h"
#include "runtime/session/session.h"

class QWidget;

namespace ui_tr {

struct InvoiceClientEnv {
  rt::Session& session;
  lib::Messages& messages;
  std::string dpath;        // wicl.mem
  std::string ppath;        // wlfv.mem
  sql::SQS* sqs = nullptr;  // the server object; null on local tables
  // passw_a of an operation: true when it may go on.
  std::function<bool(std::string_view operation)> passw_a;
};

void invoice_lfvcfg(InvoiceClientEnv& env, std::string_view form, std::string_view tipd,
                    QWidget* parent);

bool invoice_chicli(InvoiceClientEnv& env, int client_code, QWidget* parent);

}  // namespace ui_tr
