/*
 * Builds the invoice print cursor in two passes. The first walks the document's lines into plain
 * Row values, looking up the article and storage place of each; the second sorts them if the host
 * asks for it, merges neighbours and writes the cursor. Because the rows are gathered before the
 * old cursor is closed, an error while reading leaves that cursor as it was. The layout file
 * supplies the width and font that decide how many lines a name takes, and it must be measured
 * before the rows are written.
 */
#include "invoicing/clisfv.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "data/documents/keys.h"
#include "lib/values/text_helpers.h"
#include "output/font_metrics.h"
#include "output/page.h"
#include "output/report_layout.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"
#include "runtime/value/codepage.h"
#include "shell/session/window_utilities.h"
#include "transactions/document_writer/area_place.h"
#include "transactions/line_writer/table_locks.h"

namespace invoicing {
namespace {

using lib::trimmed;
using rt::Value;

// The printing schema, in the order of its fields.
constexpr const char* kSchema =
    "fetr C(3), fldo C(2), nrdo N(7), artnr N(7), cant N(10,3), tl C(2), lp N(5), lopa C(15), "
    "tva N(2), tvai N(2), prva N(14,4), redu N(5,1), prun N(14,4), dema C(50), cath C(50), "
    "unma C(10), masa N(10,5), no N(4), cutie N(7,2), bax N(5), palet N(7), lot C({}), "
    "anc N(3), volum N(7,3), lnef N(1), format N(1), dema1 C(50), codbar C(17), nre N(1)";

// One printed row as it is gathered from a line and its article.
struct Row {
  // A row whose article or place is not found keeps these members as they were constructed, and is
  // still printed.
  std::string fetr, fldo, tl, lopa, dema, cath, unma, lot, dema1, codbar;
  rt::Decimal nrdo, artnr, cant, lp, tva, tvai, prva, redu, prun, masa, no, cutie, bax, palet,
      volum;
};

// A column the table does not have gives an empty Value instead of an error, so tables with fewer
// columns can still be read.
rt::Result<Value> field(rt::WorkArea& a, const char* name) {
  if (!a.field_index(name)) return Value();
  return a.value(name);
}

// A value that is not text becomes an empty string; only a failed read is an error.
rt::Result<std::string> text_of(rt::WorkArea& a, const char* name) {
  auto v = field(a, name);
  if (!v) return v.error();
  return v->is_text() ? std::string(v->text()) : std::string();
}

// The counterpart for numbers: a value of another type counts as 0.
rt::Result<rt::Decimal> number_of(rt::WorkArea& a, const char* name) {
  auto v = field(a, name);
  if (!v) return v.error();
  return v->is_number() ? v->number() : rt::Decimal(0);
}

// Reads the fields named into the members given, stopping at the first error.
struct Reader {
  rt::WorkArea& a;
  // Holds the first error. Later calls then do nothing and leave their members untouched, so a
  // caller can list many fields and test `st` once at the end.
  rt::Status st = rt::Status::ok();
  void text(const char* name, std::string& out) {
    if (!st) return;
    auto v = text_of(a, name);
    if (!v) {
      st = v.error();
      return;
    }
    out = *v;
  }
  void number(const char* name, rt::Decimal& out) {
    if (!st) return;
    auto v = number_of(a, name);
    if (!v) {
      st = v.error();
      return;
    }
    out = *v;
  }
};

// Positions `alias` on `key` under `tag`; false when there is no such row (or no such area).
rt::Result<bool> seek_in(rt::Session& session, const std::string& alias, const std::string& tag,
                         const Value& key) {
  // A missing area answers false just like a missing row, so a true answer also proves that the
  // area exists. The call changes the area's order and record, which the caller has to put back.
  rt::WorkArea* a = session.area(alias);
  if (!a) return false;
  if (auto st = a->set_order(tag); !st) return st.error();
  return a->seek(key);
}

// With prva 12.3456 and redu 10 the product is 11.11104, rounded to 11.1110. Rounding before the
// comparison lets lines merge that differ only beyond the fourth decimal.
rt::Decimal net_price(const Row& r) {
  return (r.prva * (rt::Decimal(1) - r.redu / rt::Decimal(100))).round(4);
}

// Used both for merging and for measuring, so the two decisions rest on the same text.
std::string printed_name(const Row& r, const ClisfvSettings& s) {
  shell::ArticleNameParts parts;
  parts.dema = r.dema;
  parts.cath = r.cath;
  parts.cutie = r.cutie;
  parts.lot = r.lot;
  return shell::edenu_text(parts, s.ed_nocutie, s.ed_nolot, false, s.islot);
}

bool by_discount(std::string_view host) {
  const std::string h = rt::ascii_lower(trimmed(host));
  return h.starts_with("lfvrd") || h.starts_with("lisfvrd");
}

// The document's live lines with their articles and storage places, in line order.
rt::Result<std::vector<Row>> document_rows(rt::Session& session, const trans::Document& doc,
                                           const ClisfvSettings& s) {
  rt::WorkArea* lines = session.area(s.lines);
  // The lines are required; the articles and places are optional, and without them their columns
  // stay unfilled.
  if (!lines) return rt::Error(rt::err::kAliasNotFound, fmt::format("Alias {} negasit", s.lines));
  trans::KeepOrder keep_order(*lines);
  // Optional because either area may not be open; they are set before the loop's seeks change
  // those areas.
  std::optional<trans::KeepOrder> keep_articles, keep_places;
  if (rt::WorkArea* a = session.area(s.articles)) keep_articles.emplace(*a);
  if (rt::WorkArea* a = session.area(s.places)) keep_places.emplace(*a);
  // Taken before the key and go_top() move the record, and handed to go_back() at the end.
  const int32_t here = trans::place_of(*lines);
  // The kind takes the width the lines' table gives it (three letters locally, two on the
  // server, whose lines keep the two-letter kind).
  int kind_width = 3;
  // The width is held between 2 and 3: a field of 1 gives 2, a field of 10 gives 3, and a table
  // without `fetr` keeps 3. A key of the wrong width would not match the index.
  for (const rt::FieldInfo& f : lines->afields())
    if (rt::ascii_iequal(f.name, "fetr")) kind_width = std::min(3, std::max(2, f.width));
  auto key = data::doc_key(doc.fetr, doc.fldo, doc.nrdo, kind_width);
  if (!key) return key.error();
  std::vector<Row> rows;
  // The walk is a lambda so that each early return inside it still passes through the clean-up
  // below.
  rt::Status walked = [&]() -> rt::Status {
    if (auto st = lines->set_order(s.line_tag); !st) return st;
    if (auto st = lines->set_key(Value::character(*key)); !st) return st;
    if (auto st = lines->go_top(); !st) return st;
    int no = 0;
    for (; !lines->eof(); (void)lines->skip(1)) {
      // `continue` still runs the loop's skip(1), so a deleted line is stepped over and takes no
      // number.
      if (lines->deleted()) continue;
      Row r;
      Reader line{*lines};
      line.text("fetr", r.fetr);
      line.text("fldo", r.fldo);
      line.number("nrdo", r.nrdo);
      line.number("artnr", r.artnr);
      line.number("cant", r.cant);
      line.text("tl", r.tl);
      line.number("lp", r.lp);
      line.number("tva", r.tva);
      line.number("tvai", r.tvai);
      line.number("prva", r.prva);
      line.number("redu", r.redu);
      line.number("prun", r.prun);
      if (s.islot) line.text("lot", r.lot);
      if (!line.st) return line.st;
      // Without lots each row carries the same eight blanks, whatever lotwi is.
      if (!s.islot) r.lot = std::string(8, ' ');
      // Counts live lines from 1 and later breaks ties in the discount sort.
      r.no = rt::Decimal(++no);
      auto article = seek_in(session, s.articles, s.article_tag, Value::numeric(r.artnr));
      if (!article) return article.error();
      if (*article) {
        // The area needs no null test here, since seek_in() answers true only when it exists.
        Reader fma{*session.area(s.articles)};
        fma.text("dema", r.dema);
        fma.text("cath", r.cath);
        fma.text("unma", r.unma);
        fma.number("masa", r.masa);
        fma.number("cutie", r.cutie);
        fma.number("bax", r.bax);
        fma.number("palet", r.palet);
        fma.number("volum", r.volum);
        fma.text("dema1", r.dema1);
        fma.text("codbar", r.codbar);
        if (!fma.st) return fma.st;
      }
      // The type is cut or padded to two characters and the place right-aligned in five: type "A"
      // and place 12 give "A", four blanks and "12", seven characters in all.
      const std::string place_key = fmt::format("{:<2.2}{:>5}", r.tl, r.lp.to_int64());
      auto place = seek_in(session, s.places, s.place_tag, Value::character(place_key));
      if (!place) return place.error();
      if (*place) {
        auto lopa = text_of(*session.area(s.places), "lopa");
        if (!lopa) return lopa.error();
        r.lopa = *lopa;
      }
      rows.push_back(std::move(r));
    }
    return rt::Status::ok();
  }();
  // The key is cleared before going back, because the record to return to may lie outside this
  // document. A failed walk is reported only after both steps.
  lines->clear_key();
  trans::go_back(*lines, here);
  if (!walked) return walked.error();
  return rows;
}

// The names must be those of kSchema. The four fields not set here, anc, lnef, format and nre, are
// known only when the row is written.
rt::NameValues values_of(const Row& r) {
  return {{"fetr", Value::character(r.fetr)},    {"fldo", Value::character(r.fldo)},
          {"nrdo", Value::numeric(r.nrdo)},      {"artnr", Value::numeric(r.artnr)},
          {"cant", Value::numeric(r.cant)},      {"tl", Value::character(r.tl)},
          {"lp", Value::numeric(r.lp)},          {"lopa", Value::character(r.lopa)},
          {"tva", Value::numeric(r.tva)},        {"tvai", Value::numeric(r.tvai)},
          {"prva", Value::numeric(r.prva)},      {"redu", Value::numeric(r.redu)},
          {"prun", Value::numeric(r.prun)},      {"dema", Value::character(r.dema)},
          {"cath", Value::character(r.cath)},    {"unma", Value::character(r.unma)},
          {"masa", Value::numeric(r.masa)},      {"no", Value::numeric(r.no)},
          {"cutie", Value::numeric(r.cutie)},    {"bax", Value::numeric(r.bax)},
          {"palet", Value::numeric(r.palet)},    {"lot", Value::character(r.lot)},
          {"volum", Value::numeric(r.volum)},    {"dema1", Value::character(r.dema1)},
          {"codbar", Value::character(r.codbar)}};
}

// The printed lines of a name in a field `width` units wide, in the field's font.
int lnef(const std::string& name, int width, const output::Font& font, rt::CodePage page) {
  // Covers the negative answers of edwidth(), so a layout that cannot be measured counts one line
  // per name.
  if (width <= 0) return 1;
  const std::string utf8 = rt::cp::to_utf8(trimmed(name), page);
  const double wide = output::FontMetrics::dejavu(font.bold).text_width(utf8, font.size);
  // The answer stops at 2, even for a name three times as wide as the field. The field's width is
  // in layout units and is converted to points to match the measured text.
  return wide > width * output::kPointsPerUnit ? 2 : 1;
}

// The layout's name field, or null.
output::LayoutObject* name_field(output::ReportLayout& layout) {
  // The first match in band order wins. The pointer leads into `layout` and is good only while
  // that object lives.
  for (output::Band& b : layout.bands()) {
    for (output::LayoutObject& o : b.objects) {
      if (o.kind != output::ObjectKind::Field) continue;
      const std::string e = rt::ascii_lower(o.expr);
      if (e.find("edenu(") != std::string::npos || e.find("dema") != std::string::npos ||
          e.find("denu1") != std::string::npos)
        return &o;
    }
  }
  return nullptr;
}

}  // namespace

bool clisfv_host(std::string_view host) {
  const std::string h = rt::ascii_lower(trimmed(host));
  return h.starts_with("comisf") || h.starts_with("lfv") || h.starts_with("lisfv");
}

int edwidth(const std::filesystem::path& layout_file) {
  // A layout that cannot be loaded gives -1 as well.
  auto layout = output::ReportLayout::load(layout_file);
  if (!layout || !layout->has_header()) return -1;
  output::LayoutObject* f = name_field(*layout);
  if (!f) return -3;
  // The result of saving is ignored: the width is returned even when the file could not be
  // written.
  if (!f->stretch) {
    f->stretch = true;
    (void)layout->save(layout_file);
  }
  return f->w;
}

rt::Result<int> clisfv_make(rt::Session& session, const trans::Document& doc, std::string_view host,
                            const ClisfvSettings& s) {
  // Tested before anything is touched, so another host leaves an existing cursor in place.
  if (!clisfv_host(host)) return 0;
  rt::KeepSelected keep(session);
  const std::filesystem::path layout_file = s.rpath + trimmed(host) + ".rlx";
  const int width = edwidth(layout_file);
  output::Font font;
  // Loaded a second time because edwidth() returns only the width. The font is copied out, as the
  // layout ends with this block; without a name field the default font stays.
  if (auto layout = output::ReportLayout::load(layout_file); layout) {
    if (output::LayoutObject* f = name_field(*layout)) font = f->font;
  }

  auto rows = document_rows(session, doc, s);
  if (!rows) return rows.error();
  if (by_discount(host)) {
    std::stable_sort(rows->begin(), rows->end(), [](const Row& a, const Row& b) {
      if (a.redu != b.redu) return a.redu > b.redu;
      return a.no < b.no;
    });
  }

  if (session.used(kClisfv)) (void)session.close(kClisfv);
  // The lot width fills the placeholder in the schema and is at least 1, so a setting of 0 still
  // gives a valid field.
  auto made = session.create_cursor(kClisfv, fmt::format(kSchema, std::max(1, s.lotwi)));
  if (!made) return made.error();
  rt::WorkArea& c = **made;
  const rt::CodePage page = session.settings().code_page;
  int anc = 0, efnrpo = 0;
  // Points into `rows`, which must not be changed while the loop runs.
  const Row* last = nullptr;
  for (const Row& r : *rows) {
    // Only neighbours merge: names A, A, B, A at one price give three rows, not two.
    if (last != nullptr && printed_name(*last, s) == printed_name(r, s) &&
        net_price(*last) == net_price(r)) {
      // Relies on the cursor still standing on the row inserted last. Quantities 2 and 3 become 5
      // there; the other fields stay those of the first line, and neither anc nor the total grows.
      auto cant = c.value("cant");
      if (!cant) return cant.error();
      if (auto st = c.replace({{"cant", Value::numeric(cant->number() + r.cant)}}); !st)
        return st.error();
      continue;
    }
    rt::NameValues v = values_of(r);
    const int lines = lnef(printed_name(r, s), width, font, page);
    v.emplace_back("anc", Value::numeric(++anc));
    v.emplace_back("lnef", Value::numeric(lines));
    v.emplace_back("format", Value::numeric(0));
    v.emplace_back("nre", Value::numeric(0));
    if (auto st = session.insert_into(kClisfv, v); !st) return st.error();
    // Adds up written rows only: names of 1, 2 and 1 lines answer 4.
    efnrpo += lines;
    last = &r;
  }
  if (auto st = c.go_top(); !st) return st.error();
  return efnrpo;
}

// If the cursor is not open, the error from select() is returned and current() is not reached.
rt::Status clisfv_select(rt::Session& session) {
  if (auto st = session.select(kClisfv); !st) return st;
  return session.current()->go_top();
}

}  // namespace invoicing
