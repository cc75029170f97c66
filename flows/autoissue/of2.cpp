/*
 * Copies the lines of a source document into the work table traut, one row per article, and later
 * posts that table into a new document. sel builds the table, from the server when a link is set
 * and from local tables otherwise; action then runs the later steps by name. Before posting,
 * addfsd1 may refuse; addfsd2 ties the new document to its source; URM writes the lines, either
 * from the lots in cout or straight from traut, depending on the document kind. Lots point to
 * their requested line by its record number in traut, so the table must not be rebuilt or
 * reordered physically between allocation and posting.
 */
#include "flows/autoissue/of2.h"

#include <fmt/format.h>

#include <map>
#include <set>
#include <vector>

#include "data/table_opening/run_tables.h"
#include "flows/autoissue/issue_lots.h"
#include "flows/linking.h"
#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"
#include "transactions/auto_docs/traut_lines.h"
#include "transactions/line_writer/server_exec.h"

namespace flows {
namespace {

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

// The selected area, order and record of a work area put back on every way out.
class Keep {
 public:
  Keep(rt::Session& s, rt::WorkArea& w)
      : s_(s), w_(w), selected_(s.selected()), order_(w.order()), recno_(w.recno()) {}
  ~Keep() {
    (void)w_.set_order(order_);
    // A record number outside 1 to reccount is not gone to; the pointer then stays where the work
    // in between left it.
    if (recno_ > 0 && recno_ <= static_cast<int32_t>(w_.reccount())) (void)w_.go(recno_);
    (void)s_.select(selected_);
  }
  Keep(const Keep&) = delete;
  Keep& operator=(const Keep&) = delete;

 private:
  rt::Session& s_;
  rt::WorkArea& w_;
  int selected_;
  std::string order_;
  int32_t recno_;
};

// One line of the source.
struct SourceLine {
  rt::Decimal no, artnr, cant, prva, tva, redu;
};

// The lines of document `key` in `alias` through its tag `tag`, whose expression begins with
// the document key, in the tag's order (the line number's).
rt::Result<std::vector<SourceLine>> source_lines(rt::Session& s, const std::string& alias,
                                                 const std::string& tag, const std::string& key) {
  auto found = s.find(alias);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  Keep keep(s, w);
  // The key expression below is evaluated through the session, so this area has to be the selected
  // one.
  if (auto st = s.select(w.number()); !st.is_ok()) return st.error();
  if (auto st = w.set_order(tag); !st.is_ok()) return st.error();
  rt::Settings& settings = s.settings();
  const bool exact = settings.exact;
  // With exact off, the seek accepts a tag key that merely begins with the document key. The
  // caller's setting goes back before the result is checked, so a failed seek does not leave it
  // changed.
  settings.exact = false;
  auto hit = w.seek(rt::Value::character(key));
  settings.exact = exact;
  if (!hit) return hit.error();
  const std::string expr = w.current_order()->key_expression();
  std::vector<SourceLine> out;
  while (*hit && !w.eof()) {
    auto k = rt::evaluate(expr, s, s.settings());
    if (!k) return k.error();
    // The tag keeps a document's lines together, so the first key with another beginning ends the
    // read. A deleted line is only passed over and does not end it.
    if (!k->is_text() || !k->text().starts_with(key)) break;
    if (!w.deleted()) {
      out.push_back({number_of(w, "no"), number_of(w, "artnr"), number_of(w, "cant"),
                     number_of(w, "prva"), number_of(w, "tva"), number_of(w, "redu")});
    }
    if (auto st = w.skip(); !st.is_ok()) return st.error();
  }
  return out;
}

// The article's row of the nomenclature alias (by its tag artnr); empty names when missing.
rt::Result<Of2Article> article(rt::Session& s, const std::string& alias, const rt::Decimal& artnr) {
  // Only the article number is set before the seek, so an article that is not found comes back as
  // a valid result with empty names; an error means the alias, the order or the seek failed.
  Of2Article a;
  a.artnr = artnr;
  auto found = s.find(alias);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  Keep keep(s, w);
  if (auto st = w.set_order("artnr"); !st.is_ok()) return st.error();
  auto hit = w.seek(rt::Value::numeric(artnr));
  if (!hit) return hit.error();
  if (*hit) {
    a.dema = lib::trimmed(text_of(w, "dema"));
    a.cath = lib::trimmed(text_of(w, "cath"));
    a.prva = number_of(w, "prva");
    a.tva = number_of(w, "tva");
  }
  return a;
}

// The source's lines on the server, each with its article's name, code, price and VAT rate.
rt::Result<std::vector<std::pair<SourceLine, Of2Article>>> server_lines(trans::ServerLink& link,
                                                                        const Link& source) {
  // Only the table name is formatted into the text, chosen from two literals; the document key
  // travels as bound values. The joins are inner: a line whose article is not in fismat, or whose
  // document has no row in fisdoc, does not come back.
  const std::string sql = fmt::format(
      "select tr.`No`, tr.`artnr`, tr.`cant`, tr.`prva`, tr.`tva`, tr.`redu`, m.`dema`, "
      "m.`cath`, m.`prva`, m.`tva` from `{}` tr "
      "join `fismat` m on m.`artnr` = tr.`artnr` "
      "join `fisdoc` h on h.`fetr` = tr.`fetr` and h.`fldo` = tr.`fldo` and h.`nrdo` = tr.`nrdo` "
      "where tr.`fetr` = ?p0 and tr.`fldo` = ?p1 and tr.`nrdo` = ?p2 order by tr.`No`",
      source.ft == "cc" ? "ctran" : "tran");
  auto r = trans::server_exec(link, sql,
                              {rt::Value::character(source.ft), rt::Value::character(source.fd),
                               rt::Value::numeric(rt::Decimal(source.nd))});
  if (!r) return r.error();
  std::vector<std::pair<SourceLine, Of2Article>> out;
  if (r->result_sets.empty()) return out;
  auto number = [](const rt::Value& v) { return v.is_number() ? v.number() : rt::Decimal(0); };
  auto text = [](const rt::Value& v) {
    return v.is_text() ? lib::trimmed(v.text()) : std::string();
  };
  for (const auto& row : r->result_sets.front().rows) {
    // The indexes up to 9 below are read unchecked, so a row shorter than the ten selected columns
    // is passed over. A change to the select list has to be followed here and in the two
    // initialisers.
    if (row.size() < 10) continue;
    SourceLine l{number(row[0]), number(row[1]), number(row[2]),
                 number(row[3]), number(row[4]), number(row[5])};
    // The initialiser is positional: price and VAT rate come before name and code, unlike the
    // order of the columns in the query.
    Of2Article a{l.artnr, number(row[8]), number(row[9]), text(row[6]), text(row[7])};
    out.emplace_back(l, std::move(a));
  }
  return out;
}

// The columns of traut as sel creates it. sel leaves t_c, t_c1, adaosmin, adaosmed and redu1 as
// append_blank made them; HOSTREAD later reads redu1 as a percentage taken off the price.
const std::vector<rt::dbf::FieldSpec>& traut_fields() {
  static const std::vector<rt::dbf::FieldSpec> f = {
      {"det", 'L', 1, 0},      {"denumire", 'C', 100, 0}, {"pvofer", 'N', 13, 4},
      {"pftva", 'N', 13, 4},   {"cant", 'N', 10, 3},      {"artnr", 'N', 8, 0},
      {"tva", 'N', 2, 0},      {"redu", 'N', 5, 1},       {"no", 'N', 4, 0},
      {"cantit", 'C', 10, 0},  {"tcant_", 'N', 10, 3},    {"semmi", 'C', 1, 0},
      {"t_c", 'N', 3, 0},      {"t_c1", 'N', 3, 0},       {"adaosmin", 'N', 6, 1},
      {"adaosmed", 'N', 6, 1}, {"redu1", 'N', 5, 1},      {"prvr", 'N', 13, 4}};
  return f;
}

rt::Value num(const rt::Decimal& d) { return rt::Value::numeric(d); }

// A server procedure over two documents (kind, form and number of each), bound.
rt::Status call_pair(trans::ServerLink& link, std::string_view proc, const Link& d1,
                     const Link& d2) {
  // The order of the two documents matters to the procedure: addfsd21 is given the source first
  // and then the document it joins, addfsd20 the new document first and then the receipt.
  const std::vector<rt::Value> values = {rt::Value::character(d1.ft), rt::Value::character(d1.fd),
                                         rt::Value::numeric(d1.nd),   rt::Value::character(d2.ft),
                                         rt::Value::character(d2.fd), rt::Value::numeric(d2.nd)};
  auto r = trans::server_exec(link, fmt::format("call `{}`(?p0, ?p1, ?p2, ?p3, ?p4, ?p5)", proc),
                              values);
  if (!r) return r.error();
  return rt::Status::ok();
}

}  // namespace

// Splits the document kinds in two: those for which this is true are posted from the lots of cout
// and must pass the details check, the others are posted straight from traut. Case and surrounding
// blanks do not count, so "VA " is the same as "va". Kind "to" belongs here only while the avdflow
// setting is on.
bool Of2::allocation_kind(const trans::State& state) const {
  const std::string k = rt::ascii_lower(lib::trimmed(state.doc.fetr));
  return k == "va" || k == "vr" || (k == "to" && s_.settings.avdflow);
}

// Markup in percent of the cost: a price of 12 over a cost of 10 gives 20.00. A zero cost gives 0
// instead of a division by zero.
rt::Decimal Of2::PADAOS(const rt::Decimal& pv, const rt::Decimal& pu) {
  if (pu.is_zero()) return rt::Decimal(0);
  return ((pv - pu) / pu * rt::Decimal(100)).round(2);
}

// Reads the source lines, merges them by article, then creates traut anew and fills it. The key
// must parse as a document link, otherwise nothing is touched and an error is returned.
rt::Status Of2::sel(const trans::State& state, const std::string& selkey) {
  const std::optional<Link> source = parse_key(selkey);
  if (!source) return rt::Error(rt::err::kFunctionArgument, "Documentul sursa lipseste.");
  const bool order_source = source->ft == "cc";
  // The source is recent while the new document is less than ujcmd_zile days after it.
  bool recent = true;
  // Without a frame, with a level outside 1 to 4 or with either date empty, the source counts as
  // recent. With ujcmd_zile at 30, a document 29 days after its source is still recent and one 30
  // days after is not.
  if (s_.frame) {
    const Dflow& d = s_.frame->key(s_.frame->activepage);
    if (d.xlevel >= 1 && d.xlevel <= 4) {
      const rt::Date& from = d.dt[static_cast<size_t>(d.xlevel)];
      if (!from.is_empty() && !state.doc.data.is_empty())
        recent = state.doc.data.minus(from) < s_.settings.ujcmd_zile;
    }
  }
  const std::string rule = rt::ascii_lower(lib::trimmed(s_.settings.traut_pret));
  std::vector<SourceLine> read;
  std::map<std::string, Of2Article> articles;  // read with the lines on the server
  if (s_.link) {
    auto on_server = server_lines(*s_.link, *source);
    if (!on_server) return on_server.error();
    for (auto& [l, a] : *on_server) {
      articles.emplace(l.artnr.to_string(), a);
      read.push_back(l);
    }
  } else {
    // The order lines stand under the lines' alias only while an order is entered: for any
    // other document the order table is opened for the read.
    data::RunTables opened(s_.session);
    if (order_source && !s_.session.area(s_.ctran) && !s_.dpath.empty()) {
      if (auto st = opened.open(s_.dpath + "ctran.dbf", s_.ctran.c_str()); !st) return st.error();
    }
    auto local = order_source ? source_lines(s_.session, s_.ctran, s_.ctran_tag, selkey)
                              : source_lines(s_.session, s_.tran, s_.tran_tag, selkey);
    if (!local) return local.error();
    read = std::move(*local);
  }
  const std::vector<SourceLine>* lines = &read;
  // One row per article, in the order of its first line; the quantities summed.
  std::vector<SourceLine> rows;
  // Maps an article to its index in rows. Article 7 with quantity 2 and later 3 becomes one row of
  // 5, which keeps the price, VAT rate, discount and line number of its first line.
  std::map<std::string, size_t> at;
  for (const SourceLine& l : *lines) {
    const std::string a = l.artnr.to_string();
    auto it = at.find(a);
    if (it == at.end()) {
      at.emplace(a, rows.size());
      rows.push_back(l);
    } else {
      rows[it->second].cant = rows[it->second].cant + l.cant;
    }
  }
  // A table left from an earlier pick is closed first, because the new one takes the same alias
  // and file name.
  if (s_.session.used(s_.traut)) {
    if (auto st = s_.session.close(s_.traut); !st.is_ok()) return st;
  }
  const int selected = s_.session.selected();
  auto made = s_.session.create_table(s_.folder + "traut.dbf", traut_fields(), s_.traut);
  if (!made) return made.error();
  rt::WorkArea& w = **made;
  for (const SourceLine& r : rows) {
    rt::Result<Of2Article> a = Of2Article{};
    // Articles that came with the server's lines are used as they are; after a local read the map
    // is empty and each article is looked up in the nomenclature.
    if (auto known = articles.find(r.artnr.to_string()); known != articles.end()) {
      a = known->second;
    } else {
      a = article(s_.session, s_.fma, r.artnr);
    }
    if (!a) return a.error();
    const rt::Decimal current = s_.current_price ? s_.current_price(*a) : a->prva;
    rt::Decimal pftva = r.prva;
    // Rule "nm" takes the current price in all cases and "tr" the price of the source line. Any
    // other rule keeps the source's price while the source is recent and takes the current one
    // after that.
    if (rule == "nm" || (rule != "tr" && !recent)) pftva = current;
    std::string name = a->dema;
    if (!a->cath.empty()) name += " " + a->cath;
    // pvofer keeps the source's price even when pftva was replaced by the current one, and prvr
    // holds the current price either way, so the three can be compared later.
    rt::NameValues v = {{"det", rt::Value::logical(false)},
                        {"denumire", rt::Value::character(name)},
                        {"pvofer", num(r.prva)},
                        {"pftva", num(pftva)},
                        {"cant", num(r.cant)},
                        {"artnr", num(r.artnr)},
                        {"tva", num(r.tva)},
                        {"redu", num(r.redu)},
                        {"no", num(r.no)},
                        {"cantit", rt::Value::character(trans::cantit_text(r.cant))},
                        {"tcant_", num(r.cant)},
                        {"semmi", rt::Value::character("-")},
                        {"prvr", num(current)}};
    if (auto st = w.append_blank(); !st.is_ok()) return st;
    if (auto st = w.replace(v); !st.is_ok()) return st;
  }
  (void)w.go_top();
  (void)s_.session.select(selected);
  return rt::Status::ok();
}

// A false result refuses the document. Whether the source may still be used is asked only for a
// new document, not when lines are added to the current one. A detaliiadd that returns true
// settles the matter and skips the details check.
bool Of2::addfsd1(const trans::State& state) {
  const bool current = s_.doccurent && s_.doccurent();
  if (!current && s_.frame) {
    Entering e{state.doc.fetr, state.doc.fldo, {state.doc.ft, state.doc.fd, 0}};
    const Dflow& d = s_.frame->key(s_.frame->activepage);
    if (!d.may_make(lib::trimmed(state.doc.fetr), lib::trimmed(state.doc.fldo), e)) {
      s_.messages.ww(-1, Dflow::kUsedSource);
      return false;
    }
  }
  if (s_.detaliiadd && s_.detaliiadd()) return true;
  return DETALIIOK(state);
}

rt::Status Of2::addfsd2(trans::State& state) {
  if (!s_.frame) return rt::Status::ok();
  Dflow& d = s_.frame->key(s_.frame->activepage);
  Entering e{state.doc.fetr, state.doc.fldo, {state.doc.ft, state.doc.fd, 0}};
  const Link made{lib::trimmed(state.doc.fetr), lib::trimmed(state.doc.fldo),
                  state.doc.nrdo.to_int64()};
  // Both branches work with this link: the first sets it from the frame, the second hands it blank
  // to link_local. Its final value is what the document stores.
  Link header;
  if (s_.link && s_.doccurent && s_.doccurent()) {
    // Lines added to the document shown: the new source joins the chain of that document,
    // whose link stays as it is.
    header = Link{d.kft, d.kfd, d.knd};
    const Link source = s_.source ? s_.source() : Link{};
    // If either link is blank there is nothing to join on the server, but fill1 still runs with
    // the header as it is.
    if (!source.blank() && !header.blank()) {
      if (auto st = call_pair(*s_.link, "addfsd21", source, header); !st.is_ok()) return st;
    }
    Entering now = e;
    now.header = header;
    if (auto f = d.fill1(d.key, now); !f) return f.error();
  } else {
    // A sale made from a receipt draft on the server: the receipt's other documents let go of
    // it first, so that it stays the source of this one only.
    if (s_.link && s_.frame->activepage == 4 && d.ft01 == "re") {
      if (auto receipt = parse_key(d.xkey(1))) {
        if (auto st = call_pair(*s_.link, "addfsd20", made, *receipt); !st.is_ok()) return st;
      }
    }
    if (auto st = link_local(d, made, header, e); !st.is_ok()) return st;
  }
  // Set only after the calls above succeeded, so an error leaves the link fields of the document
  // unchanged. The refresh comes last and so sees the new link.
  state.doc.ft = header.ft;
  state.doc.fd = header.fd;
  state.doc.nd = rt::Decimal(header.nd);
  if (s_.refresh) s_.refresh();
  return rt::Status::ok();
}

// Documents posted straight from traut have no details to check and pass. For the others a missing
// details object counts as a failed check. meminfos runs whether the check passed or not.
bool Of2::DETALIIOK(const trans::State& state) {
  if (!allocation_kind(state)) return true;
  const bool ok = s_.details != nullptr && s_.details->check(*this);
  if (!ok) s_.messages.ww(-1, kExistaErori);
  if (s_.meminfos) s_.meminfos();
  return ok;
}

// Lists the requested lines with stock, average cost and markup. out and artnr grow together, so
// index i means the same line in both when the sums are joined at the end. Without a traut area
// the list is empty and no error is raised.
rt::Result<std::vector<Of2StockRow>> Of2::tstoc() {
  std::vector<Of2StockRow> out;
  std::vector<rt::Decimal> artnr;
  rt::WorkArea* t = s_.session.area(s_.traut);
  if (t == nullptr) return out;
  {
    Keep keep(s_.session, *t);
    const auto count = static_cast<int32_t>(t->reccount());
    for (int32_t r = 1; r <= count; ++r) {
      if (auto st = t->go(r); !st.is_ok()) return st.error();
      if (t->deleted()) continue;
      const std::string name = lib::trimmed(text_of(*t, "denumire"));
      out.push_back({name, number_of(*t, "cant"), number_of(*t, "pftva"), {}, {}, {}});
      artnr.push_back(number_of(*t, "artnr"));
    }
  }
  // Stock and cost x stock per article.
  std::map<std::string, std::pair<rt::Decimal, rt::Decimal>> sums;
  std::set<std::string> wanted;
  // A set, so an article is asked for once. Articles are keyed by their decimal's text throughout,
  // so any new lookup has to go through to_string as well.
  for (const rt::Decimal& a : artnr) wanted.insert(a.to_string());
  if (s_.link) {
    std::string marks;
    std::vector<rt::Value> values;
    for (const std::string& a : wanted) {
      // The size before the push is the index of the value about to be added: three articles give
      // "?p0, ?p1, ?p2".
      marks += fmt::format("{}?p{}", marks.empty() ? "" : ", ", values.size());
      values.push_back(rt::Value::numeric(*rt::Decimal::parse(a)));
    }
    // Without articles the list would be "in ()", which is not valid SQL, so the query is skipped.
    if (!values.empty()) {
      auto r = trans::server_exec(
          *s_.link,
          fmt::format("select `artnr`, sum(`stoc`), sum(`prun` * `stoc`) from `stoc` "
                      "where `artnr` in ({}) group by `artnr`",
                      marks),
          values);
      if (!r) return r.error();
      if (!r->result_sets.empty()) {
        for (const auto& row : r->result_sets.front().rows) {
          if (row.size() < 3 || !row[0].is_number()) continue;
          sums[row[0].number().to_string()] = {
              row[1].is_number() ? row[1].number() : rt::Decimal(0),
              row[2].is_number() ? row[2].number() : rt::Decimal(0)};
        }
      }
    }
  } else if (rt::WorkArea* st = s_.session.area(s_.stoc)) {
    Keep keep(s_.session, *st);
    // Every record is visited by its number, so no index order is needed; Keep puts the former one
    // back.
    if (auto o = st->set_order(""); !o.is_ok()) return o.error();
    const auto count = static_cast<int32_t>(st->reccount());
    for (int32_t r = 1; r <= count; ++r) {
      if (auto g = st->go(r); !g.is_ok()) return g.error();
      if (st->deleted()) continue;
      const std::string a = number_of(*st, "artnr").to_string();
      if (!wanted.contains(a)) continue;
      const rt::Decimal q = number_of(*st, "stoc");
      auto& [stock, cost] = sums[a];
      stock = stock + q;
      cost = cost + number_of(*st, "prun") * q;
    }
  }
  for (size_t i = 0; i < out.size(); ++i) {
    auto it = sums.find(artnr[i].to_string());
    // An article without any stock row keeps the default values of its stock fields.
    if (it == sums.end()) continue;
    const auto& [stock, cost] = it->second;
    out[i].stoc = stock;
    // The cost is weighted by quantity: 10 pieces at 2 and 30 at 3 give 110 / 40 = 2.75, and a
    // price of 3.30 then shows a markup of 20.00. A zero stock gives cost 0, and the markup is
    // then left unset.
    out[i].prun = stock.is_zero() ? rt::Decimal(0) : (cost / stock).round(4);
    if (!out[i].prun.is_zero()) out[i].adaos = PADAOS(out[i].pftva, out[i].prun);
  }
  return out;
}

// Reads the price, discount and line number of a requested line by its record number. It moves the
// pointer of traut and does not put it back; URM goes to the top once posting is over. A number
// outside the table gives an empty result.
std::optional<Of2::HostRow> Of2::HOSTREAD(int32_t rn) {
  rt::WorkArea* w = s_.session.area(s_.traut);
  if (w == nullptr || rn < 1 || rn > static_cast<int32_t>(w->reccount())) return std::nullopt;
  if (!w->go(rn).is_ok()) return std::nullopt;
  HostRow r;
  r.prva = number_of(*w, "pftva");
  r.redu = s_.settings.redutran ? number_of(*w, "redu") : rt::Decimal(0);
  if (s_.settings.cout_redu1) {
    // A price of 100 with redu1 at 10 becomes 90. The rounding belongs to this case only: with
    // zp_sm on and zpftva at 2 it leaves 4 - 2 = 2 decimals.
    r.prva = r.prva * (rt::Decimal(1) - number_of(*w, "redu1") / rt::Decimal(100));
    if (s_.settings.zp_sm) r.prva = r.prva.round(4 - s_.settings.zpftva);
  }
  r.sdrn = number_of(*w, "no");
  return r;
}

// An empty or blank name means "urm". A name that matches no step does nothing and returns the
// same default result as a step that went well.
trans::AutoResult Of2::action(std::string_view act, trans::AutoDocContext& ctx) {
  const std::string a = lib::trimmed(act).empty() ? "urm" : std::string(lib::trimmed(act));
  trans::State& state = ctx.state();
  mkcout_ = false;
  if (a == "addfsd1") return {addfsd1(state), {}, false};
  if (a == "addfsd2") {
    if (auto st = addfsd2(state); !st.is_ok()) return {false, st.error().message, false};
    return {};
  }
  if (a == "detalii") {
    // Kinds posted from lots open the details view; the others get the stock list of tstoc. An
    // error while building that list is shown as a message and does not fail the action.
    if (allocation_kind(state)) {
      if (s_.details) s_.details->show(*this);
      return {};
    }
    auto rows = tstoc();
    if (!rows) {
      s_.messages.ww(-1, rows.error().message);
    } else if (s_.details) {
      s_.details->stock_list(*rows);
    }
    return {};
  }
  if (a == "urm") {
    const Of2Posted p = URM(ctx);
    // One refused line is enough to fail the action. The text carries the number of refusals and
    // the message of the first.
    if (p.refused > 0)
      return {false, fmt::format("{} pozitii nu s-au adaugat: {}", p.refused, p.message), false};
    return {};
  }
  return {};
}

Of2Posted Of2::URM(trans::AutoDocContext& ctx) {
  // The network status is free again on every way out.
  struct Release {
    Of2Services& s;
    ~Release() {
      if (s.status) (void)s.status->write(s.dpath, "");
    }
  } release{s_};
  rt::WorkArea* w = s_.session.area(s_.traut);
  Of2Posted out;
  // The null test comes first because the area is used further down. With no lines to post, the
  // user gets a message and the result stays at zero written and zero refused.
  if (w == nullptr || trans::countraut(s_.session, s_.traut) == 0) {
    s_.messages.ww(-1, trans::kNuExistaDate);
  } else {
    out = allocation_kind(ctx.state()) ? urm_lots(ctx) : urm_lines(ctx);
  }
  // Set whatever the outcome; refusals travel in the returned counts, not in this flag.
  ctx.ok = true;
  if (w) (void)w->go_top();
  return out;
}

// Needs traut to be open, which URM has checked. The lines are visited in record order and a
// refused one does not stop the rest.
Of2Posted Of2::urm_lines(trans::AutoDocContext& ctx) {
  Of2Posted out;
  rt::WorkArea& w = *s_.session.area(s_.traut);
  trans::State& state = ctx.state();
  const auto count = static_cast<int32_t>(w.reccount());
  for (int32_t r = 1; r <= count; ++r) {
    if (!w.go(r).is_ok() || w.deleted()) continue;
    trans::Line& l = state.line;
    l = trans::Line{};
    l.artnr = number_of(w, "artnr");
    l.cant = number_of(w, "cant");
    l.tva = number_of(w, "tva");
    l.no = number_of(w, "no");
    l.redu = number_of(w, "redu");
    l.prva = number_of(w, "pftva");
    l.pftva = l.prva;
    // The line goes in under its own number from traut, while urm_lots passes 0.
    const trans::LineResult saved = ctx.save(static_cast<int>(l.no.to_int64()));
    if (saved.written) {
      ++out.written;
    } else {
      ++out.refused;
      if (out.message.empty()) out.message = saved.message;
    }
  }
  return out;
}

// Without a cout area there is nothing to write and nothing is refused. The area is closed after
// the lots have been tried, so a second run does not post them again.
Of2Posted Of2::urm_lots(trans::AutoDocContext& ctx) {
  Of2Posted out;
  if (s_.session.area(s_.cout) == nullptr) return out;
  auto lots = issue_lots(s_.session, s_.cout, s_.traut);
  if (!lots) {
    // A failed read of the lots is counted as one refusal, so that action reports it like a
    // refused line.
    ++out.refused;
    out.message = lots.error().message;
    return out;
  }
  trans::State& state = ctx.state();
  IssuePrice price;
  // The form, the discount and the VAT switch are read once before the loop, so all lots of a run
  // are priced alike.
  price.path = IssuePath::procedure;
  price.bo = lib::trimmed(state.doc.fldo) == "BO";
  // The document discount of a cash-register receipt.
  price.discount = price.bo && s_.discount ? s_.discount() : rt::Decimal(0);
  price.with_vat = s_.prices_with_vat && s_.prices_with_vat();
  if (s_.server && s_.thermometer)
    s_.thermometer->start(kAdaugareDocument, static_cast<int>(lots->size()));
  int done = 0;
  for (const IssueLot& lot : *lots) {
    const auto host = HOSTREAD(lot.hostrn);
    // A lot without a readable requested line is neither written nor refused, and it does not move
    // the progress on; complete() still ends the thermometer.
    if (!host) continue;
    issue_line(state.line, lot, price, host->prva, host->redu);
    // Written in order after the document's lines.
    const trans::LineResult saved = ctx.save(0);
    if (saved.written) {
      ++out.written;
    } else {
      ++out.refused;
      if (out.message.empty()) out.message = saved.message;
    }
    ++done;
    if (s_.server && s_.thermometer) s_.thermometer->advance(done);
  }
  if (s_.server && s_.thermometer) s_.thermometer->complete();
  (void)s_.session.close(s_.cout);
  return out;
}

// The source is announced through set_source before the program reads it, and only when the key
// parses. There is no result to return, so a failure is shown as a message.
void Of2Pick::sel(int, const std::string&, const std::string& source_key) {
  Of2Services s = services_();
  if (s.set_source) {
    if (const std::optional<Link> source = parse_key(source_key)) s.set_source(*source);
  }
  Of2 program(s);
  if (auto st = program.sel(state_, source_key); !st.is_ok()) s.messages.ww(-1, st.error().message);
}

}  // namespace flows
