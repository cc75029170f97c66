/*
 * Checks the rows of the work table and posts them as receipt lines. DETALIIOK and URM_ both have
 * read_rows copy the whole table into Row values, which moves the record pointer, and then work on
 * the copy. URM_ itself only leaves out deleted rows, so action runs it after DETALIIOK has
 * passed. It settles the line numbers before writing, then sends the rows one by one through
 * ctx.state().line, which the engine's writer and the price update share.
 */
#include "flows/autoissue/reimp.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "data/documents/keys.h"
#include "data/records/line_insert.h"
#include "flows/autoissue/reimp_details.h"
#include "lib/values/text_helpers.h"
#include "lib/values/value_helpers.h"
#include "transactions/auto_docs/traut_lines.h"

namespace flows {
namespace {

// One row of the work table, as the posting reads it.
struct Row {
  int32_t recno = 0;
  bool deleted = false;
  // Stays true when the table has no `artnr` column, so DETALIIOK then counts each undeleted row
  // as one without an article.
  bool artnr_empty = true;
  rt::Decimal artnr, cant, lp, tva, pftva, pvftva, cn, ncrt;
  std::string tl = "  ";
  std::string lopa;
};

// A missing column, a failed read, a null and a non-number all come back as 0. A table without
// `cn` thus has no multiple matches, since 0 is not above 1.
rt::Decimal number_of(rt::WorkArea& w, std::string_view name) {
  if (!w.field_index(name)) return rt::Decimal(0);
  auto v = w.value(name);
  return v && !v->is_null() && v->is_number() ? v->number() : rt::Decimal(0);
}

std::string text_of(rt::WorkArea& w, std::string_view name) {
  if (!w.field_index(name)) return {};
  auto v = w.value(name);
  return v && !v->is_null() && v->is_text() ? std::string(v->text()) : std::string();
}

// Every row in table order, deleted ones marked.
rt::Result<std::vector<Row>> read_rows(rt::WorkArea& w) {
  std::vector<Row> out;
  const auto count = static_cast<int32_t>(w.reccount());
  out.reserve(static_cast<size_t>(count));
  for (int32_t r = 1; r <= count; ++r) {
    if (auto st = w.go(r); !st.is_ok()) return st.error();
    Row row;
    row.recno = r;
    row.deleted = w.deleted();
    if (w.field_index("artnr")) {
      auto a = w.value("artnr");
      // A failed read of the article ends the whole read, unlike the columns below, where
      // number_of turns it into 0.
      if (!a) return a.error();
      row.artnr_empty = lib::empt1(*a);
      if (!row.artnr_empty) row.artnr = a->number();
    }
    row.cant = number_of(w, "cant");
    row.lp = number_of(w, "lp");
    row.tva = number_of(w, "tva");
    row.pftva = number_of(w, "pftva");
    row.pvftva = number_of(w, "pvftva");
    row.cn = number_of(w, "cn");
    row.ncrt = number_of(w, "ncrt");
    if (w.field_index("tl")) {
      row.tl = text_of(w, "tl");
      // Brings the text to exactly two characters: "A" becomes "A ", "ABC" becomes "AB".
      row.tl.resize(2, ' ');
    }
    row.lopa = text_of(w, "lopa");
    out.push_back(std::move(row));
  }
  return out;
}

// The line numbers the rows ask for, by record: their `ncrt` on a document without lines;
// the document's next numbers in `ncrt` order otherwise; none on the server.
rt::Result<std::map<int32_t, int>> wanted_numbers(const ReimpServices& s, const trans::State& st,
                                                  const std::vector<const Row*>& live) {
  std::map<int32_t, int> out;
  if (s.server || live.empty()) return out;
  auto key = data::doc_key(st.doc.fetr, st.doc.fldo, st.doc.nrdo, 3);
  if (!key) return key.error();
  auto highest = data::highest_line(s.session, s.line_alias, *key, s.line_tag);
  if (!highest) return highest.error();
  if (*highest == 0) {
    for (const Row* r : live) out[r->recno] = static_cast<int>(r->ncrt.to_int64());
    return out;
  }
  std::vector<const Row*> by_ncrt = live;
  // Rows with equal `ncrt` keep their table order. With a highest line of 7 and `ncrt` 30, 10, 20
  // on records 1, 2, 3, the numbers are 10, 8, 9; the rows are still posted in table order.
  std::stable_sort(by_ncrt.begin(), by_ncrt.end(),
                   [](const Row* a, const Row* b) { return a->ncrt < b->ncrt; });
  int next = *highest;
  for (const Row* r : by_ncrt) out[r->recno] = ++next;
  return out;
}

std::string continuati(int n, std::string_view what) {
  return fmt::format("Exista {} pozitii {} \r\nContinuati?", n, what);
}

}  // namespace

trans::AutoResult Reimp::action(std::string_view act, trans::AutoDocContext& ctx) {
  const std::string a = lib::trimmed(act).empty() ? "urm" : std::string(lib::trimmed(act));
  if (a == "detalii") {
    DTBROW(ctx.state());
    return {};
  }
  if (a == "urm") {
    if (!DETALIIOK()) return trans::AutoResult{false, {}, false};
    (void)URM_(ctx);
    return {};
  }
  // addfsd1, addfsd2 and any other word: passed, the engine's ok as it was.
  return {};
}

bool Reimp::DETALIIOK() {
  lib::Messages& m = s_.messages;
  rt::WorkArea* w = s_.session.area(s_.traut);
  if (w == nullptr) return false;
  m.ww(1, kVerificareDate);
  // read_rows moves the pointer, so go_top follows at once, before the failure test, and covers
  // both outcomes.
  auto rows = read_rows(*w);
  (void)w->go_top();
  if (!rows) {
    m.ww(-1, rows.error().message);
    return false;
  }
  int no_article = 0, bad_place = 0, deleted = 0, multiple = 0;
  OwnPlaces places(s_.session, s_.lpk);
  for (const Row& r : *rows) {
    if (r.cn > rt::Decimal(1)) ++multiple;
    if (r.deleted) {
      ++deleted;
      continue;
    }
    if (r.artnr_empty) ++no_article;
    if (!places.known(r.lp, r.lopa)) ++bad_place;
  }
  bool result = true;
  // One kind of error is reported at a time: with 2 rows lacking an article and 3 bad places only
  // the 2 are named, and the places come up at the next check.
  if (no_article > 0) {
    m.ww(-1, fmt::format("Exista {} pozitii cu cod articol gresit", no_article));
    result = false;
  } else if (bad_place > 0) {
    m.ww(-1, fmt::format("Exista {} pozitii cu loc-pastr invalid", bad_place));
    result = false;
  } else {
    // Answer 2 goes on and any other refuses. The second question is put only if the first did not
    // refuse.
    if (deleted > 0 && m.nuda(continuati(deleted, "marcate la stergere")) != 2) result = false;
    if (result && multiple > 0) result = m.nuda(continuati(multiple, "cu codbar multiplu")) == 2;
  }
  m.ww(0);
  return result;
}

ReimpPosted Reimp::URM_(trans::AutoDocContext& ctx) {
  ReimpPosted out;
  lib::Messages& m = s_.messages;
  rt::WorkArea* w = s_.session.area(s_.traut);
  if (w == nullptr) return out;
  auto rows = read_rows(*w);
  if (!rows) {
    m.ww(-1, rows.error().message);
    return out;
  }
  // The pointers lead into `rows`, which must stay unchanged until the posting loop ends.
  std::vector<const Row*> live;
  for (const Row& r : *rows)
    if (!r.deleted) live.push_back(&r);
  trans::State& state = ctx.state();
  // Must come before the loop: highest_line has to see the document without the lines added here,
  // and a failure can still return with nothing written.
  auto wanted = wanted_numbers(s_, state, live);
  if (!wanted) {
    m.ww(-1, wanted.error().message);
    return out;
  }
  if (s_.thermometer) s_.thermometer->start(kReimpHelp, static_cast<int>(live.size()));
  // The first sale price is the one the receipt updates.
  const std::string gpret = state.doc.gpret;
  state.doc.gpret = std::string(1, '0');
  int done = 0;
  for (const Row* r : live) {
    trans::Line& l = state.line;
    l = trans::Line{};
    l.artnr = r->artnr;
    l.cant = r->cant;
    l.lp = r->lp;
    l.tva = r->tva;
    l.tl = r->tl;
    // The names shift by one: a row with `pftva` 10 and `pvftva` 15 gives the line `prun` 10 and
    // `pftva` 15.
    l.prun = r->pftva;
    l.pftva = r->pvftva;
    // A copy by value, since `l` refers to state.line and changes along with it during save.
    const trans::Line posted = l;
    const auto asked = wanted->find(r->recno);
    const trans::LineResult saved = ctx.save(asked == wanted->end() ? 0 : asked->second);
    if (saved.written) {
      ++out.written;
      // The writer has made the state ready for the next line; the update reads this one.
      state.line = posted;
      state.line.no = saved.no;
      // A failed price update is only reported; the line stays written and counted, and the loop
      // goes on.
      auto updated = trans::actfma(s_.session, m, state, s_.prices);
      if (!updated) m.ww(-1, updated.error().message);
    } else {
      ++out.refused;
      if (out.message.empty()) out.message = saved.message;
    }
    if (s_.thermometer) s_.thermometer->advance(++done);
  }
  // The loop above has no early return, so the document's own price group comes back here even
  // when rows were refused.
  state.doc.gpret = gpret;
  if (s_.thermometer) s_.thermometer->complete();
  (void)w->go_top();
  m.ww(1.5, fmt::format("{} pozitii adaugate.", out.written));
  // Set even when rows were refused; the early returns above leave it as it was.
  ctx.ok = true;
  if (out.refused > 0) {
    m.ww(-1, fmt::format("{} pozitii nu s-au adaugat: {}", out.refused,
                         out.message.empty() ? std::string("refuzate") : out.message));
  }
  return out;
}

std::string Reimp::caption(const trans::State& state) {
  return fmt::format("DETALII {}-{} {}", lib::trimmed(state.doc.fldo), state.doc.nrdo.to_string(0),
                     lib::trimmed(state.doc.furn));
}

// The copy into `cantit` runs after show() returns, so it takes in the quantities the user edited.
// Without a window it still runs.
void Reimp::DTBROW(const trans::State& state) {
  if (s_.windows) s_.windows->show(*this, caption(state));
  rt::WorkArea* w = s_.session.area(s_.traut);
  if (w == nullptr) return;
  if (w->field_index("cantit") && w->field_index("cant")) {
    const auto count = static_cast<int32_t>(w->reccount());
    for (int32_t r = 1; r <= count; ++r) {
      if (!w->go(r).is_ok()) continue;
      auto cant = w->value("cant");
      const rt::Decimal c = cant && !cant->is_null() ? cant->number() : rt::Decimal(0);
      if (auto st = w->replace({{"cantit", rt::Value::character(trans::cantit_text(c))}});
          !st.is_ok()) {
        s_.messages.ww(-1, st.error().message);
        break;
      }
    }
  }
  (void)w->go_top();
}

}  // namespace flows
