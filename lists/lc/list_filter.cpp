/*
 * Writes the SQL texts of the document lists and gathers the bound values they name. The
 * constructor folds the host into list_host_, and that string picks the columns, joins and partner
 * name for everything below. Criteria go through flx_check, which changes a fragment in the base
 * and lets rebuild write the whole filter text; scmd reads that text in mode 1. The quick filters
 * are split by column between the filter text, the local WHERE and the local HAVING, and
 * condition() binds them under the same numbers. Until booted is set, mode 1 selects no rows.
 */
#include "lists/lc/list_filter.h"

#include "data/sql/statement_text/dialect.h"
#include "lib/values/text_helpers.h"
#include "lists/flt/ctbkx.h"
#include "runtime/value/ascii.h"

namespace lists {

namespace {

using Columns = std::vector<std::pair<std::string, std::string>>;

bool one_of(std::string_view v, std::initializer_list<std::string_view> set) {
  for (std::string_view s : set)
    if (v == s) return true;
  return false;
}

// The total columns, whose quick filters go into the local statement.
bool total_column(std::string_view c) { return c == "vgest" || c == "ftva"; }

// Removes every column of that name and does nothing when there is none, so callers need not look
// first.
void drop(Columns& cols, std::string_view name) {
  std::erase_if(cols, [&](const auto& c) { return c.first == name; });
}

std::string joined_exprs(const Columns& cols) {
  std::string out;
  for (const auto& [name, expr] : cols) {
    if (!out.empty()) out += ", ";
    out += expr + " AS " + name;
  }
  return out;
}

// Names alone are enough for the local statement: it reads the detail cursor, where the
// expressions have already become columns.
std::string joined_names(const Columns& cols) {
  std::string out;
  for (const auto& c : cols) out += (out.empty() ? "" : ", ") + c.first;
  return out;
}

}  // namespace

ListFilter::ListFilter(std::string host, sql::ServerKind kind, ListSettings settings)
    : FltLc(kind), host_(std::move(host)), settings_(std::move(settings)) {
  // The methods below compare only this folded name, so a test for co or re covers mco and rean
  // too.
  list_host_ = host_ == "mco" ? "co" : host_ == "rean" ? "re" : host_;
}

std::string ListFilter::start_kind() const {
  return list_host_ == "ts" && !server() ? "tso" : list_host_;
}

std::string& ListFilter::partner_text() {
  // The choice of field lives in the const overload; casting const away is allowed because this
  // object is not const.
  return const_cast<std::string&>(std::as_const(*this).partner_text());
}

const std::string& ListFilter::partner_text() const {
  const std::string& h = list_host_;
  if (h == "ti") return dela;
  if (h == "va" || h == "vr" || h == "cc") return client;
  if (h == "re") return furn;
  // Besides to, co and ts, an unknown host also ends here, while partner_column() gives it an
  // empty name.
  return la;
}

std::string ListFilter::partner_column() const {
  const std::string& h = list_host_;
  if (h == "ti") return "dela";
  if (one_of(h, {"to", "co", "ts"})) return "la";
  if (one_of(h, {"va", "vr", "cc"})) return "client";
  if (h == "re") return "furn";
  return {};
}

std::string ListFilter::odby(int window) const {
  const std::string p = partner_column();
  return window == 1 || p.empty() ? std::string() : p + ",";
}

// The empty text for window 3 is what makes scmd list lines instead of summing them.
std::string ListFilter::grby(int window) { return window == 3 ? "" : "fetr,fldo,nrdo"; }

std::string ListFilter::gby(std::string_view grby) {
  return grby.empty() ? std::string() : "GROUP BY " + std::string(grby);
}

Columns ListFilter::header_columns() const {
  const std::string& h = list_host_;
  Columns c = {{"data", "fd.data"}, {"fetr", "fd.fetr"}, {"fldo", "fd.fldo"}, {"nrdo", "fd.nrdo"}};
  if (one_of(h, {"ti", "to", "ts"})) c.push_back({"td", "fd.td"});
  if (one_of(h, {"va", "vr", "to", "ti", "ts", "cc"})) c.push_back({"tipd", "fd.tipd"});
  if (h == "re") {
    c.push_back({"nrdp", "fd.nrdp"});
    c.push_back({"dtdp", "fd.dtdp"});
  }
  return c;
}

Columns ListFilter::line_columns() const {
  const std::string& h = list_host_;
  Columns c = {{"dema", "nm.dema"},    {"cath", "nm.cath"}, {"cutie", "nm.cutie"},
               {"lot", "tr.lot"},      {"prun", "tr.prun"}, {"lopa", "lp.lopa"},
               {"prva", "tr.prva"},    {"cant", "tr.cant"}, {"unma", "nm.unma"},
               {"artnr", "tr.artnr"},  {"redu", "tr.redu"}, {"tva", "tr.tva"},
               {"codbar", "nm.codbar"}};
  if (settings_.pvar.starts_with("ia")) c.push_back({"prvp", "tr.prvp"});
  if (h == "re" || h == "co") drop(c, "redu");
  // Here pvar must be exactly "i" once trimmed, so re with "ia" keeps prva and tva and gains prvp
  // above.
  if (h == "co" || (h == "re" && lib::trimmed(settings_.pvar) == "i")) {
    drop(c, "prva");
    drop(c, "tva");
  }
  if (h == "re" || h == "ti") c.push_back({"tvai", "tr.tvai"});
  // co lost tva just above and gets it back here, now behind codbar.
  if (h == "co") c.push_back({"tva", "tr.tva"});
  // scmd joins no lpk for cc, so lopa would have no table behind it. Since prun goes too,
  // total_columns() cannot use it for this host.
  if (h == "cc") {
    drop(c, "lot");
    drop(c, "prun");
    drop(c, "lopa");
  }
  return c;
}

// The aliases used here exist only through the joins that scmd adds for the same host, so the two
// must change together. For ts, ti and to the document's td decides which of two joined tables
// gives the name.
std::string ListFilter::partner_name_expr() const {
  const std::string& h = list_host_;
  if (h == "ts") return "iif(fd.td = 'c', cl.denu, ld.lopa)";
  if (h == "ti") return "iif(fd.td = 'f', fu.denu, le.lopa)";
  if (h == "to") return "iif(fd.td = 'c', cl.denu, le.lopa)";
  if (h == "co") return "sc.denu";
  if (h == "re") return "fu.denu";
  if (one_of(h, {"va", "vr", "cc"})) return "cl.denu";
  return {};
}

Columns ListFilter::trailing_columns() const {
  const std::string& h = list_host_;
  Columns c;
  if (const std::string p = partner_column(); !p.empty()) c.push_back({p, partner_name_expr()});
  c.push_back({"nota", "fd.nota"});
  c.push_back({"docuser", "fd.docuser"});
  if (settings_.datacreat) {
    c.push_back({"datacreat", "fd.datacreat"});
    c.push_back({"datamodif", "fd.datamodif"});
  }
  // These are the hosts that get ftva in total_columns(), whose expression reads tvam from the
  // detail cursor.
  if (one_of(h, {"va", "vr", "to", "ti", "ts", "cc"})) c.push_back({"tvam", "do.tvam"});
  if (h == "ts") c.push_back({"disc", "fd.disc"});
  if (one_of(h, {"va", "vr", "cc"})) {
    c.push_back({"disc", "fd.disc"});
    c.push_back({"dplp", "fd.dplp"});
  }
  return c;
}

Columns ListFilter::total_columns() const {
  // Client orders have no management price: their management value is 0.
  Columns c = {
      {"vgest", list_host_ == "cc" ? "ROUND(SUM(cant * 0), 2)" : "ROUND(SUM(prun * cant), 2)"}};
  // With tvam true the tva percentage is taken out of prva: prva 119, tva 19 and cant 2 give 119 /
  // 1.19 * 2 = 200. With tvam false the same line gives 238.
  if (one_of(list_host_, {"to", "va", "vr", "ts", "ti", "cc"}))
    c.push_back({"ftva", "ROUND(SUM(iif(tvam, prva / (1 + tva / 100), prva) * cant), 2)"});
  return c;
}

// Both modes build on the same column lists, so the local statement names only what the detail
// statement selected. A non-empty odby must end in a comma, because it is put directly before the
// fixed sort columns.
std::string ListFilter::scmd(int mode, std::string_view grby, std::string_view odby,
                             std::string_view detail_alias, std::string* schema,
                             const sql::Vztru* vztru) const {
  const std::string& h = list_host_;
  const Columns head = header_columns(), lines = line_columns(), tail = trailing_columns();
  const std::string partner = partner_column();
  std::string order(odby);
  if (mode == 1) {
    std::string text = "SELECT " + joined_exprs(head) + ", " + joined_exprs(lines) + ", " +
                       joined_exprs(tail) + " FROM fisdoc fd JOIN " +
                       (h == "cc" ? "ctran" : "tran") +
                       " tr ON tr.fetr = fd.fetr AND tr.fldo = fd.fldo AND tr.nrdo = fd.nrdo"
                       " JOIN fismat nm ON nm.artnr = tr.artnr";
    if (h != "cc") text += " LEFT JOIN lpk lp ON lp.tl = tr.tl AND lp.lp = tr.lp";
    text += " LEFT JOIN grdic gr ON gr.cod = nm.grup";
    // Both tables are joined on the same fd.dest, and the left joins keep a document that matches
    // only one of them.
    if (h == "ts")
      text += " LEFT JOIN lopa ld ON ld.lp = fd.dest LEFT JOIN cli cl ON cl.dcod = fd.dest";
    if (h == "co") text += " LEFT JOIN scoco sc ON sc.codi = fd.dest";
    if (h == "re" || h == "ti") text += " LEFT JOIN fur fu ON fu.codi = fd.surs";
    if (one_of(h, {"to", "va", "vr", "cc"})) text += " LEFT JOIN cli cl ON cl.codi = fd.dest";
    if (h == "to") text += " LEFT JOIN lopae le ON le.lp = fd.dest";
    if (h == "ti") text += " LEFT JOIN lopae le ON le.lp = fd.surs";
    text += " LEFT JOIN doc do ON do.tipd = fd.tipd AND do.cod = fd.fldo";
    // Before boot the result has its columns but no rows. Later a blank filter or .t. adds no
    // WHERE at all. A HAVING part travels inside flt(), which is why it lands in front of the
    // ORDER BY.
    if (!booted)
      text += " WHERE 1 = 0";
    else if (const std::string w = lib::trimmed(flt()); !w.empty() && w != ".t.")
      text += " WHERE " + flt();
    text += " ORDER BY " + order + "fd.data, fd.fldo DESC, fd.nrdo";
    if (schema && vztru) {
      // The types of the catalogue; the partner column is text of 40.
      std::string items;
      for (const Columns* cols : {&head, &lines, &tail})
        for (const auto& [name, expr] : *cols) {
          auto item = name == partner ? rt::Result<std::string>(rt::ascii_upper(name) + " C(40)")
                                      : vztru->toschema(expr + " " + name);
          // A column the catalogue cannot type is left out of the schema; the statement itself is
          // still returned.
          if (item) items += (items.empty() ? "" : ",") + *item;
        }
      *schema = items;
    }
    return sql::tomysql(kind(), text);
  }
  const bool grouped = !grby.empty();
  std::string text = "SELECT " + joined_names(head);
  text += ", " + (grouped ? joined_exprs(total_columns()) : joined_names(lines));
  text += ", " + joined_names(tail) + " FROM " + std::string(detail_alias);
  if (const std::string where = local_where(); !where.empty()) text += " WHERE " + where;
  if (grouped) text += " " + gby(grby);
  // HAVING is written only beside a GROUP BY, since window 3 has no vgest or ftva column to
  // compare.
  if (const std::string having = local_having(); grouped && !having.empty())
    text += " HAVING " + having;
  std::string by;
  // oby sorts ahead of the partner column and needs its comma added here, while order brings its
  // own.
  if (!lib::trimmed(oby).empty()) by += oby + ",";
  by += order + "fldo, data, nrdo";
  text += " ORDER BY " + by;
  if (schema) {
    std::string s;
    // The null entry marks the place of the totals, so the schema keeps the column order of the
    // SELECT.
    for (const Columns* cols : {&head, grouped ? nullptr : &lines, &tail}) {
      if (!cols) {
        for (const auto& t : total_columns()) s += (s.empty() ? "" : ", ") + t.first + " N(11,2)";
        continue;
      }
      for (const auto& c : *cols) s += (s.empty() ? "" : ", ") + c.first;
    }
    *schema = s;
  }
  // The local statement runs on the local engine whatever the back end.
  return sql::tomysql(sql::ServerKind::Native, text);
}

void ListFilter::set_lstip(int n) {
  lstip_ = n;
  cform = "FRMGLC" + std::to_string(n);
  if (!booted) return;
  if (on_hrefr) on_hrefr();
  if (on_show) on_show(n);
}

// The kind and the period are bound values of fragments that are switched on once: a new
// kind or period leaves the text as it is and waits for the user's "OK".
void ListFilter::set_fetr(std::string kind) {
  fetr_ = std::move(kind);
  if (flx->getkey("fetr") == 0) flx_check(true, "fetr", "tr.fetr = ?lc_fetr");
}

// The fragment names both dates, so whichever setter runs first switches it on for the pair.
void ListFilter::set_dat1(rt::Date d) {
  dat1_ = d;
  if (flx->getkey("data") == 0) flx_check(true, "data", "fd.data BETWEEN ?lc_dat1 AND ?lc_dat2");
}

void ListFilter::set_dat2(rt::Date d) {
  dat2_ = d;
  if (flx->getkey("data") == 0) flx_check(true, "data", "fd.data BETWEEN ?lc_dat1 AND ?lc_dat2");
}

std::string ListFilter::partner_condition() const {
  // An empty partner text asks for nothing: the documents without a named partner stay.
  const std::string text = lib::trimmed(partner_text());
  // An ext_mode outside 1 to 3 is treated as 1 below, so 0 or 7 searches for the text anywhere in
  // the name.
  if (text.empty()) return {};
  std::string cond = like_condition(server(), "rtrim(" + partner_name_expr() + ")", "lc_et",
                                    ext_mode < 1 || ext_mode > 3 ? 1 : ext_mode);
  // Where the name can come from two tables, the kind must match as well, or a like name from the
  // other table would pass.
  if (one_of(list_host_, {"ts", "ti", "to"})) cond = "(" + cond + " AND fd.td = ?lc_td)";
  return cond;
}

// The match mode is fixed into the fragment now, while the partner text is bound later by
// condition(). A blank text gives an empty fragment, yet extf_ still takes the value of on.
void ListFilter::set_extf(bool on) {
  flx_check(on, "et", partner_condition());
  extf_ = on;
}

void ListFilter::set_quick_filters(std::vector<QuickFilter> filters) {
  quick_ = std::move(filters);
  // The empty key skips the base operation, so only the text is rebuilt.
  flx_check(false, "", "");
}

void ListFilter::flx_check(bool on, std::string_view key, std::string_view fragment) {
  // The base joins the fragments; the quick filters follow as a HAVING part.
  if (!key.empty()) {
    // The base changes the fragments quietly; the whole text is set (and re-queried) once.
    const std::string before = flt();
    const bool was_booted = booted;
    booted = false;
    Flt::flx_check(on, key, fragment);
    // With the old text put back while booted is off, the set_flt in rebuild goes from the old
    // text straight to the final one.
    set_flt(before);
    booted = was_booted;
  }
  rebuild();
}

void ListFilter::rebuild() {
  std::string text;
  for (const auto& e : flx->entries()) {
    if (!text.empty()) text += " and ";
    text += e.item.text();
  }
  // The quick filters on the detail columns: a HAVING part on the server. The local engine
  // takes HAVING without grouping as one group of all rows: there they narrow the detail
  // cursor in the local statement.
  std::string having;
  // Quick filters set before boot are kept in quick_ but enter the text only at the first rebuild
  // after it.
  if (booted && server()) {
    for (size_t i = 0; i < quick_.size(); ++i) {
      const QuickFilter& q = quick_[i];
      if (total_column(q.column)) continue;
      // The number is the position in quick_, counting skipped filters too: with fldo and vgest,
      // vgest stays ?lc_q2 even where it stands alone. condition() counts the same way.
      having += (having.empty() ? " HAVING " : " and ") + q.column + " " + q.op + " ?lc_q" +
                std::to_string(i + 1);
    }
  }
  // scmd writes WHERE before this text, so a HAVING with no fragment ahead of it needs the neutral
  // 1 = 1.
  if (!having.empty()) text = (text.empty() ? std::string("1 = 1") : text) + having;
  set_flt(text);
}

std::string ListFilter::local_where() const {
  std::string out;
  // With a server, rebuild has already put these filters into the detail statement.
  if (server()) return out;
  for (size_t i = 0; i < quick_.size(); ++i) {
    const QuickFilter& q = quick_[i];
    if (total_column(q.column)) continue;
    out += (out.empty() ? "" : " and ") + q.column + " " + q.op + " ?lc_q" + std::to_string(i + 1);
  }
  return out;
}

std::string ListFilter::local_having() const {
  std::string out;
  for (size_t i = 0; i < quick_.size(); ++i) {
    const QuickFilter& q = quick_[i];
    if (!total_column(q.column)) continue;
    out += (out.empty() ? "" : " and ") + q.column + " " + q.op + " ?lc_q" + std::to_string(i + 1);
  }
  return out;
}

rt::Result<data::SqlCondition> ListFilter::condition() const {
  auto base = where();
  if (!base) return base.error();
  data::SqlCondition out = std::move(*base);
  // The values are set whether or not their fragments are on, so this method need not know which
  // ones the text names.
  out.params["lc_fetr"] = rt::Value::character(fetr_);
  out.params["lc_dat1"] = rt::Value::date(dat1_);
  out.params["lc_dat2"] = rt::Value::date(dat2_);
  // The pattern value has its LIKE signs escaped, so 50% is bound as 50!% to suit the ESCAPE '!'
  // of the condition.
  out.params["lc_et"] = rt::Value::character(pattern_value(partner_text(), false));
  out.params["lc_td"] = rt::Value::character(td);
  for (size_t i = 0; i < quick_.size(); ++i)
    out.params["lc_q" + std::to_string(i + 1)] = quick_[i].value;
  return out;
}

std::optional<std::pair<rt::Date, rt::Date>> ListFilter::period(std::optional<rt::Date> first,
                                                                std::optional<rt::Date> last,
                                                                rt::Date today, bool full) {
  if (!first || !last || first->is_empty() || last->is_empty()) return std::nullopt;
  if (full) return std::pair{*first, *last};
  const rt::Date end = *last < today ? *last : today;
  // Stepping back a day keeps an end on the 1st from giving a one-day period: an end of 1 December
  // starts on 1 November, an end of 15 December on 1 December.
  const rt::Date before = end.plus_days(-1);
  return std::pair{*rt::Date::from_ymd(before.year(), before.month(), 1), end};
}

void ListFilter::d12(std::optional<rt::Date> first, std::optional<rt::Date> last, bool full,
                     rt::Date today) {
  const auto p = period(first, last, today, full);
  if (!p) return;
  set_dat1(p->first);
  set_dat2(p->second);
}

std::string ListFilter::period_statement() {
  // Without documents of the kind both columns come back null, which period() answers with
  // nullopt.
  return "SELECT MIN(data) AS dmin, MAX(data) AS dmax FROM fisdoc WHERE fetr = ?lc_fetr";
}

}  // namespace lists
