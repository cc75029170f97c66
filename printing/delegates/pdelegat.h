// printing::Pdelegat: the delegates of a document's partner (table `delegat`: `codi` partner
// code, `tip` kind, `ndel` name, `serb`, `numb`, `elib`, `mijl`, `nrmi` identity and vehicle,
// `sel` selected, `df` deletion mark), as the invoice dialog reads and writes them.
//
// The rows of a kind are those not marked deleted whose `tip` is the kind and whose `codi` is
// the partner code of the kind (tcodi): 0 for the firm's own delegates (kind blank), the
// client's code for "c", the destination for "l" and "e".
// - "rdc": the partner's selected delegate (`sel`) into the delegate data; "rdn": the delegate
//   named as the data's `ndel` (names compared trimmed, in capitals); "wr": the data written
//   back to the row of that name, nothing when there is none. Each answers whether the row was
//   found. A mode other than these is false.
// - The lookup box of the delegate name: KBRI gives the rows it lists, KBRS the first row
//   whose name begins with the typed text, KBRE takes a chosen row into the data.
// - ins_dl: adds a delegate row (selected, the kind, the partner code, the typed name locally,
//   blank on the SQL back end).
// The table is the work area `alias` (locally the table, on the SQL back end the openers'
// view, whose changes the commit step given by set_commit sends: the data layer's tblu); each
// call keeps the selected area and the table's row.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/decimal.h"

namespace printing {

struct Delegate {
  std::string ndel, serb, numb, elib, mijl, nrmi;
};

// tcodi: the partner code of the delegates of `kind` for a document of client `ccod` and
// destination `dest`.
rt::Decimal tcodi(std::string_view kind, const rt::Decimal& ccod, const rt::Decimal& dest);

class Pdelegat {
 public:
  explicit Pdelegat(rt::Session& session, std::string alias = "delegat", bool server = false)
      : session_(session), alias_(std::move(alias)), server_(server) {}

  // The commit of the alias after a write (none: the rows are written through).
  void set_commit(std::function<bool()> commit) { commit_ = std::move(commit); }

  // pdelegat(mode, kind) for partner code `codi`, reading into or writing from `data`.
  rt::Result<bool> operator()(std::string_view mode, std::string_view kind, const rt::Decimal& codi,
                              Delegate& data);

  rt::Result<std::vector<Delegate>> KBRI(std::string_view kind, const rt::Decimal& codi);
  rt::Result<std::optional<Delegate>> KBRS(std::string_view kind, const rt::Decimal& codi,
                                           std::string_view typed);
  static void KBRE(const Delegate& chosen, Delegate& data) { data = chosen; }
  rt::Status ins_dl(std::string_view kind, const rt::Decimal& codi, std::string_view typed);

 private:
  // The record numbers of the rows of the kind and partner, in table order.
  rt::Result<std::vector<int32_t>> rows(std::string_view kind, const rt::Decimal& codi);
  rt::Result<Delegate> read(int32_t recno);
  rt::Result<std::optional<int32_t>> named(std::string_view kind, const rt::Decimal& codi,
                                           std::string_view ndel);

  rt::Session& session_;
  std::string alias_;
  bool server_;
  std::function<bool()> commit_;
};

}  // namespace printing
