// printing::rekey: a saved document moved to another key (kind, form, number), its header and
// every one of its lines together, whole or not at all.
//
// - The header of `from` takes the key `to` and the further header values; each line of the
//   document (both records of a transfer's line locally) takes the form and number, and
//   `line_fetr` as its kind when one is given (else it keeps its own).
// - Local tables: the header and then each line are rewritten under their record locks; when
//   one write fails (a record another station holds, a full disk), what was written is taken
//   back and the error is returned. With `claim` the header table's lock is held from the
//   claim's check until the header carries the new key.
// - SQL back end: one transaction (header, then lines, then `within`); the triggers move the
//   stock of the lines that change kind; any failure rolls all of it back.
// - `within` runs after the documents were changed and before they are kept (on the server
//   inside the transaction); its error undoes the change as well.
// - The sale and hand-over kinds this serves take stock the same way, so a kind change of the
//   lines leaves the local stock as it was.
// A missing header is an error naming the document; nothing is changed then.
#pragma once

#include <functional>
#include <string>

#include "printing/document_changes/doc_env.h"
#include "runtime/base/error.h"

namespace printing {

struct Rekey {
  DocKey from, to;
  std::string line_fetr = {};  // the lines' new kind; empty: each keeps its own
  rt::NameValues header = {};  // further header fields written with the key
  // Locally, whether `to` may be taken (empty: yes, else why not), asked under the header
  // table's lock and answered in one step with the header's rewrite, so that no other station
  // takes the key in between; a refusal is an error with that text (err::kUniquenessViolated),
  // nothing written.
  std::function<rt::Result<std::string>()> claim = {};
};

rt::Status rekey(DocEnv& env, const Rekey& r, const std::function<rt::Status()>& within = {});

// The number of live lines of a document (a transfer's line counted once).
rt::Result<int> line_count(DocEnv& env, const DocKey& k);

// The text of a document key for messages: "va FA 12".
std::string key_text(const DocKey& k);

}  // namespace printing
