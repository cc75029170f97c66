// flows::Duplicate: page 2's "Duplicare" of a supplier offer: the offer being entered copied,
// header and lines, under the next number of its kind and form (the engine's numbering), for
// another supplier; the copy keeps every other header field, its date and its chain link, so
// it joins the same chain. An offer outside any chain becomes the key of its chain: its header
// and the copy's take the offer's own key as their link. The documents are read and written
// through the comparison's store: the local tables, or on a firm on the server the server's
// tables with every value bound, the copy in one transaction (its lines numbered by the server).
//
// - Refused with "Nu s-au adaugat date.." (half a second): no supplier chosen (0), a supplier of
//   a document of the chain ("Furnizor deja exista" first), the mark "DUPLICARE fcOF" not taken
//   (another station holds the folder), an offer without lines, or a write that fails.
// - The mark is held for the whole copy and released on every path out.
// - A write that fails part way takes back what it copied (locally the copied header and lines
//   are deleted, on the server the transaction rolled back); the kind's last number is written only
//   once everything was copied, so it stays as it was; the document being entered keeps its number.
// - Done: the window shows the copy (open_document), the mark is released and "Documentul a
//   fost creat." shows for half a second.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/network/network_status.h"
#include "flows/dflow.h"
#include "flows/fccompar/comparison_store.h"
#include "flows/flow_frame.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "transactions/document/document_state.h"
#include "transactions/document_writer/numbering.h"

namespace flows {

struct DuplicateTables {
  std::string header_alias = "fisdoc";
  std::string lines_alias = "tran";
  std::string tag = "ffn";  // the document key (and line number) tag of both
  int line_kind_width = 3;  // the kind's width in the lines' key
};

class Duplicate {
 public:
  Duplicate(rt::Session& session, lib::Messages& messages, trans::State& state,
            trans::Numbering& numbering, data::NetworkStatus* status, std::string dpath,
            DuplicateTables tables = {});

  // Copies the document being entered (state.doc) for supplier `surs`, with page 2's key
  // object holding its chain. The copy's number, or nullopt when nothing was copied.
  rt::Result<std::optional<int64_t>> run(Dflow& key, int64_t surs, FlowFormHost& host);

  // Where the offer is read and its copy written (fccompar::server_comparison_store for a firm
  // on the server); null: the local tables named by the tables given.
  void set_store(std::unique_ptr<fccompar::ComparisonStore> store);

  // Tests: runs after each write ("header", "line"); an error stops the copy there.
  std::function<rt::Status(std::string_view step)> fault;

  static constexpr std::string_view kMark = "DUPLICARE fcOF";
  static constexpr std::string_view kNothing = "Nu s-au adaugat date..";
  static constexpr std::string_view kDone = "Documentul a fost creat.";

 private:
  std::optional<int64_t> refuse();

  rt::Session& session_;
  lib::Messages& messages_;
  trans::State& state_;
  trans::Numbering& numbering_;
  data::NetworkStatus* status_;
  std::string dpath_;
  DuplicateTables tables_;
  std::unique_ptr<fccompar::ComparisonStore> store_;
};

}  // namespace flows
