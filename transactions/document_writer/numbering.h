// trans::Numbering: the last numbers of a kind and the number of the document in entry.
//
// - The kind table (alias `fetr`: cdetr, cdotr, tipd, nr1, nr2, trmx, aut) holds one row per
//   kind, form and range type. inrmx() recomputes `trmx` of every row of the current kind from
//   the headers: the highest number of the kind and form (for `tr` the numbers of `to`, `ts`
//   and `tr` of one form count together; for the form "FA" of a sale or a sale return, the
//   highest number of both kinds whose range type is the row's `tipd`), or the row's first
//   number - 1 when none is used. A number taken outside every range (range type "i") never
//   counts.
// - The highest number is found by a seek to the end of kind and form in the headers' document
//   key tag (fetr+fldo+str(nrdo,7)), then stepping back over headers that do not count; on the
//   SQL back end one MAX statement, its values bound. The headers are never scanned.
// - inrdo() proposes `trmx` + 1 of the kind, form (and range type for "FA") as `nrdo` and
//   marks the document new; actnrmx() writes the number back as the row's last number (never
//   lowering it). enrdo() says whether a header of that key exists (on the server the stored
//   routine). next_free() is the first number after the highest one that no header holds.
// - nrdov() runs the number check (the number ranges' chknrdo), then opens an existing document; dotrv()
//   starts a kind on its row and ends with the flow pages' MEMVINI1.
//
// Every procedure keeps the selected work area and the orders of the tables it uses.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/decimal.h"
#include "transactions/document/document_state.h"
#include "transactions/document_writer/flow_frames.h"
#include "transactions/line_writer/line_writer.h"

namespace trans {

// One row of the kind table.
struct KindRange {
  int32_t recno = 0;
  std::string cdetr, cdotr, tipd;  // kind, form, range type (trimmed)
  rt::Decimal nr1, nr2, trmx;
  bool aut = false;
  bool tampon = false;
};

struct NumberingTables {
  std::string kinds_alias = "fetr";
  std::string header_alias = "fisdoc";
  std::string header_tag = "ffn";  // the key macro tnk over tk
};

class Numbering {
 public:
  Numbering(rt::Session& session, lib::Messages& messages, State& state,
            NumberingTables tables = {});

  // The SQL back end on (null: local tables).
  void set_server(ServerLink* server) { server_ = server; }
  // Refreshes the number box of the window (the default does nothing).
  void set_refresh(std::function<void()> refresh) { refresh_ = std::move(refresh); }

  // The rows of the kind table of kind `ft`.
  rt::Result<std::vector<KindRange>> rows(std::string_view ft);
  // The highest number that counts for a row of kind `ft` (see above), 0 when none.
  rt::Result<rt::Decimal> highest(std::string_view ft, const KindRange& row);

  rt::Status inrmx();
  // With mode "calconly" only `nrdo` is set; false (after the message) without a row.
  rt::Result<bool> inrdo(std::string_view mode = {});
  rt::Status actnrmx();
  rt::Result<bool> enrdo(std::string_view fetr, std::string_view fldo, const rt::Decimal& nrdo);
  // The first number after the highest one of the current kind and form (recomputed) that no
  // header holds.
  rt::Result<rt::Decimal> next_free();
  // nrdonext: with `nrdoauto` the next free number into `nrdo` and true; else false.
  rt::Result<bool> nrdonext(bool nrdoauto);

  // What nrdov runs besides the numbering: the number check, the opening of an existing
  // document (its lines shown) and the totals.
  struct NrdovSteps {
    std::function<rt::Result<bool>()> chknrdo;
    std::function<rt::Result<bool>()> open;  // reads the document into the state
    std::function<rt::Status()> calcvt;
  };
  // Whether the number was accepted; an existing document is open afterwards.
  rt::Result<bool> nrdov(const NrdovSteps& steps);

  // dotrv: the current kind `state.doc.fetr` with form `state.doc.fldo` started on its row:
  // kind flags, the new-document state, last numbers and the proposed number; MEMVINI1 last.
  rt::Result<bool> dotrv(FlowFrames* frames = nullptr);
  // detrv: the kind `state.doc.fetr` started after it was picked: its form kept when the kind
  // has it, else the form of its first row, then dotrv; false for a kind without rows.
  rt::Result<bool> detrv(FlowFrames* frames = nullptr);

 private:
  rt::Result<std::optional<KindRange>> row_of(std::string_view ft, std::string_view fldo,
                                              std::string_view tipd);
  rt::Result<rt::Decimal> local_highest(const std::vector<std::string>& kinds,
                                        std::string_view fldo, const KindRange& row,
                                        bool per_range);
  rt::Result<rt::Decimal> server_highest(const std::vector<std::string>& kinds,
                                         std::string_view fldo, const KindRange& row,
                                         bool per_range);
  rt::Status write_trmx(const KindRange& row, const rt::Decimal& trmx);

  rt::Session& session_;
  lib::Messages& messages_;
  State& state_;
  NumberingTables tables_;
  ServerLink* server_ = nullptr;
  std::function<void()> refresh_;
};

// The kinds whose numbers count together with `ft`'s in form `fldo`.
std::vector<std::string> numbering_kinds(std::string_view ft, std::string_view fldo);

inline constexpr std::string_view kCautareNrMaxim = "Cautare document cu nr. maxim..";
inline constexpr std::string_view kNrMaximNecitit = "Nu s-a putut citi corect nr.doc maxim!";

}  // namespace trans
