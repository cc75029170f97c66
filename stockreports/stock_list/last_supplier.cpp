/*
 * Finds the newest receipt invoice of each stock key and writes its supplier into the stock rows.
 * The local run takes the network mark, reads the invoice headers into a map, goes through the
 * lines of tran to keep one invoice per key, then hands that result to write_suppliers for stoc
 * and, when given, stocx. Keys are texts from one tag expression of tran, evaluated on both
 * tables, so they compare directly. The server run leaves the same choice to a single UPDATE.
 */
#include "stockreports/stock_list/last_supplier.h"

#include <fmt/format.h>

#include <unordered_map>

#include "data/network/network_mark.h"
#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"

namespace stock {

namespace {

constexpr const char* kTran = "_uf_tran";
constexpr const char* kFisdoc = "_uf_fisdoc";
constexpr const char* kStock = "_uf_stoc";

// Closes whichever of the three tables are still open and selects the former work area again, so
// early returns on errors need no clean-up of their own.
class Opened {
 public:
  explicit Opened(rt::Session& s) : s_(s), was_(s.selected()) {}
  ~Opened() {
    for (const char* a : {kTran, kFisdoc, kStock})
      if (s_.used(a)) (void)s_.close(a);
    if (was_ > 0) (void)s_.select(was_);
  }

 private:
  rt::Session& s_;
  int was_;
};

rt::Result<rt::WorkArea*> open_shared(rt::Session& s, const std::string& file, const char* alias) {
  return s.use(file, rt::UseOptions::again_in_free_area(alias, rt::dbf::OpenMode::Shared));
}

std::string text(rt::WorkArea& a, std::string_view f) {
  auto v = a.value(f);
  return v && v->is_text() ? lib::trimmed(v->text()) : std::string();
}

int64_t number(rt::WorkArea& a, std::string_view f) {
  auto v = a.value(f);
  return v && v->is_number() ? v->number().trunc().to_int64() : 0;
}

// Lowers the first two characters of fetr and takes the rest as it is, so ("RE", "FA", 7) gives
// "re|FA|7".
std::string doc_key(std::string_view fetr, std::string_view fldo, int64_t nrdo) {
  return fmt::format("{}|{}|{}", rt::ascii_lower(fetr.substr(0, std::min<size_t>(2, fetr.size()))),
                     fldo, nrdo);
}

struct Invoice {
  rt::Date data;
  int64_t nrdo = 0;
  int64_t surs = 0;
  // Strict, so equal invoices do not replace each other: on one date number 7 beats number 3,
  // while a later date wins whatever the number.
  bool newer_than(const Invoice& o) const { return data != o.data ? data > o.data : nrdo > o.nrdo; }
};

// Writes ultf of every row of `file` whose key has an invoice, each under its record lock.
rt::Status write_suppliers(rt::Session& s, const std::string& file, const std::string& key_expr,
                           const std::unordered_map<std::string, Invoice>& newest,
                           LastSupplierResult* counts) {
  auto open = open_shared(s, file, kStock);
  if (!open) return open.error();
  rt::WorkArea& st = **open;
  if (rt::Status o = st.set_order(""); !o) return o;
  // The expression comes from a tag of tran, so the fields it names must exist in the stock table
  // too.
  auto key = st.bind(key_expr);
  if (!key) return key.error();
  const int32_t n = static_cast<int32_t>(st.reccount());
  for (int32_t r = 1; r <= n; ++r) {
    if (rt::Status g = st.go(r); !g) return g;
    if (st.deleted()) continue;
    auto k = key->eval(s.settings());
    if (!k) return k.error();
    auto it = newest.find(k->text());
    // Rows that already name the right supplier are passed over without a lock, so a repeated run
    // counts no updates for them.
    if (it == newest.end() || number(st, "ultf") == it->second.surs) continue;
    // The lock waits as long as the table's own lock wait.
    auto locked = st.rlock(r);
    if (!locked) return locked.error();
    if (!*locked) {
      if (counts) ++counts->locked;
      continue;
    }
    if (rt::Status g = st.go(r); !g) return g;
    rt::Status w = st.replace(
        {{"ultf", rt::Value::numeric(rt::Decimal(static_cast<long long>(it->second.surs)))}});
    // Flushed before the lock is let go, so the next station to lock the row finds the new
    // supplier; the unlock runs even when the write failed.
    if (w) w = st.flush();
    st.unlock_record(r);
    if (!w) return w;
    if (counts) ++counts->updated;
  }
  // Closed here because the next call opens another file under the same alias.
  return s.close(kStock);
}

}  // namespace

rt::Result<LastSupplierResult> last_supplier_local(rt::Session& s, data::NetworkStatus* status,
                                                   const LastSupplierInput& in) {
  LastSupplierResult out;
  data::NetworkMark mark(status, in.dpath);
  if (!mark.take(kUltimulFurnizor)) return out;
  out.ran = true;
  // Declared after the mark, so its destructor runs first and the tables are closed before the
  // mark object goes.
  Opened opened(s);

  std::unordered_map<std::string, Invoice> headers;
  {
    auto fd = open_shared(s, in.dpath + "fisdoc.dbf", kFisdoc);
    if (!fd) return fd.error();
    rt::WorkArea& a = **fd;
    for (auto st = a.go_top(); st && !a.eof(); st = a.skip(1)) {
      if (a.deleted() || text(a, "fetr") != "re" || text(a, "fldo") != "FA") continue;
      auto d = a.value("data");
      headers[doc_key("re", "FA", number(a, "nrdo"))] = {
          d && d->type() == rt::Type::Date ? d->date() : rt::Date(), number(a, "nrdo"),
          number(a, "surs")};
    }
    (void)s.close(kFisdoc);
  }

  auto tr = open_shared(s, in.dpath + "tran.dbf", kTran);
  if (!tr) return tr.error();
  rt::WorkArea& t = **tr;
  auto tags = t.tag_descriptions();
  if (!tags) return tags.error();
  std::string key_expr;
  for (const auto& d : *tags)
    if (rt::ascii_iequal(d.name, in.nk)) key_expr = d.key;
  if (key_expr.empty())
    return rt::Error(rt::err::kTagNotFound, fmt::format("tran: no tag {}", in.nk));
  auto key = t.bind(key_expr);
  if (!key) return key.error();
  std::unordered_map<std::string, Invoice> newest;
  for (auto st = t.go_top(); st && !t.eof(); st = t.skip(1)) {
    if (t.deleted() || text(t, "fetr") != "re" || text(t, "fldo") != "FA") continue;
    auto h = headers.find(doc_key("re", "FA", number(t, "nrdo")));
    if (h == headers.end()) continue;
    auto k = key->eval(s.settings());
    if (!k) return k.error();
    // The first invoice of a key goes in as it is; a later one must be newer to replace it.
    // Numbers 7 and then 3 of one date leave 7 in place.
    auto [it, fresh] = newest.try_emplace(k->text(), h->second);
    if (!fresh && h->second.newer_than(it->second)) it->second = h->second;
  }
  (void)s.close(kTran);

  if (rt::Status w = write_suppliers(s, in.dpath + "stoc.dbf", key_expr, newest, &out); !w)
    return w.error();
  if (!in.stocx.empty()) {
    // No counts are passed, so the result speaks of stoc alone.
    if (rt::Status w = write_suppliers(s, in.stocx, key_expr, newest, nullptr); !w)
      return w.error();
  }
  return out;
}

std::string last_supplier_statement(bool ia, bool islot) {
  std::string key = "x.artnr, x.tl, x.lp, x.prun";
  std::string on = "n.artnr = st.artnr AND n.tl = st.tl AND n.lp = st.lp AND n.prun = st.prun";
  if (ia) {
    key += ", x.prvp";
    on += " AND n.prvp = st.prvp";
  }
  if (islot) {
    key += ", x.lot";
    on += " AND n.lot = st.lot";
  }
  // {0} serves as both the selected columns and the partition, and {1} matches them to stoc, so
  // key and on must grow together. Row number 1 is the invoice that newer_than would pick; the
  // inner join leaves rows without an invoice untouched.
  return fmt::format(
      "UPDATE stoc st JOIN (SELECT r.* FROM (SELECT {0}, h.surs, ROW_NUMBER() OVER (PARTITION "
      "BY {0} ORDER BY h.data DESC, h.nrdo DESC) AS rn FROM tran x JOIN fisdoc h ON h.fetr = "
      "x.fetr AND h.fldo = x.fldo AND h.nrdo = x.nrdo WHERE x.fetr = 're' AND x.fldo = 'FA') r "
      "WHERE r.rn = 1) n ON {1} SET st.ultf = n.surs",
      key, on);
}

long long last_supplier_server(sql::SqcmdEnv& env, bool ia, bool islot) {
  auto r =
      sql::qcm(env, last_supplier_statement(ia, islot), fmt::format("/* {} */ /log", kActUltFurn));
  if (!r.command || !r.command->ok()) return -1;
  long long n = 0;
  for (const auto& c : r.command->acinfo) n += c.rows;
  // Without entries in acinfo the tally is used, raised to 0 when negative, so -1 is kept for
  // failure.
  if (r.command->acinfo.empty()) n = std::max(0LL, r.command->tally);
  return n;
}

}  // namespace stock
