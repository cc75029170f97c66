/*
 * Turns sales of a period into new client discounts: a sale's worth is summed per document, then
 * per client, and looked up in the threshold grid. open() must run first, since it opens the
 * tables, loads the grid and sums the lines in memory; compute() and wrdisc() then work from
 * those. start() chains them: compute, fill the display cursor, show it, write. The rows kept in
 * result_ are what gets written and listed; the cursor va_ftva2 is a copy for the screen and the
 * report.
 */
#include "nomenclatures/discounts/disc_cal.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <unordered_set>

#include "runtime/value/blanks.h"
#include "shell/rights/firm_passwords.h"

namespace nom {

namespace {

using rt::Value;

// Leaves the enclosing function on a failed status. Inside a record callback that is the lambda,
// and each_record passes the error on to its caller.
#define NOM_TRY_STATUS(expr)                    \
  do {                                          \
    if (rt::Status s_ = (expr); !s_) return s_; \
  } while (0)

constexpr uint32_t kBlock = 4096;

// The join key of a document of one kind: its form's two bytes and its number.
uint64_t doc_key(std::string_view fldo, int64_t nrdo) {
  // A missing byte counts as a blank, so "F" and "F " give one key. The two bytes take the top 16
  // bits and the number the low 48; the mask keeps a negative number from spilling into the form.
  // Example: "FA" with 1234 gives 0x46410000000004D2.
  const unsigned char a = fldo.size() > 0 ? static_cast<unsigned char>(fldo[0]) : ' ';
  const unsigned char b = fldo.size() > 1 ? static_cast<unsigned char>(fldo[1]) : ' ';
  return (static_cast<uint64_t>(a) << 56) | (static_cast<uint64_t>(b) << 48) |
         (static_cast<uint64_t>(nrdo) & 0xFFFFFFFFFFFFull);
}

// The kind va, as the tables write it (trailing blanks ignored).
bool is_sale(std::string_view fetr) { return rt::trim_right_blanks(fetr) == "va"; }

// A field's index in a table, or an error that names the table and the field.
rt::Result<size_t> field_of(const rt::dbf::Table& t, std::string_view name) {
  if (auto i = t.field_index(name)) return *i;
  return rt::Error(rt::err::kFieldNotFound, fmt::format("{}: lipseste campul {}", t.path(), name));
}

// Anything that is not a number counts as zero, so a header without a numeric discount leaves its
// lines at full value.
rt::Decimal number_or_zero(const Value& v) { return v.is_number() ? v.number() : rt::Decimal(); }

// Every live record of a table in record order, in blocks: `body(bytes)` for each.
template <class Body>
rt::Status each_record(const rt::dbf::Table& t, Body body) {
  // Callers hold the table as const, while the count and the block reads go through a non-const
  // reference. The count is taken once, so records appended during the pass are not visited.
  auto& table = const_cast<rt::dbf::Table&>(t);
  auto count = table.refresh_count();
  if (!count) return count.error();
  const uint32_t size = t.structure().record_size;
  std::string buf;
  // Record numbers start at 1 and the last block is cut to what remains: 10000 records are read as
  // 4096, 4096 and 1808.
  for (uint32_t first = 1; first <= *count; first += kBlock) {
    auto n = t.read_block(first, std::min(kBlock, *count - first + 1), buf);
    if (!n) return n.error();
    for (uint32_t i = 0; i < *n; ++i) {
      // The view points into buf, which the next block overwrites; a body must copy whatever it
      // wants to keep.
      const std::string_view rec(buf.data() + static_cast<size_t>(i) * size, size);
      // The first byte of a dbf record is its deletion mark.
      if (rec[0] == '*') continue;
      NOM_TRY_STATUS(body(rec));
    }
    if (*n == 0) break;
  }
  return {};
}

// The text of a character field of a record ("" for any other or a null).
std::string_view text_at(const rt::dbf::Table& t, std::string_view rec, size_t i) {
  std::string_view out;
  return t.text_in_place(rec, i, out) ? out : std::string_view();
}

rt::Result<rt::WorkArea*> area_of(rt::Session& s, std::string_view alias) {
  if (rt::WorkArea* a = s.area(alias)) return a;
  return rt::Error(rt::err::kAliasNotFound, std::string(alias));
}

// A failed read, a null and a value of another type all count as false.
bool truth(const rt::Result<Value>& v) {
  return v && v->type() == rt::Type::Logical && !v->is_null() && v->logical();
}

}  // namespace

// --- SaleLines -----------------------------------------------------------------------------

rt::Status SaleLines::build(rt::WorkArea& tran, rt::WorkArea& fisdoc) {
  // Starts from nothing, so a second build replaces the sums instead of adding to them.
  slot_.clear();
  value_.clear();
  has_lines_.clear();
  lines_ = 0;
  // The headers of kind va and their discounts.
  const rt::dbf::Table& h = fisdoc.table();
  auto hf = field_of(h, "fetr"), hl = field_of(h, "fldo"), hn = field_of(h, "nrdo"),
       hd = field_of(h, "disc");
  for (auto* r : {&hf, &hl, &hn, &hd})
    if (!*r) return r->error();
  // Shares its index with value_ and has_lines_; slot_ maps a document key to that index.
  std::vector<rt::Decimal> factor;  // 1 - disc / 100 of each header
  Value v;
  NOM_TRY_STATUS(each_record(h, [&](std::string_view rec) -> rt::Status {
    if (!is_sale(text_at(h, rec, *hf))) return {};
    NOM_TRY_STATUS(h.value_into(rec, *hn, v));
    const uint64_t key = doc_key(text_at(h, rec, *hl), number_or_zero(v).to_int64());
    // When two headers share a key, the first in record order gives the discount.
    if (slot_.count(key)) return {};
    NOM_TRY_STATUS(h.value_into(rec, *hd, v));
    // The slot is the size before the push, so it is the index the next line fills; the two steps
    // must stay together.
    slot_.emplace(key, static_cast<uint32_t>(factor.size()));
    // A discount of 10 gives the factor 0.9.
    factor.push_back(rt::Decimal(1) - number_or_zero(v) / rt::Decimal(100));
    return {};
  }));
  // The lines: prva * cant summed per header, then the header's discount applied once, which
  // is the sum of prvar * cant exactly.
  value_.assign(factor.size(), rt::Decimal());
  has_lines_.assign(factor.size(), false);
  const rt::dbf::Table& t = tran.table();
  auto tf = field_of(t, "fetr"), tl = field_of(t, "fldo"), tn = field_of(t, "nrdo"),
       tp = field_of(t, "prva"), tc = field_of(t, "cant");
  for (auto* r : {&tf, &tl, &tn, &tp, &tc})
    if (!*r) return r->error();
  Value p, c;
  NOM_TRY_STATUS(each_record(t, [&](std::string_view rec) -> rt::Status {
    if (!is_sale(text_at(t, rec, *tf))) return {};
    NOM_TRY_STATUS(t.value_into(rec, *tn, v));
    auto it = slot_.find(doc_key(text_at(t, rec, *tl), number_or_zero(v).to_int64()));
    // A line whose document has no header of kind va is left out of the sums and of the line
    // count.
    if (it == slot_.end()) return {};
    NOM_TRY_STATUS(t.value_into(rec, *tp, p));
    NOM_TRY_STATUS(t.value_into(rec, *tc, c));
    value_[it->second] += number_or_zero(p) * number_or_zero(c);
    // Kept apart from the value, because lines that add up to zero still count as lines.
    has_lines_[it->second] = true;
    ++lines_;
    return {};
  }));
  // Example: lines of 1.25 * 100 and 2 * 10 sum to 145; with a discount of 10 the document is
  // worth 130.5.
  for (size_t i = 0; i < value_.size(); ++i) value_[i] = value_[i] * factor[i];
  return {};
}

// Needs build() to have run. A header added since then has no slot: its client enters with_headers
// but gets nothing from it in out.
rt::Status SaleLines::sums(rt::WorkArea& fisdoc, rt::Date dat1, rt::Date dat2,
                           std::unordered_map<int32_t, rt::Decimal>& out,
                           std::unordered_map<int32_t, bool>& with_headers) const {
  out.clear();
  with_headers.clear();
  const rt::dbf::Table& h = fisdoc.table();
  auto hf = field_of(h, "fetr"), hl = field_of(h, "fldo"), hn = field_of(h, "nrdo"),
       hdt = field_of(h, "data"), hds = field_of(h, "dest");
  for (auto* r : {&hf, &hl, &hn, &hdt, &hds})
    if (!*r) return r->error();
  Value v;
  NOM_TRY_STATUS(each_record(h, [&](std::string_view rec) -> rt::Status {
    if (!is_sale(text_at(h, rec, *hf))) return {};
    NOM_TRY_STATUS(h.value_into(rec, *hdt, v));
    const rt::Date d = v.type() == rt::Type::Date ? v.date() : rt::Date();
    if (d < dat1 || d > dat2) return {};
    NOM_TRY_STATUS(h.value_into(rec, *hds, v));
    const int32_t dest = static_cast<int32_t>(number_or_zero(v).to_int64());
    // Set before the lookup of the lines, so that compute() can tell a client whose documents have
    // no lines from one with no documents.
    with_headers[dest] = true;
    NOM_TRY_STATUS(h.value_into(rec, *hn, v));
    auto it = slot_.find(doc_key(text_at(h, rec, *hl), number_or_zero(v).to_int64()));
    if (it == slot_.end() || !has_lines_[it->second]) return {};
    out[dest] += value_[it->second];
    return {};
  }));
  // Rounded once per client: two documents of 100.4 give 201, where rounding each first would give
  // 200.
  for (auto& [dest, sum] : out) sum = sum.round(0);
  return {};
}

// --- DiscCal -------------------------------------------------------------------------------

DiscCal::DiscCal(rt::Session& session, data::TableOpeners& openers, lib::Messages& messages,
                 std::string dpath, bool nwork)
    : session_(session),
      openers_(openers),
      messages_(messages),
      dpath_(data::with_trailing_separator(dpath)),
      nwork_(nwork) {}

// The order matters: the tables are opened before the grid is loaded, and tran and fisdoc must be
// open before their lines are summed. The first failure ends it.
rt::Status DiscCal::open() {
  for (const char* t : {"cli", "tran", "fisdoc"}) {
    auto r = openers_.dcu(t, t, "");
    if (!r) return r.error();
  }
  const std::pair<const char*, std::vector<rt::dbf::FieldSpec>> own[] = {
      {"grila_d", grila_d_fields()}, {"jurn_rad", jurn_rad_fields()}};
  for (const auto& [name, fields] : own) {
    const std::string path = dpath_ + name + ".dbf";
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
      const int caller = session_.selected();
      // The new table is made under a temporary alias and closed again, so that the opener below
      // opens it under its own name like an existing one.
      auto made = session_.create_table(path, fields, std::string(name) + "_new");
      if (!made) return made.error();
      session_.close((*made)->number());
      (void)session_.select(caller);
    }
    auto r = openers_.dcu(name, name, "");
    if (!r) return r.error();
  }
  NOM_TRY_STATUS(reload_thresholds());
  auto tran = area_of(session_, "tran");
  if (!tran) return tran.error();
  auto fisdoc = area_of(session_, "fisdoc");
  if (!fisdoc) return fisdoc.error();
  NOM_TRY_STATUS(lines_.build(**tran, **fisdoc));
  return propose_period();
}

rt::Status DiscCal::reload_thresholds() {
  auto g = area_of(session_, "grila_d");
  if (!g) return g.error();
  auto loaded = load_thresholds(**g);
  if (!loaded) return loaded.error();
  // Replaced after a successful load, so a failed one leaves the previous grid in use.
  grid_ = std::move(*loaded);
  return {};
}

std::pair<rt::Date, rt::Date> proposed_period(rt::Date latest) {
  if (latest.is_empty()) return {};
  // Stepping back one day from the first of the month finds the month's end whatever its length:
  // 15 March proposes 1 February to the last day of February.
  const rt::Date first_of_month = *rt::Date::from_ymd(latest.year(), latest.month(), 1);
  return {first_of_month.plus_months(-1), first_of_month.plus_days(-1)};
}

rt::Status DiscCal::propose_period() {
  messages_.ww(1, kStabilirePerioada);
  auto fisdoc = area_of(session_, "fisdoc");
  if (!fisdoc) return fisdoc.error();
  const rt::dbf::Table& h = (*fisdoc)->table();
  auto hdt = field_of(h, "data");
  if (!hdt) return hdt.error();
  rt::Date earliest, latest;
  Value v;
  NOM_TRY_STATUS(each_record(h, [&](std::string_view rec) -> rt::Status {
    NOM_TRY_STATUS(h.value_into(rec, *hdt, v));
    // Documents of every kind count here, not just sales; those without a date are passed over.
    if (v.type() != rt::Type::Date || v.date().is_empty()) return {};
    if (earliest.is_empty() || v.date() < earliest) earliest = v.date();
    if (v.date() > latest) latest = v.date();
    return {};
  }));
  messages_.ww(0);
  if (!latest.is_empty()) std::tie(dat1, dat2) = proposed_period(latest);
  return {};
}

rt::Result<std::vector<DiscRow>> DiscCal::compute() {
  // Guards the division below when compute() is called directly; curs itself is not changed here.
  const rt::Decimal rate = curs.is_zero() ? rt::Decimal(1) : curs;
  messages_.ww(1, kCalculVanzari);
  auto fisdoc = area_of(session_, "fisdoc");
  if (!fisdoc) return fisdoc.error();
  std::unordered_map<int32_t, rt::Decimal> sums;
  std::unordered_map<int32_t, bool> with_headers;
  if (rt::Status st = lines_.sums(**fisdoc, dat1, dat2, sums, with_headers); !st) return st.error();

  messages_.ww(1, kCalculProcente);
  auto cli = area_of(session_, "cli");
  if (!cli) return cli.error();
  rt::WorkArea& c = **cli;
  const int32_t at = c.recno();
  const std::string order = c.order();
  std::vector<DiscRow> rows;
  std::unordered_set<int32_t> seen;
  // Walks the clients in record order, as wrdisc() does, so that with a repeated code both take
  // the first live record.
  rt::Status st = order.empty() ? rt::Status() : c.set_order("");
  if (st) st = c.go_top();
  // A client table without the field dsc_bl has no locked clients.
  const bool has_lock = c.field_index("dsc_bl").has_value();
  for (; st && !c.eof(); st = c.skip(1)) {
    if (c.deleted()) continue;
    auto codi = c.value("codi");
    if (!codi) return codi.error();
    const int32_t code = static_cast<int32_t>(number_or_zero(*codi).to_int64());
    if (!seen.insert(code).second) continue;
    // The clients of the list: those with sales, and those without a sale header.
    rt::Decimal ftva_lei;
    // Three cases: a sum found is used, headers without a sum drop the client, and neither leaves
    // the sales at 0, which can still change an old discount.
    if (auto s = sums.find(code); s != sums.end())
      ftva_lei = s->second;
    else if (with_headers.count(code))
      continue;
    DiscRow r;
    r.codi = code;
    r.ftva_lei = ftva_lei;
    auto denu = c.value("denu");
    if (!denu) return denu.error();
    r.client = denu->is_text() ? std::string(denu->text()) : std::string();
    auto d = c.value("disc");
    if (!d) return d.error();
    r.disc_1 = number_or_zero(*d);
    r.blocat = has_lock && truth(c.value("dsc_bl"));
    r.ftva_val = (ftva_lei / rate).round(0);
    // The grid gets the lei and the rate, not the rounded ftva_val, so that rounding cannot move a
    // client across a threshold.
    r.disc_2 = disc(grid_, ftva_lei, rate);
    if (r.disc_1.is_zero() && r.disc_2.is_zero()) continue;
    rows.push_back(std::move(r));
  }
  if (!order.empty()) (void)c.set_order(order);
  if (at > 0) (void)c.go(at);
  if (!st) return st.error();
  // Stable, so clients of the same name stay in record order.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const DiscRow& a, const DiscRow& b) { return a.client < b.client; });
  messages_.ww(0);
  return rows;
}

rt::Status DiscCal::fill_cursor(const std::vector<DiscRow>& rows) {
  const int caller = session_.selected();
  // The cursor is made anew each time, so no rows of an earlier result stay in it.
  if (session_.used("va_ftva2")) (void)session_.close("va_ftva2");
  auto cur = session_.create_cursor("va_ftva2", kVaFtva2Fields);
  if (!cur) return cur.error();
  for (const DiscRow& r : rows) {
    NOM_TRY_STATUS(session_.insert_into("va_ftva2", {{"codi", Value::numeric(r.codi)},
                                                     {"ftva_lei", Value::numeric(r.ftva_lei)},
                                                     {"client", Value::character(r.client)},
                                                     {"disc_1", Value::numeric(r.disc_1)},
                                                     {"blocat", Value::logical(r.blocat)},
                                                     {"ftva_val", Value::numeric(r.ftva_val)},
                                                     {"disc_2", Value::numeric(r.disc_2)}}));
  }
  (void)(*cur)->go_top();
  (void)session_.select(caller);
  return {};
}

rt::Status DiscCal::start(const ShowList& show) {
  if (curs.is_zero()) curs = rt::Decimal(1);
  auto rows = compute();
  if (!rows) {
    messages_.ww(0);
    return rows.error();
  }
  // Replaced even by an empty result, after which listare() has nothing to print. A failed
  // compute() keeps the previous one.
  result_ = std::move(*rows);
  started_ = true;
  if (result_.empty()) {
    messages_.ww(-1, kNuSauOperat);
    return {};
  }
  NOM_TRY_STATUS(fill_cursor(result_));
  if (show) {
    const int caller = session_.selected();
    (void)session_.select("va_ftva2");
    // Nothing done to the cursor here reaches the clients: wrdisc() below is given result_.
    show("va_ftva2");
    (void)session_.select(caller);
  }
  messages_.ww(1, kInscriereProcente);
  rt::Status st = wrdisc(result_);
  messages_.ww(0);
  return st;
}

rt::Status DiscCal::wrdisc(const std::vector<DiscRow>& rows) {
  std::unordered_map<int32_t, rt::Decimal> to_write;
  // Locked clients never enter the map, so their records are passed over without a write.
  for (const DiscRow& r : rows)
    if (!r.blocat) to_write.emplace(r.codi, r.disc_2);
  auto cli = area_of(session_, "cli");
  if (!cli) return cli.error();
  rt::WorkArea& c = **cli;
  const int32_t at = c.recno();
  const std::string order = c.order();
  rt::Status st = order.empty() ? rt::Status() : c.set_order("");
  if (st) st = c.go_top();
  // Stops as soon as every discount is written, without reading the rest of the table.
  for (; st && !c.eof() && !to_write.empty(); st = c.skip(1)) {
    if (c.deleted()) continue;
    auto codi = c.value("codi");
    if (!codi) return codi.error();
    auto it = to_write.find(static_cast<int32_t>(number_or_zero(*codi).to_int64()));
    if (it == to_write.end()) continue;
    NOM_TRY_STATUS(c.replace({{"disc", Value::numeric(it->second)}}));
    // Erasing the code means a later record with the same code is not written.
    to_write.erase(it);
  }
  // The client table's order is put back whatever happened.
  if (!order.empty()) (void)c.set_order(order);
  if (at > 0) (void)c.go(at);
  return st;
}

rt::Status DiscCal::listare(const std::string& rpath, const ShowLis& lis) {
  if (result_.empty()) {
    messages_.ww(-1, kNuSauOperat);
    return {};
  }
  // Filled again from result_, so the listing does not depend on the cursor of start() still being
  // open or unchanged.
  NOM_TRY_STATUS(fill_cursor(result_));
  const int caller = session_.selected();
  (void)session_.select("va_ftva2");
  output::LisCaller caller_of_lis;
  caller_of_lis.rpath = rpath;
  caller_of_lis.repof = std::string(kDisCalReport);
  caller_of_lis.lla = 1;
  caller_of_lis.alias = "va_ftva2";
  if (lis) lis(caller_of_lis);
  (void)session_.select(caller);
  return {};
}

rt::Result<bool> DiscCal::config(const std::function<bool()>& password_ok,
                                 const std::function<void()>& edit) {
  // A missing password callback counts as a refusal.
  if (!password_ok || !password_ok()) return false;
  NOM_TRY_STATUS(session_.select("grila_d"));
  if (edit) edit();
  // Selected again because edit may have moved to another area, and npack is given the session
  // without an alias.
  NOM_TRY_STATUS(session_.select("grila_d"));
  // What the grid left in its buffer is the user's edit: kept before the pack.
  if (rt::WorkArea* g = session_.area("grila_d"); g && g->has_changes()) {
    auto kept = g->tableupdate(1);
    if (!kept) return kept.error();
  }
  data::NetWait wait{messages_};
  auto packed = data::npack(session_, wait, nwork_);
  // A failed pack is reported but does not end the call: the edited thresholds are still loaded
  // below.
  if (!packed) messages_.ww(-1, packed.error().message);
  NOM_TRY_STATUS(reload_thresholds());
  return true;
}

// Closes tables and the cursor; the grid, the sums and the last result stay in memory.
void DiscCal::close() { openers_.closeif("va_ftva2,jurn_rad,grila_d,fisdoc,tran,cli"); }

bool config_password_ok(rt::Session& session, const std::string& vzini_path,
                        std::string_view typed) {
  auto pw = shell::read_firm_passwords(session, vzini_path);
  // A settings table that cannot be read refuses the password rather than reporting an error.
  if (!pw) return false;
  return shell::accept_firm_password(session, vzini_path, shell::FirmCheck::WindowReset, *pw,
                                     typed);
}

}  // namespace nom
