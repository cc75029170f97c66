/*
 * Turns the issuing lines of transfers into an internal place into one document for an external
 * place. begin() proposes places, period and number; select() collects the transfer headers,
 * groups their lines in avize_ and works out what is asked of each stock row; start() counts the
 * groups short of stock and asks whether to go on, and generate() saves one line per group through
 * the engine. dest, dest1, nrdo, data and sel carry the choices between these calls, so begin()
 * comes first and select() before start(). The tables belong to the session, and KeepPlace puts
 * back order and row where a method walks one.
 */
#include "flows/handover/ts2to.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

#include "data/records/field_reads.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"

namespace flows {

using rt::Decimal;
using rt::Value;

// Leaves the calling function with the error. The do/while makes it a single statement, so it can
// stand under an if without braces, and returning the bare error suits functions that answer a
// Status as well as those that answer a Result.
#define TS2TO_TRY(expr)                  \
  do {                                   \
    if (rt::Status st_ = (expr); !st_) { \
      return st_.error();                \
    }                                    \
  } while (0)

namespace {

// The line kinds are the header kinds with "o" added: the lines of a "ts" header are looked up as
// "tso". select() builds the one from the other, so the two lists have to be changed together.
constexpr std::string_view kLineKinds[] = {"tso", "tro"};
constexpr std::string_view kHeaderKinds[] = {"ts", "tr"};

// Turns an alias that is not open into an error, so that callers may dereference the pointer once
// they have tested the result.
rt::Result<rt::WorkArea*> area(rt::Session& s, std::string_view alias) {
  rt::WorkArea* a = s.area(alias);
  if (!a)
    return rt::Error(rt::err::kNoTableInUse, fmt::format("Tabela {} nu este deschisa", alias));
  return a;
}

// Puts the lot width into a cursor's field list. The width is at least 1, so a layout with lotwi 0
// still declares a lot field one character wide.
std::string fields_with_lot(std::string_view fields, int lotwi) {
  std::string out(fields);
  const std::string width = std::to_string(std::max(lotwi, 1));
  for (size_t at = out.find("{lotwi}"); at != std::string::npos; at = out.find("{lotwi}"))
    out.replace(at, 7, width);
  return out;
}

// The area's order and row put back on every path.
class KeepPlace {
 public:
  explicit KeepPlace(rt::WorkArea& a)
      : a_(a), order_(a.order()), eof_(a.eof()), recno_(a.recno()) {}
  // The key range is dropped before the row is sought, since the saved row may lie outside the
  // range the method worked in. A range that was set before the object was made is not brought
  // back.
  ~KeepPlace() {
    a_.clear_key();
    (void)a_.set_order(order_);
    // An area that stood at its end goes back to the end, as it had no row to return to.
    if (eof_ || recno_ <= 0)
      (void)a_.go_eof();
    else
      (void)a_.go(recno_);
  }
  KeepPlace(const KeepPlace&) = delete;
  KeepPlace& operator=(const KeepPlace&) = delete;

 private:
  rt::WorkArea& a_;
  std::string order_;
  bool eof_;
  int32_t recno_;
};

// Calls `body` on each row of the area from its top (in its order and key range), the rows
// marked for deletion passed over; `body` answers whether to go on.
rt::Status live_rows(rt::WorkArea& a, const std::function<rt::Result<bool>()>& body) {
  // `body` has to leave this area on the row it was called for, because the skip below moves on
  // from wherever the area stands.
  TS2TO_TRY(a.go_top());
  while (!a.eof()) {
    if (!a.deleted()) {
      auto more = body();
      if (!more) return more.error();
      if (!*more) return {};
    }
    TS2TO_TRY(a.skip(1));
  }
  return {};
}

// A transfer line's stock key parts (its own place) and the values its group keeps.
rt::Status read_line(const rt::WorkArea& tran, const data::StockKeyLayout& layout,
                     data::StockKeyParts& p, Decimal& cant, Decimal& prva, Decimal& redu,
                     Decimal& tva, bool values = true) {
  // Pairs of field name and target, so that the numbers share one read and one error path.
  for (auto [field, to] : {std::pair{"artnr", &p.artnr},
                           {"lp", &p.lp},
                           {"prun", &p.prun},
                           {"cant", &cant},
                           {"prva", &prva},
                           {"redu", &redu},
                           {"tva", &tva}}) {
    // With `values` off just the three key numbers are read, picked out by the address of their
    // target. row_key() needs this for stock rows, of which nothing but the key parts is asked.
    if (!values && to != &p.artnr && to != &p.lp && to != &p.prun) continue;
    auto v = data::number_of(tran, field);
    if (!v) return v.error();
    *to = *v;
  }
  if (layout.with_prvp) {
    auto v = data::number_of(tran, "prvp");
    if (!v) return v.error();
    p.prvp = *v;
  }
  auto tl = data::text_of(tran, "tl");
  if (!tl) return tl.error();
  // Brings the text to exactly two characters, so that an empty tl and a blank one give the same
  // key: "" becomes two blanks.
  p.tl = (*tl + "  ").substr(0, 2);
  if (layout.islot) {
    auto lot = data::text_of(tran, "lot");
    if (!lot) return lot.error();
    p.lot = *lot;
  }
  return {};
}

// The stock key of the current row of a line or stock table.
rt::Result<std::string> row_key(const rt::WorkArea& a, const data::StockKeyLayout& layout) {
  data::StockKeyParts p;
  Decimal unused;
  TS2TO_TRY(read_line(a, layout, p, unused, unused, unused, unused, false));
  return data::stock_key(layout, p);
}

// The destination of the last header of `kinds` (in table order) whose destination type is
// blank; 0 when none.
rt::Result<Decimal> last_destination(rt::WorkArea& fisdoc, std::string_view kind) {
  Decimal found;
  KeepPlace keep(fisdoc);
  // No order means record order; going from the bottom upwards, the first match is the header
  // written last.
  TS2TO_TRY(fisdoc.set_order(""));
  TS2TO_TRY(fisdoc.go_bottom());
  while (!fisdoc.eof() && fisdoc.recno() > 0) {
    if (!fisdoc.deleted()) {
      auto k = data::text_of(fisdoc, "fetr");
      auto td = data::text_of(fisdoc, "td");
      if (!k) return k.error();
      if (!td) return td.error();
      if (lib::trimmed(*k) == kind && lib::trimmed(*td).empty()) {
        auto d = data::number_of(fisdoc, "dest");
        if (!d) return d.error();
        return *d;
      }
    }
    // Stops on record 1 instead of skipping to before the first row.
    if (fisdoc.recno() == 1) break;
    TS2TO_TRY(fisdoc.skip(-1));
  }
  return found;
}

// The name of place `lp` in `places` (tag lp); empty when it is not there. The area stays on
// the row found, or where it stood.
rt::Result<std::string> place_name(rt::WorkArea& places, const Decimal& lp) {
  const std::string order = places.order();
  TS2TO_TRY(places.set_order("lp"));
  auto found = places.seek(Value::numeric(lp));
  // The order is put back before either result is looked at, so a failed seek does not leave the
  // list in order lp.
  rt::Status back = places.set_order(order);
  if (!found) return found.error();
  if (!back) return back.error();
  if (!*found) return std::string();
  auto name = data::text_of(places, "lopa");
  if (!name) return name.error();
  return lib::trimmed(*name);
}

// The place the list stands on (its first row at the end): name and code.
rt::Status current_place(rt::WorkArea& places, std::string& name, Decimal& lp) {
  if (places.eof()) TS2TO_TRY(places.go_top());
  // Still at the end after going to the top means an empty list: the name is emptied and the code
  // becomes 0.
  if (places.eof()) {
    name.clear();
    lp = Decimal();
    return {};
  }
  auto n = data::text_of(places, "lopa");
  auto c = data::number_of(places, "lp");
  if (!n) return n.error();
  if (!c) return c.error();
  name = lib::trimmed(*n);
  lp = *c;
  return {};
}

// Unlike current_place(), a list standing at its end leaves name and code as they were.
rt::Status take_row(rt::Session& s, std::string_view alias, std::string& name, Decimal& lp) {
  auto a = area(s, alias);
  if (!a) return a.error();
  if ((*a)->eof()) return {};
  auto n = data::text_of(**a, "lopa");
  auto c = data::number_of(**a, "lp");
  if (!n) return n.error();
  if (!c) return c.error();
  name = lib::trimmed(*n);
  lp = *c;
  return {};
}

struct ArticleInfo {
  std::string dema, cath;
  Decimal tva;
  bool known = false;
};

// Looks the article up by number and leaves fmdc where it stood. An article that is not found is
// no error: the texts come back empty and tva is 0.
rt::Result<ArticleInfo> article(rt::WorkArea& fmdc, const Decimal& artnr) {
  KeepPlace keep(fmdc);
  TS2TO_TRY(fmdc.set_order("artnr"));
  auto found = fmdc.seek(Value::numeric(artnr));
  if (!found) return found.error();
  ArticleInfo a;
  if (!*found) return a;
  auto dema = data::text_of(fmdc, "dema");
  auto cath = data::text_of(fmdc, "cath");
  auto tva = data::number_of(fmdc, "tva");
  if (!dema) return dema.error();
  if (!cath) return cath.error();
  if (!tva) return tva.error();
  a.dema = lib::trimmed(*dema);
  a.cath = lib::trimmed(*cath);
  a.tva = *tva;
  a.known = true;
  return a;
}

// The number as it stands in the document key: rounded to a whole number and right-aligned in
// seven characters, so 42 becomes five blanks and "42". A longer number is not cut.
std::string seven(const Decimal& n) { return fmt::format("{:>7}", n.round(0).to_int64()); }

}  // namespace

// The two stages of the form. Before a selection the internal place is on and the button reads
// "Select"; after it the beneficiary and the error list are on and the button reads "Start".
Ts2toControls ts2to_controls(bool sel) {
  Ts2toControls c;
  c.lopad = !sel;
  c.bene = sel;
  c.button1 = sel ? "Start" : "Select";
  c.erori = sel;
  return c;
}

// s_ and m_ are bound through d_, so d_ has to be declared before them in the class. The session
// and the messages must be there and must outlive this object.
Ts2to::Ts2to(Ts2toDeps deps) : d_(std::move(deps)), s_(*d_.session), m_(*d_.messages) {}

// The hook lets a caller fix the day, as the tests do; without it the system date counts.
rt::Date Ts2to::today() const { return d_.today ? d_.today() : rt::Date::today(); }

// Resets the choices, then fills them from the tables: the places from ini(), the period from the
// first and last header in date order, the number as the highest one plus 1. It also ends any
// selection.
rt::Status Ts2to::begin() {
  rt::KeepSelected keep(s_);
  dest = dest1 = Decimal();
  lopad.clear();
  bene.clear();
  TS2TO_TRY(ini());
  // The firm's interface row: whether written data is forced to disk.
  safe_ = false;
  // Without the interface table, or with an empty one, safe_ stays false and generate() does not
  // flush.
  if (rt::WorkArea* f = s_.area("intrfac")) {
    if (f->eof()) TS2TO_TRY(f->go_top());
    if (!f->eof()) {
      auto v = data::logical_of(*f, "safe");
      if (!v) return v.error();
      safe_ = *v;
    }
  }
  // Only the hand-over flag: the engine treats the lines as hand-over lines.
  d_.state->setfex("to");
  auto fisdoc = area(s_, "fisdoc");
  if (!fisdoc) return fisdoc.error();
  m_.ww(1, "Calculare perioada maxima...");
  {
    KeepPlace place(**fisdoc);
    TS2TO_TRY((*fisdoc)->set_order("data"));
    TS2TO_TRY((*fisdoc)->go_top());
    // With no headers at all both dates stay empty.
    dat1 = dat2 = rt::Date();
    if (!(*fisdoc)->eof()) {
      auto v = (*fisdoc)->value("data");
      if (!v) return v.error();
      dat1 = v->date();
    }
    TS2TO_TRY((*fisdoc)->go_bottom());
    if (!(*fisdoc)->eof()) {
      auto v = (*fisdoc)->value("data");
      if (!v) return v.error();
      dat2 = v->date();
    }
  }
  m_.ww(0);
  auto mx = highest_number();
  if (!mx) return mx.error();
  famx = *mx;
  nrdo = famx + Decimal(1);
  data = today();
  sel = false;
  return {};
}

rt::Status Ts2to::ini() {
  rt::KeepSelected keep(s_);
  m_.ww(1, kTs2toInitializare);
  auto fisdoc = area(s_, "fisdoc");
  auto internal = area(s_, "lopad");
  auto external = area(s_, "lopae");
  if (!fisdoc) return fisdoc.error();
  if (!internal) return internal.error();
  if (!external) return external.error();
  // One rule for both places: "ts" headers propose the internal place in lopad and dest, "to"
  // headers the external one in bene and dest1.
  for (auto [kind, places, name, code] :
       {std::tuple{std::string_view("ts"), *internal, &lopad, &dest},
        std::tuple{std::string_view("to"), *external, &bene, &dest1}}) {
    auto last = last_destination(**fisdoc, kind);
    if (!last) return last.error();
    std::string found;
    if (!last->is_zero()) {
      auto n = place_name(*places, *last);
      if (!n) return n.error();
      found = *n;
    }
    // The last destination counts only if its place is still in the list under a name; otherwise
    // the row the list stands on is proposed.
    if (!found.empty()) {
      *name = found;
      *code = *last;
    } else {
      TS2TO_TRY(current_place(*places, *name, *code));
    }
  }
  m_.ww(0);
  return {};
}

rt::Status Ts2to::take_internal() { return take_row(s_, "lopad", lopad, dest); }
rt::Status Ts2to::take_beneficiary() { return take_row(s_, "lopae", bene, dest1); }

// Goes through the live headers of this kind and form. With none of them it answers 0, so the
// first number proposed is 1; with 41 as the highest, 42 comes next.
rt::Result<Decimal> Ts2to::highest_number() {
  auto fisdoc = area(s_, "fisdoc");
  if (!fisdoc) return fisdoc.error();
  Decimal mx;
  KeepPlace keep(**fisdoc);
  // The headers of one kind and form are together in the document key.
  TS2TO_TRY((*fisdoc)->set_order(d_.document_tag));
  TS2TO_TRY((*fisdoc)->set_key(Value::character(fetr + fldo)));
  TS2TO_TRY(live_rows(**fisdoc, [&]() -> rt::Result<bool> {
    auto tipd = data::text_of(**fisdoc, "tipd");
    auto n = data::number_of(**fisdoc, "nrdo");
    if (!tipd) return tipd.error();
    if (!n) return n.error();
    // Numbers taken outside every range do not count.
    if (lib::trimmed(*tipd) != "i" && mx < *n) mx = *n;
    return true;
  }));
  return mx.round(0);
}

// Narrows the headers to kind, form and number in the key; a single live row settles it, so the
// walk ends there. A header marked for deletion leaves its number free.
rt::Result<bool> Ts2to::number_taken(const Decimal& n) {
  auto fisdoc = area(s_, "fisdoc");
  if (!fisdoc) return fisdoc.error();
  KeepPlace keep(**fisdoc);
  TS2TO_TRY((*fisdoc)->set_order(d_.document_tag));
  TS2TO_TRY((*fisdoc)->set_key(Value::character(fetr + fldo + seven(n))));
  bool taken = false;
  TS2TO_TRY(live_rows(**fisdoc, [&]() -> rt::Result<bool> {
    taken = true;
    return false;
  }));
  return taken;
}

// Works in three steps: the headers are gathered first, then the lines of each are checked against
// the stock and added to groups, and at the end the groups are sorted and given their totals. One
// line without its own stock row turns the whole selection into Errors.
rt::Result<Ts2to::Selection> Ts2to::select() {
  rt::KeepSelected keep(s_);
  auto fisdoc = area(s_, "fisdoc");
  auto tran = area(s_, "tran");
  auto stoc = area(s_, "stoc");
  auto fmdc = area(s_, "fmdc");
  if (!fisdoc) return fisdoc.error();
  if (!tran) return tran.error();
  if (!stoc) return stoc.error();
  if (!fmdc) return fmdc.error();
  m_.ww(1, kTs2toVerificare);

  // The headers of the period into the internal place.
  struct Header {
    std::string kind;
    Decimal nrdo;
    rt::Date data;
  };
  std::vector<Header> headers;
  {
    KeepPlace place(**fisdoc);
    TS2TO_TRY((*fisdoc)->set_order("data"));
    TS2TO_TRY((*fisdoc)->set_key_range(Value::date(dat1), Value::date(dat2)));
    TS2TO_TRY(live_rows(**fisdoc, [&]() -> rt::Result<bool> {
      auto k = data::text_of(**fisdoc, "fetr");
      auto f = data::text_of(**fisdoc, "fldo");
      auto td = data::text_of(**fisdoc, "td");
      auto to = data::number_of(**fisdoc, "dest");
      if (!k) return k.error();
      if (!f) return f.error();
      if (!td) return td.error();
      if (!to) return to.error();
      const std::string kind = lib::trimmed(*k);
      if (std::find(std::begin(kHeaderKinds), std::end(kHeaderKinds), kind) ==
          std::end(kHeaderKinds))
        return true;
      // Headers of another form, with a destination type, or for another place are passed over
      // without ending the walk.
      if (lib::trimmed(*f) != fldo || !lib::trimmed(*td).empty() || *to != dest) return true;
      auto n = data::number_of(**fisdoc, "nrdo");
      auto d = (*fisdoc)->value("data");
      if (!n) return n.error();
      if (!d) return d.error();
      headers.push_back({kind, *n, d->date()});
      return true;
    }));
  }

  // Their issuing halves, each with its own stock row and the internal place's.
  using GroupKey = std::tuple<Decimal, std::string, Decimal, Decimal, std::string, Decimal,
                              Decimal>;  // artnr, tl, lp, prun, lot, prva, redu
  // Lines that agree in all seven values add up to one group. The same article at two sale prices
  // therefore makes two groups, even though both draw on one stock row.
  std::map<GroupKey, Aviz> groups;
  std::vector<rt::NameValues> missing;
  const bool with_lot = d_.layout.islot;
  KeepPlace lines(**tran);
  KeepPlace stock(**stoc);
  TS2TO_TRY((*tran)->set_order(d_.document_tag));
  TS2TO_TRY((*stoc)->set_order(d_.stock_tag));
  // The live stock row of a key (rows marked for deletion are no stock).
  auto stock_row = [&](const std::string& key) -> rt::Result<std::optional<Decimal>> {
    auto found = (*stoc)->seek(Value::character(key));
    if (!found) return found.error();
    if (!*found) return std::optional<Decimal>();
    // Several rows may carry the same key when some are marked for deletion, so the search goes on
    // until the key changes. A live row with a stock of 0 is still found; an empty answer means
    // there is no live row.
    while (!(*stoc)->eof()) {
      auto here = row_key(**stoc, d_.layout);
      if (!here) return here.error();
      if (*here != key) break;
      if (!(*stoc)->deleted()) {
        auto q = data::number_of(**stoc, "stoc");
        if (!q) return q.error();
        return std::optional<Decimal>(*q);
      }
      TS2TO_TRY((*stoc)->skip(1));
    }
    return std::optional<Decimal>();
  };
  for (const Header& h : headers) {
    const std::string line_kind = h.kind + "o";
    if (std::find(std::begin(kLineKinds), std::end(kLineKinds), line_kind) == std::end(kLineKinds))
      continue;
    TS2TO_TRY((*tran)->set_key(Value::character(line_kind + fldo + seven(h.nrdo))));
    TS2TO_TRY(live_rows(**tran, [&]() -> rt::Result<bool> {
      data::StockKeyParts p;
      std::string tl;
      Decimal cant, prva, redu, tva;
      TS2TO_TRY(read_line(**tran, d_.layout, p, cant, prva, redu, tva));
      tl = p.tl;
      auto own_key = data::stock_key(d_.layout, p);
      if (!own_key) return own_key.error();
      auto own = stock_row(*own_key);
      if (!own) return own.error();
      // A line whose own stock row is gone is listed as an error, not grouped. The walk goes on,
      // so that the list shows all such lines at once.
      if (!*own) {
        // artnr has to stay the first pair: fill_erori() sorts and looks up the article by
        // front().
        missing.push_back({{"artnr", Value::numeric(p.artnr)},
                           {"tl", Value::character(tl)},
                           {"lp", Value::numeric(p.lp)},
                           {"lot", Value::character(p.lot)},
                           {"prun", Value::numeric(p.prun)},
                           {"fetr", Value::character(line_kind)},
                           {"fldo", Value::character(fldo)},
                           {"nrdo", Value::numeric(h.nrdo)},
                           {"data", Value::date(h.data)}});
        return true;
      }
      if (!missing.empty()) return true;  // the errors block the selection: no groups needed
      data::StockKeyParts at = p;
      // The same goods as they lie at the internal place: blank tl and place dest, the other key
      // parts unchanged. generate() writes its lines with these same two values.
      at.tl = "  ";
      at.lp = dest;
      auto internal_key = data::stock_key(d_.layout, at);
      if (!internal_key) return internal_key.error();
      auto internal = stock_row(*internal_key);
      if (!internal) return internal.error();
      if (!*internal) return true;  // no stock row at the internal place: no part
      GroupKey key{p.artnr, tl, p.lp, p.prun, with_lot ? p.lot : std::string(), prva, redu};
      auto [it, made] = groups.try_emplace(key);
      Aviz& g = it->second;
      // The first line of a group sets its values and later ones add to sum_cant. tva is not in
      // the group key, so the rate kept is that of the first line.
      if (made) {
        g.artnr = p.artnr;
        g.tl = tl;
        g.lp = p.lp;
        g.prun = p.prun;
        g.lot = with_lot ? p.lot : std::string();
        g.prva = prva;
        g.redu = redu;
        g.tva = tva;
        g.stoc = **internal;
        g.stock_key = *internal_key;
      }
      g.sum_cant += cant;
      return true;
    }));
    (*tran)->clear_key();
  }

  // Counts lines, not articles: an article missing on three lines counts three times.
  erori_ = missing.size();
  avize_.clear();
  if (!missing.empty()) {
    TS2TO_TRY(fill_erori(missing));
    m_.ww(0);
    m_.ww(1, kTs2toInexistente);
    return Selection::Errors;
  }
  m_.ww(1, kTs2toSelectie);
  for (auto& [key, g] : groups) avize_.push_back(std::move(g));
  // By article, then sale price (the map's order within them).
  std::stable_sort(avize_.begin(), avize_.end(), [](const Aviz& a, const Aviz& b) {
    return std::tie(a.artnr, a.prva) < std::tie(b.artnr, b.prva);
  });
  // Adds up the need per stock row and gives the total to each group on that row. With groups of 6
  // and 5 on a row holding 10, both get nec_tot 11, so the shortage shows although neither group
  // alone exceeds the stock.
  std::map<std::string, Decimal> per_row;
  for (const Aviz& a : avize_) per_row[a.stock_key] += a.sum_cant;
  for (Aviz& a : avize_) a.nec_tot = per_row[a.stock_key];
  TS2TO_TRY(fill_avize());
  m_.ww(0);
  // An empty selection does not set sel, so the form does not move on to the second stage.
  if (avize_.empty()) return Selection::Empty;
  sel = true;
  return Selection::Selected;
}

// Builds the cursor erori anew; one left from an earlier selection is closed first, as the alias
// is used again. The rows come out by article, and lines of one article keep the order they were
// found in.
rt::Status Ts2to::fill_erori(const std::vector<rt::NameValues>& rows) {
  rt::KeepSelected keep(s_);
  if (s_.area("erori")) (void)s_.close(s_.area("erori")->number());
  auto cur = s_.create_cursor("erori", fields_with_lot(kEroriFields, d_.layout.lotwi));
  if (!cur) return cur.error();
  auto fmdc = area(s_, "fmdc");
  if (!fmdc) return fmdc.error();
  std::vector<rt::NameValues> sorted = rows;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const rt::NameValues& a, const rt::NameValues& b) {
                     return a.front().second.number() < b.front().second.number();
                   });
  // Each row is copied, because the article's name and cath are added to it before the insert.
  for (rt::NameValues r : sorted) {
    auto a = article(**fmdc, r.front().second.number());
    if (!a) return a.error();
    r.push_back({"dema", Value::character(a->dema)});
    r.push_back({"cath", Value::character(a->cath)});
    TS2TO_TRY(s_.insert_into("erori", r));
  }
  return (*cur)->go_top();
}

// Builds the cursor avize anew from avize_, in the same order. generate() works from avize_ and
// not from this cursor, so a change made to the cursor's rows does not reach the document.
rt::Status Ts2to::fill_avize() {
  rt::KeepSelected keep(s_);
  if (s_.area("avize")) (void)s_.close(s_.area("avize")->number());
  auto cur = s_.create_cursor("avize", fields_with_lot(kAvizeFields, d_.layout.lotwi));
  if (!cur) return cur.error();
  auto fmdc = area(s_, "fmdc");
  if (!fmdc) return fmdc.error();
  for (const Aviz& g : avize_) {
    auto a = article(**fmdc, g.artnr);
    if (!a) return a.error();
    TS2TO_TRY(s_.insert_into("avize", {{"artnr", Value::numeric(g.artnr)},
                                       {"dema", Value::character(a->dema)},
                                       {"cath", Value::character(a->cath)},
                                       {"tl", Value::character(g.tl)},
                                       {"lp", Value::numeric(g.lp)},
                                       {"prun", Value::numeric(g.prun)},
                                       {"lot", Value::character(g.lot)},
                                       {"prva", Value::numeric(g.prva)},
                                       {"tva", Value::numeric(g.tva)},
                                       {"redu", Value::numeric(g.redu)},
                                       {"sum_cant", Value::numeric(g.sum_cant)},
                                       {"stoc", Value::numeric(g.stoc)},
                                       {"nec_tot", Value::numeric(g.nec_tot)}}));
  }
  return (*cur)->go_top();
}

// Counts groups, not stock rows: two groups sharing one short row give 2. A need equal to the
// stock is no error.
int Ts2to::eerr() const {
  return static_cast<int>(std::count_if(avize_.begin(), avize_.end(),
                                        [](const Aviz& a) { return a.nec_tot > a.stoc; }));
}

// Groups short of stock do not forbid the document: the user is told how many there are, may see
// the list, and decides. With none of them generate() runs without a question.
rt::Result<Ts2toWritten> Ts2to::start(const std::function<void()>& list_errors) {
  if (const int n = eerr(); n > 0) {
    m_.ww(-1, fmt::format("Exista {} erori, apasati o tasta pt a lista..", n));
    if (list_errors) list_errors();
    // An answer other than yes ends the selection, and the empty result tells the caller that
    // nothing was written.
    if (m_.nuda(kTs2toContinuati) != lib::kNuda_Da) {
      m_.ww(-1, kTs2toNuSauCreat);
      sel = false;
      return Ts2toWritten{};
    }
  }
  return generate();
}

// Writes the document for the groups of avize_. A number already taken or a date that is refused
// returns early with zero counts and keeps the selection, so the user can try again with the
// corrected value.
rt::Result<Ts2toWritten> Ts2to::generate() {
  rt::KeepSelected keep(s_);
  Ts2toWritten out;
  // Another station may have written this number since it was typed.
  auto taken = number_taken(nrdo);
  if (!taken) return taken.error();
  if (*taken) {
    m_.ww(-1, kTs2toDocumentExistent);
    auto mx = highest_number();
    if (!mx) return mx.error();
    famx = *mx;
    nrdo = famx + Decimal(1);
    return out;
  }
  // The header is set up once, before the loop, and stays in the shared state while the lines are
  // saved, so that they all go to one document.
  trans::State& st = *d_.state;
  st.doc = trans::Document{};
  st.doc.fetr = fetr;
  st.doc.fldo = fldo;
  st.doc.nrdo = nrdo;
  st.doc.data = data;
  st.doc.dest = dest1;
  st.doc.td = "  ";
  st.doc.first = true;
  st.setfex(fetr);
  trans::DateRules rules = d_.dates;
  rules.today = today();
  // On a refusal the form takes over the date the check left in the state, or today if it left
  // none.
  if (!trans::datav(st, m_, rules, rt::Date())) {
    data = st.doc.data.is_empty() ? today() : st.doc.data;
    return out;
  }
  auto fmdc = area(s_, "fmdc");
  if (!fmdc) return fmdc.error();
  m_.ww(1, kTs2toGenerare);
  const size_t total = avize_.size();
  std::vector<std::string> refusals;
  for (size_t i = 0; i < total; ++i) {
    const Aviz& g = avize_[i];
    m_.ww(1, fmt::format("{}/{}", i + 1, total));
    auto a = article(**fmdc, g.artnr);
    if (!a) return a.error();
    // A fresh line for each group, so that nothing of the line before is carried over.
    st.line = trans::Line{};
    st.line.artnr = g.artnr;
    st.line.prun = g.prun;
    st.line.prva = g.prva;
    st.line.lot = g.lot;
    st.line.cant = g.sum_cant;
    st.line.tl = "  ";
    // The goods leave the internal place, not the place on the transfer line, which the group
    // keeps in g.lp.
    st.line.lp = dest;
    // The rate comes from the article as it stands now; the one kept in the group is what the
    // cursor avize shows.
    st.line.tva = a->tva;
    st.line.dema = a->dema;
    const trans::LineResult r = d_.engine->lines().save();
    // A refused line does not stop the rest. The refusals are counted, and after the loop the
    // first message is shown, as in "2 din 5" followed by the reason.
    if (r.written) {
      ++out.written;
      out.nrdo = st.doc.nrdo;
    } else {
      ++out.refused;
      refusals.push_back(r.message);
    }
  }
  // Flushed once after the loop and not per line; if no line was written there is nothing to force
  // to disk.
  if (out.written > 0 && safe_) {
    for (const char* alias : {"tran", "fisdoc", "stoc"})
      if (rt::WorkArea* w = s_.area(alias)) TS2TO_TRY(w->flush());
  }
  m_.ww(0);
  if (out.refused > 0) {
    std::string why = refusals.empty() ? std::string() : refusals.front();
    m_.ww(-1, fmt::format("Pozitii neinregistrate: {} din {}{}", out.refused, total,
                          why.empty() ? "" : " (" + why + ")"));
  }
  // The selection is used up even when some lines were refused. The highest number is then read
  // again, so that the form proposes the one after the document just written.
  sel = false;
  avize_.clear();
  auto mx = highest_number();
  if (!mx) return mx.error();
  famx = *mx;
  nrdo = famx + Decimal(1);
  data = today();
  return out;
}

// Steps back one stage: with a selection active it ends that and answers false, otherwise it
// answers true, as there is nothing left to undo.
bool Ts2to::renunta() {
  if (sel) {
    sel = false;
    return false;
  }
  return true;
}

// Checks a number typed by the user against `previous`, the one before it. An unchanged number is
// accepted without a lookup; a taken one is replaced by famx plus 1, where famx is the highest
// number as last read by begin() or generate().
rt::Status Ts2to::nrdov(const Decimal& previous) {
  if (nrdo == previous) return {};
  auto taken = number_taken(nrdo);
  if (!taken) return taken.error();
  if (*taken) {
    m_.ww(-1, kTs2toDocumentExistent);
    nrdo = famx + Decimal(1);
    return {};
  }
  // The optional hook is asked only about a number that is still free; if it answers false, the
  // number is replaced in the same way, without a message from here.
  if (d_.chknrdo) {
    auto ok = d_.chknrdo(nrdo);
    if (!ok) return ok.error();
    if (!*ok) nrdo = famx + Decimal(1);
  }
  return {};
}

}  // namespace flows
