// trans::DocumentRemoval: deleting, cancelling and correcting a saved document, and the line
// page's record and list buttons (trpb1v).
//
// - remove(): every live line of the state's document goes through the engine's line writer (its
// stock
//   given back, locally its records in capitals and deleted; on the server one DELETE each,
//   the triggers giving the stock back), each after the reversals that other parts of the
//   engine fill (DeletionSteps: the settlement, the revaluation, the recipe consumption); then
//   locally the header's kind goes into capitals, its record is deleted and the header
//   compaction runs (`fdkmpkt(0)`); on the server a header left without lines is deleted. A line
//   whose reversal or delete fails stops the removal with its message: locally the lines done
//   stay done (each whole, with its stock), the header stays live, so the removal can run
//   again; on the server the whole removal is one transaction (a transfer's with its
//   receiving halves), so the document stays whole.
// - cancel(): every line's quantity becomes 0 through the line writer (its stock given back),
//   then the header's `nota` is "ANULAT" and `codem` "ANL"; on the server the routine
//   anuldoc1 does both in one call (orders included). Locally it finishes or leaves the lines
//   as they were: when a line or the header cannot be written (another station holds it), the
//   lines already zeroed are written back through the line writer, with their stock.
// - begin_correction(no)/correct(): a saved line loaded into the state (`kor` on), changed
//   through the line writer, `kor` off again.
// - trpb1v(1): a line of a sale, a client order, or a hand-over or transfer to a client is
//   refused while no client is chosen (unless the order is for stock); then the line is saved
//   (or, for an automatic kind, the automatic document recorded). trpb1v(2), "Listare": the
//   document goes to the print hub, never a removed one (its kind in capitals); the answer
//   names the header box that gets the focus.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "transactions/document/document_state.h"
#include "transactions/document_writer/header_writer.h"
#include "transactions/line_writer/line_writer.h"

namespace trans {

// The reversals of one saved line before it is deleted; each default lets it go.
class DeletionSteps {
 public:
  virtual ~DeletionSteps() = default;
  // `no` is the line number; the state's line holds the line's values.
  virtual rt::Result<bool> reverse_line(State&, int /*no*/) { return true; }
};

// The document printing hub.
class PrintHub {
 public:
  virtual ~PrintHub() = default;
  virtual bool print(State&) { return false; }
};

struct RemovalSettings {
  std::string line_alias = "tran";  // the kind's line table, locally and on the server
  std::string line_tag = "ffn";
  std::string header_alias = "fisdoc";
  std::string header_tag = "ffn";
  // fdkmpkt(0) of the data layer, run locally after a removal (none: not run).
  std::function<rt::Result<int>()> compact = {};
  // Records the automatic document of an automatic kind (trpb1v(1) with fetraut).
  std::function<bool(State&)> record_automatic = {};
};

// What trpb1v answers.
struct ButtonResult {
  bool done = false;
  std::string message;
  std::string focus;  // "furn", "bene" or "nrdo" after "Listare"
  LineResult line;    // the line writer's answer when button 1 saved a line
};

class DocumentRemoval {
 public:
  DocumentRemoval(rt::Session& session, lib::Messages& messages, State& state, LineWriter& lines,
                  RemovalSettings settings = {});
  void set_server(ServerLink* server) { server_ = server; }
  void set_steps(DeletionSteps* steps) { steps_ = steps ? steps : &default_steps_; }
  void set_print_hub(PrintHub* hub) { hub_ = hub; }
  // The recording of an automatic document for trpb1v(1) from now on (none: a line is saved).
  void set_record_automatic(std::function<bool(State&)> record) {
    settings_.record_automatic = std::move(record);
  }

  // The live lines of the state's document: record numbers locally (issuing halves), `No` on
  // the server, in line order.
  rt::Result<std::vector<int32_t>> line_ids();

  rt::Result<bool> remove();
  rt::Result<bool> cancel();
  rt::Status begin_correction(int32_t id);
  LineResult correct(int32_t id);
  ButtonResult trpb1v(int button);

 private:
  rt::Result<std::vector<int32_t>> local_ids();
  rt::Result<std::vector<int32_t>> server_ids();
  // The line `id` read into the state's line.
  rt::Status load(int32_t id);
  rt::Status mark_header_removed();
  rt::Status set_cancelled_local();

  rt::Session& session_;
  lib::Messages& messages_;
  State& state_;
  LineWriter& lines_;
  RemovalSettings settings_;
  ServerLink* server_ = nullptr;
  DeletionSteps default_steps_;
  DeletionSteps* steps_ = &default_steps_;
  PrintHub* hub_ = nullptr;
};

inline constexpr std::string_view kAnulat = "ANULAT";
inline constexpr std::string_view kAnl = "ANL";
inline constexpr std::string_view kAlegetiClientul = "Alegeti clientul!";
// A line of the document was added at another station while it was being removed.
inline constexpr std::string_view kRemovalOverlapped =
    "Documentul a primit o linie noua de la alta statie in timpul stergerii; nu s-a sters "
    "nimic.";

}  // namespace trans
