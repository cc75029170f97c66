/*
 * Moves the stock of an article from other sale prices to one given price by writing transfer
 * pairs, and undoes that by deleting the pairs. do_ first collects the matching stock rows, then
 * fills one State that the stock, line, numbering and header writers share, and saves one line per
 * collected row. The header is written through HeaderSteps when the line writer opens the
 * document. del finds the pairs by their tsb halves and removes each through its tsk half. Both
 * need their tables already open under the aliases in the settings.
 */
#include "transactions/engine/spa1.h"

#include <fmt/format.h>

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"
#include "transactions/document_writer/header_writer.h"
#include "transactions/document_writer/numbering.h"

namespace trans {

namespace {

// A copy of what one pair needs from its stock row, so the later writes to the stock table cannot
// change what is still to be moved.
struct StockRow {
  rt::Decimal prun, prvp, stoc;
  std::string lot;
};

// The header is written with the first pair and goes again when that pair is refused.
struct HeaderSteps : Hooks {
  // Held by reference, so the writer must outlive this object; in do_ the header writer is
  // declared first.
  HeaderWriter& w;
  explicit HeaderSteps(HeaderWriter& writer) : w(writer) {}
  rt::Result<bool> new_document(State&) override { return w.updfsd(); }
  void first_line_refused(State&) override { (void)w.remove_new_header(); }
};

// A value that is not text becomes an empty string. That includes the numeric 0 from field_of, so
// a table without a lot field gives an empty lot.
std::string text_of(const rt::Value& v) { return v.is_text() ? v.text() : std::string(); }

// The field `name` of the record `rec` read from the table of `w`; numeric 0 when the table has
// no such field or the value cannot be read.
rt::Value field_of(rt::WorkArea& w, const rt::dbf::Record& rec, const char* name) {
  auto i = w.table().field_index(name);
  if (!i) return rt::Value::numeric(0);
  auto v = w.table().value(rec, *i);
  return v ? *v : rt::Value::numeric(0);
}

}  // namespace

Spa1::Spa1(rt::Session& session, lib::Messages& messages, data::NetworkStatus* status,
           Spa1Settings settings)
    : session_(session), messages_(messages), status_(status), settings_(std::move(settings)) {}

// Gathers the rows in one pass and saves them in a second. When a pair is refused, the pairs
// already written are found again by line number and removed newest first, and the call returns
// kUpdateConflict with the writer's message.
rt::Result<int> Spa1::do_(const rt::Decimal& nrdo, const rt::Decimal& no, const rt::Decimal& artnr,
                          const std::string& tl, const rt::Decimal& lp, const rt::Decimal& prvp,
                          const rt::Date& data) {
  (void)no;
  // The rows to revalue, read before any is moved.
  std::vector<StockRow> rows;
  {
    rt::WorkArea* w = session_.area(settings_.stock.stock_alias);
    if (!w) return rt::Error(rt::err::kAliasNotFound, "stoc: the stock table is not open");
    auto count = w->table().refresh_count();
    if (!count) return count.error();
    // Record numbers start at 1, so the count itself is the last one read.
    for (uint32_t r = 1; r <= *count; ++r) {
      rt::dbf::Record rec;
      if (auto st = w->table().read(r, rec); !st.is_ok()) return st.error();
      if (rec.deleted()) continue;
      auto field = [&](const char* name) { return field_of(*w, rec, name); };
      if (field("artnr").number() != artnr || field("lp").number() != lp) continue;
      // Both sides are trimmed, so an empty type matches one stored as blanks.
      if (lib::trimmed(text_of(field("tl"))) != lib::trimmed(tl)) continue;
      const rt::Decimal old = field("prvp").number();
      const rt::Decimal q = field("stoc").number();
      // Stock already at the target price has nowhere to move, and the quantity must be above
      // zero. For target 8, rows of 4 at 5, 2.5 at 6, 0 at 7 and 3 at 8 leave the first two.
      if (old == prvp || !(rt::Decimal(0) < q)) continue;
      rows.push_back({field("prun").number(), old, q, text_of(field("lot"))});
    }
  }
  // Leaving here, before any writer is set up, means no header is made for an empty transfer.
  if (rows.empty()) return 0;

  State state;
  Stock stock(session_, messages_, state, settings_.stock);
  LineWriter lines(session_, messages_, state, stock, status_, settings_.writer);
  Numbering numbering(session_, messages_, state);
  HeaderSettings hs;
  hs.docuser = settings_.docuser;
  HeaderWriter header(session_, messages_, state, numbering, hs);
  HeaderSteps steps(header);
  lines.set_hooks(&steps);

  state.doc.fetr = "ts";
  state.doc.fldo = std::string(kSpa1Form);
  state.doc.nrdo = nrdo;
  state.doc.data = data;
  state.doc.nota = fmt::format("{}{}", kSpa1Nota, nrdo.trunc().to_string());
  state.doc.dest = lp;
  state.doc.td = "  ";
  state.doc.tspret = true;
  state.setfex("ts");
  auto exists = header.exists();
  if (!exists) return exists.error();
  state.doc.first = !*exists;
  // Remembered for the rollback: a header that was there before this call must stay. When the very
  // first pair is refused nothing is in written, and first_line_refused deals with the header
  // instead.
  const bool header_made_here = !*exists;

  std::vector<int> written;
  for (const auto& r : rows) {
    // A fresh line each time, so nothing from the previous row carries over.
    state.line = Line{};
    state.line.artnr = artnr;
    state.line.cant = r.stoc;
    state.line.prun = r.prun;
    // The price the stock is taken from; tsp below is the price it arrives at.
    state.line.prvp = r.prvp;
    state.line.tsp = prvp;
    state.line.lp = lp;
    state.line.tl = tl.empty() ? std::string("  ") : tl;
    state.line.lot = r.lot;
    LineResult done = lines.save();
    if (!done.written) {
      for (auto it = written.rbegin(); it != written.rend(); ++it) {
        auto k = data::line_key("tsk", kSpa1Form, nrdo, *it, 3);
        rt::WorkArea* w = session_.area(settings_.writer.line_alias);
        // The seek needs the index the line key belongs to, so the order is set again before each
        // lookup.
        if (!k || !w || !w->set_order(settings_.writer.line_tag).is_ok()) continue;
        auto hit = w->seek(rt::Value::character(*k));
        if (hit && *hit) (void)lines.remove(w->recno());
      }
      // A header this run made goes with its pairs, so no header is left without lines.
      if (header_made_here && !written.empty()) (void)header.remove_new_header();
      return rt::Error(rt::err::kUpdateConflict, done.message);
    }
    written.push_back(done.no);
  }
  return static_cast<int>(written.size());
}

// Collects the line numbers first and deletes afterwards, so the scan does not run over rows that
// are being removed. The count returned covers pairs really removed, not those matched.
rt::Result<int> Spa1::del(const rt::Decimal& nrdo, const rt::Decimal& artnr,
                          const rt::Decimal& prvp) {
  rt::WorkArea* w = session_.area(settings_.writer.line_alias);
  if (!w) return rt::Error(rt::err::kAliasNotFound, "tran: the line table is not open");
  // The issuing halves whose receiving half brought this article to this price.
  std::vector<int> nos;
  {
    auto count = w->table().refresh_count();
    if (!count) return count.error();
    for (uint32_t r = 1; r <= *count; ++r) {
      rt::dbf::Record rec;
      if (auto st = w->table().read(r, rec); !st.is_ok()) return st.error();
      if (rec.deleted()) continue;
      auto field = [&](const char* name) { return field_of(*w, rec, name); };
      if (lib::trimmed(text_of(field("fetr"))) != "tsb") continue;
      if (lib::trimmed(text_of(field("fldo"))) != kSpa1Form) continue;
      if (field("nrdo").number() != nrdo || field("artnr").number() != artnr) continue;
      // On the receiving half prvp is the new price, while the issuing half carries the old one,
      // which is why the tsb rows are tested.
      if (field("prvp").number() != prvp) continue;
      nos.push_back(field("no").as_int());
    }
  }
  State state;
  state.doc.fetr = "ts";
  state.doc.fldo = std::string(kSpa1Form);
  state.doc.nrdo = nrdo;
  state.doc.tspret = true;
  state.setfex("ts");
  Stock stock(session_, messages_, state, settings_.stock);
  LineWriter lines(session_, messages_, state, stock, status_, settings_.writer);
  int removed = 0;
  for (int no : nos) {
    // Both halves of a pair share the line number, so the number read from the tsb row leads to
    // the tsk row.
    auto k = data::line_key("tsk", kSpa1Form, nrdo, no, 3);
    if (!k) return k.error();
    if (auto st = w->set_order(settings_.writer.line_tag); !st.is_ok()) return st.error();
    auto hit = w->seek(rt::Value::character(*k));
    if (!hit) return hit.error();
    if (!*hit) continue;
    LineResult r = lines.remove(w->recno());
    if (!r.written) return rt::Error(rt::err::kUpdateConflict, r.message);
    ++removed;
  }
  return removed;
}

}  // namespace trans
