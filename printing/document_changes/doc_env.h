// printing::DocEnv: what the document-changing print services work with: the session with
// the header and line tables open, the messages, the document in entry, and the server link
// of the SQL back end (null: local tables). The env does not own any of them.
#pragma once

#include <string>

#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "transactions/document/document_state.h"
#include "transactions/line_writer/line_writer.h"

namespace printing {

struct DocEnv {
  rt::Session& session;
  lib::Messages& messages;
  trans::State& state;
  trans::ServerLink* server = nullptr;  // the SQL back end; null: local tables
  std::string dpath = {};               // the data folder (its network mark)
  std::string header_alias = "fisdoc";  // the headers, locally and on the server
  std::string line_alias = "tran";      // the lines
  std::string tag = "ffn";              // the document-key tag of both local tables
};

// A document's identity.
struct DocKey {
  std::string fetr, fldo;
  rt::Decimal nrdo;
};

}  // namespace printing
