// trans::HeaderWriter: the one writer of a document's header (fisdoc) from the state.
//
// - fdmems(): the header defaults before a write: destination 0 for re, rp, ti; source 0 for
//   va, to, co; for a sale or sale return (va, vr) paid by "BO" or "CR" (`flpl`) the paid sum
//   `supl` = round(vtftva + vttva, 2); for the form "FA" of va and vr the invoice series `srdo`.
// - updfsd(): fdmems, then the header with the document key of the state is rewritten from the
//   state when it exists (its creation date kept), else inserted with the creation date
//   `datacreat` today when empty; every field the state does not hold is written empty; the
//   user `docuser` is recorded. An inserted header of kind fc also gets its `fdfc` row, one of
//   kind rx its `fisdrx` row (when those tables are open, locally). When the flow frame shows
//   its page 2, an inserted header is followed by of2f_("addfsd1") and of2f_("addfsd2"), and
//   taken back with its extension row when either refuses. On the SQL back end the statements
//   carry their values bound and the header table is committed.
// - new_header(): the header of a new document, written by the caller inside the network mark
//   "ADAUGARE DOCUMENT NOU": when another station took the number meanwhile the document gets
//   the next free number, with a message, and never goes into the other's document.
//   remove_new_header() takes it away again when the first line was refused (locally its
//   kind in capitals and its record deleted; on the server deleted when it has no line).
// - take_inserted(): the keys of the headers updfsd inserted outside new_header (the note
//   written on a new document before its first line), handed over once: such a header stands
//   only if its document gets a line, which the form checks when it leaves the document.
//
// Results: true when written; false (the reason shown) when a step refused; an error when a
// table could not be read or written. Nothing is half-written: a failed insert of the
// extension row removes the header it had inserted.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/date.h"
#include "transactions/document/document_state.h"
#include "transactions/document_writer/flow_frames.h"
#include "transactions/document_writer/numbering.h"
#include "transactions/line_writer/line_writer.h"

namespace trans {

// A document's key: kind, form and number.
struct DocumentKey {
  std::string fetr, fldo;
  rt::Decimal nrdo;
  bool operator==(const DocumentKey&) const = default;
};

struct HeaderSettings {
  std::string header_alias = "fisdoc";
  std::string header_tag = "ffn";
  std::string fdfc_alias = "fdfc";       // delivery client and certificate of a fc document
  std::string fisdrx_alias = "fisdrx";   // costs of an rx document
  std::string docuser = {};              // the user recorded on the header
  std::string seriafa = {};              // the firm's invoice series
  std::function<rt::Date()> today = {};  // default: the system's date
};

class HeaderWriter {
 public:
  HeaderWriter(rt::Session& session, lib::Messages& messages, State& state, Numbering& numbering,
               HeaderSettings settings);

  void set_server(ServerLink* server) { server_ = server; }
  void set_frames(FlowFrames* frames) { frames_ = frames; }
  HeaderSettings& settings() { return settings_; }
  rt::Session& session() { return session_; }

  void fdmems();
  rt::Result<bool> updfsd();
  rt::Result<bool> new_header();
  rt::Status remove_new_header();
  std::vector<DocumentKey> take_inserted();

  // Whether the header with the state's document key exists.
  rt::Result<bool> exists();

 private:
  rt::Date today() const;
  rt::Result<bool> write_local(bool& inserted);
  rt::Result<bool> write_server(bool& inserted);
  rt::Status extension_rows_local();
  rt::Status extension_rows_server();
  rt::Status remove_local();
  rt::Status remove_server(bool only_without_lines);
  // The fdfc or fisdrx row of the state's document, when it has one.
  rt::Status remove_extension_rows();

  rt::Session& session_;
  lib::Messages& messages_;
  State& state_;
  Numbering& numbering_;
  HeaderSettings settings_;
  ServerLink* server_ = nullptr;
  FlowFrames* frames_ = nullptr;
  bool in_new_header_ = false;
  std::vector<DocumentKey> inserted_;
};

// The message of a new document renumbered because its number was taken meanwhile.
std::string renumbered_text(const rt::Decimal& was, const rt::Decimal& now);

}  // namespace trans
