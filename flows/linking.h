// Linking a document made from a source into its chain (the automatic programs' answer to
// "addfsd2"), and the chain a preparation list starts when it is renumbered as an invoice.
// Each caller runs the steps its program names.
//
// Local back end: the chain's key document and the new document get the key object's link
// (kft, kfd, knd), the header variables take it, and the key object reads the chain again.
// SQL back end: the engine has written the link into the new header (engine_link); then, in
// order, the current-document move of the source (addfsd21), the release of the other
// documents of a receipt source (addfsd20), and addfsd2, which makes the key document link
// itself; the header variables take the link and the key object reads the chain again.
//
// Promises: server values go as bound parameters; the first failing step is the error and
// the steps after it are not run.
#pragma once

#include <optional>

#include "flows/dflow.h"
#include "runtime/odbc/connection.h"

namespace flows {

rt::Status link_local(Dflow& flow, const Link& new_doc, Link& header,
                      const Entering& entering = {});

// The link the engine writes into the new header on the server: the key object's when the
// source's level on the page is above 1, else the source's own key.
Link engine_link(const Dflow& flow, const Link& source, const Entering& entering = {});

struct ServerSteps {
  // Current-document mode: the new source is moved to the chain of the document being
  // extended (addfsd21(source, extended_key)).
  std::optional<Link> current_source;
  Link extended_key;
  // The source is a receipt: the other documents linked to it are released
  // (addfsd20(new document, receipt)).
  bool receipt_source = false;
};

rt::Status link_server(rt::odbc::Connection& connection, Dflow& flow, const Link& source,
                       const Link& new_doc, const ServerSteps& steps, Link& header,
                       const Entering& entering = {});

// A preparation list renumbered as an invoice starts a chain when the key object holds none
// (klevel 0): nr3 := the list's number, setkey(3), the list and the invoice get the link, the
// chain is read again; locally the list's note becomes "Anulat (" + nota1(3) + ")". False
// when the object already held a chain (nothing is written then).
rt::Result<bool> start_chain_on_renumber(Dflow& flow, int64_t list_number, const Link& invoice,
                                         const rt::Settings& settings,
                                         const Entering& entering = {});

}  // namespace flows
