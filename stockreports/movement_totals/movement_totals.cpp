/*
 * Computes the centraliser's figures from one of three sources behind MovementSource: local
 * tables, server statements, or local copies of a server's tables. Each source yields stock
 * values, the widest period, the closed date and the movements of a period, the last sorted into
 * buckets by line kind. centraliser_env() collects the opening figures, recalc() adds the
 * movements, and tstatus() judges from both whether stock and movements agree. The local and
 * server versions must apply the same rules for matching lines to headers, or the same firm would
 * give different totals.
 */
#include "stockreports/movement_totals/movement_totals.h"

#include <unordered_map>

#include "runtime/dbf/table.h"
#include "runtime/odbc/pass_through.h"

namespace stock {

using B = CentraliserBucket;

// A kind may feed several buckets: with bits 101 in binary the value goes into v[0] and v[2]. A
// kind without bits adds nothing.
void MovementValues::add(std::string_view kind, const rt::Decimal& value) {
  const unsigned bits = centraliser_buckets(kind);
  for (int b = 0; b < kCentraliserBuckets; ++b) {
    if (bits & (1u << b)) v[static_cast<size_t>(b)] += value;
  }
}

rt::Decimal MovementValues::in() const {
  return (*this)[B::re] + (*this)[B::ti] + (*this)[B::tsin];
}
rt::Decimal MovementValues::ou() const {
  return (*this)[B::va] + (*this)[B::to] + (*this)[B::co] + (*this)[B::tsout];
}
// None of these buckets is a term of in() or ou(), so this sum does not enter the balance ru().
rt::Decimal MovementValues::pr() const {
  return (*this)[B::tro] + (*this)[B::vr] + (*this)[B::rer];
}
rt::Decimal MovementValues::ru() const { return in() - ou(); }
// Transfers sent less transfers received. It is zero when each sent value has its receiving half:
// tsout 100, tro 20 and tsin 120 give 100 + 20 - 120 = 0.
rt::Decimal MovementValues::ets() const {
  return (*this)[B::tsout] + (*this)[B::tro] - (*this)[B::tsin];
}

namespace {

// Character fields are padded to their width, so trailing blanks are dropped before the
// comparison, which is otherwise exact, case included.
bool centraliser_kind(std::string_view kind) {
  while (!kind.empty() && kind.back() == ' ') kind.remove_suffix(1);
  for (std::string_view k : kCentraliserKinds) {
    if (kind == k) return true;
  }
  return false;
}

// A sum over no rows comes back as a null.
rt::Decimal number_of(const rt::Value& v) {
  return v.is_number() && !v.is_null() ? v.number() : rt::Decimal(0);
}

// Reads every live record of a local table in blocks, handing each record image to `row`.
class LocalScan {
 public:
  static rt::Result<LocalScan> open(const std::string& path) {
    auto t = rt::dbf::Table::open(path, rt::dbf::OpenMode::Shared);
    if (!t) return t.error();
    return LocalScan(std::move(*t));
  }

  // An absent field becomes SIZE_MAX, which value() answers with a null and text() with an empty
  // view, so the callers need no check of their own.
  size_t field(std::string_view name) const {
    const auto i = table_->field_index(name);
    return i ? *i : SIZE_MAX;
  }
  rt::Value value(std::string_view rec, size_t i) const {
    if (i == SIZE_MAX) return rt::Value::null(rt::Type::Numeric);
    auto v = table_->value(rec, i);
    return v ? std::move(*v) : rt::Value::null(rt::Type::Numeric);
  }
  std::string_view text(std::string_view rec, size_t i) const {
    std::string_view out;
    if (i == SIZE_MAX || !table_->text_in_place(rec, i, out)) return {};
    return out;
  }

  // The view given to `row` points into buf, which the next block overwrites, so the callback must
  // copy what it wants to keep. It cannot end the scan early either.
  template <typename F>
  rt::Status each(F&& row) {
    const uint32_t size = table_->structure().record_size;
    std::string buf;
    // Record numbers start at 1. After a full block of 4096 the next read begins at 4097, and a
    // read of no records ends the loop.
    for (uint32_t first = 1;;) {
      auto n = table_->read_block(first, 4096, buf);
      if (!n) return n.error();
      if (*n == 0) return {};
      for (uint32_t k = 0; k < *n; ++k) {
        const std::string_view rec(buf.data() + static_cast<size_t>(k) * size, size);
        // The first byte of a dbf record is its deletion mark; an asterisk means deleted.
        if (rec[0] == '*') continue;
        row(rec);
      }
      first += *n;
    }
  }

 private:
  explicit LocalScan(std::unique_ptr<rt::dbf::Table> t) : table_(std::move(t)) {}
  std::unique_ptr<rt::dbf::Table> table_;
};

// Opens the file anew for each question and keeps no table between calls. The folder is joined
// directly to the file names, so it must end with its separator. `received` tells whether
// receiving halves lie apart in tran_tsi.
class LocalMovements : public MovementSource {
 public:
  LocalMovements(std::string dpath, bool received)
      : dpath_(std::move(dpath)), received_(received) {}

  rt::Result<rt::Decimal> stock_value(std::string_view table) override {
    auto scan = LocalScan::open(dpath_ + std::string(table) + ".dbf");
    if (!scan) return scan.error();
    const size_t prun = scan->field("prun"), stoc = scan->field("stoc");
    rt::Decimal sum(0);
    if (auto st = scan->each([&](std::string_view rec) {
          // A null price or quantity counts as 0, so such a record adds nothing instead of making
          // the whole sum null.
          sum += number_of(scan->value(rec, prun)) * number_of(scan->value(rec, stoc));
        });
        !st)
      return st.error();
    return sum;
  }

  rt::Result<std::pair<rt::Date, rt::Date>> range() override {
    auto scan = LocalScan::open(dpath_ + "fisdoc.dbf");
    if (!scan) return scan.error();
    const size_t fetr = scan->field("fetr"), data = scan->field("data");
    rt::Date lo, hi;
    if (auto st = scan->each([&](std::string_view rec) {
          if (!centraliser_kind(scan->text(rec, fetr))) return;
          const rt::Value d = scan->value(rec, data);
          // Empty dates are passed over, as they are not real bounds; when no header qualifies,
          // both ends stay empty.
          if (d.type() != rt::Type::Date || d.date().is_empty()) return;
          if (lo.is_empty() || d.date() < lo) lo = d.date();
          if (hi.is_empty() || hi < d.date()) hi = d.date();
        });
        !st)
      return st.error();
    return std::pair{lo, hi};
  }

  // Works in two passes: the headers are first reduced to a map from document key to "inside the
  // period", then each line is looked up there and its value added.
  rt::Result<MovementValues> moved(rt::Date d1, rt::Date d2) override {
    // The headers of the period by document key: the lines are many, the headers far fewer.
    std::unordered_map<std::string, bool> in_period;
    {
      auto scan = LocalScan::open(dpath_ + "fisdoc.dbf");
      if (!scan) return scan.error();
      const size_t fetr = scan->field("fetr"), fldo = scan->field("fldo"),
                   nrdo = scan->field("nrdo"), data = scan->field("data");
      if (auto st = scan->each([&](std::string_view rec) {
            const std::string_view kind = scan->text(rec, fetr);
            if (!centraliser_kind(kind)) return;
            const rt::Value d = scan->value(rec, data);
            // Both ends belong to the period: for January 1 to January 31 a document of the 31st
            // is inside, one of February 1 is not.
            const bool inside = d.type() == rt::Type::Date && !(d.date() < d1) && !(d2 < d.date());
            // The first header of a key decides, as the relation finds it.
            in_period.try_emplace(key(kind, scan->text(rec, fldo), scan->value(rec, nrdo)), inside);
          });
          !st)
        return st.error();
    }
    MovementValues m;
    if (auto st = add_lines("tran.dbf", in_period, false, m); !st) return st.error();
    // The receiving halves are read only for a server's copy; plain local tables have no separate
    // file for them here.
    if (received_) {
      if (auto st = add_lines("tran_tsi.dbf", in_period, true, m); !st) return st.error();
    }
    return m;
  }

  rt::Result<rt::Date> idata() override {
    auto scan = LocalScan::open(dpath_ + "intrfac.dbf");
    if (!scan) return scan.error();
    const size_t idata = scan->field("idata");
    rt::Date d;
    bool first = true;
    if (auto st = scan->each([&](std::string_view rec) {
          // Only the first live record counts. The flag skips the rest because the scan runs to
          // the end.
          if (!first) return;
          first = false;
          const rt::Value v = scan->value(rec, idata);
          if (v.type() == rt::Type::Date) d = v.date();
        });
        !st)
      return st.error();
    return d;
  }

 private:
  // Headers and lines must build identical keys, so each part gets a fixed shape: two characters
  // of kind, two of fldo, then the number without decimals. Kind "re", fldo "a" and number 15 give
  // "rea 15".
  static std::string key(std::string_view kind, std::string_view fldo, const rt::Value& nrdo) {
    std::string k(kind.substr(0, std::min<size_t>(kind.size(), 2)));
    k.resize(2, ' ');
    k.append(fldo);
    k.resize(4, ' ');
    k += number_of(nrdo).to_string(0);
    return k;
  }

  // The lines of `table` whose header lies in the period; the receiving halves of a server's
  // copy count as entered whatever their kind.
  rt::Status add_lines(const char* table, const std::unordered_map<std::string, bool>& in_period,
                       bool received, MovementValues& m) {
    auto scan = LocalScan::open(dpath_ + table);
    if (!scan) return scan.error();
    const size_t fetr = scan->field("fetr"), fldo = scan->field("fldo"), nrdo = scan->field("nrdo"),
                 prun = scan->field("prun"), cant = scan->field("cant");
    return scan->each([&](std::string_view rec) {
      const std::string_view kind = scan->text(rec, fetr);
      // A kind without a bucket is dropped before the costlier key and lookup. Receiving halves
      // skip this test because they go straight to tsin.
      if (!received && centraliser_buckets(kind) == 0) return;
      // Line kinds can be longer than the header's, so only the first two characters are matched:
      // a "rer" line belongs to a "re" header.
      const auto h =
          in_period.find(key(kind.substr(0, 2), scan->text(rec, fldo), scan->value(rec, nrdo)));
      // A line without a listed header is left out just like one outside the period, which matches
      // the inner join of the server's statement.
      if (h == in_period.end() || !h->second) return;
      const rt::Decimal value =
          number_of(scan->value(rec, prun)) * number_of(scan->value(rec, cant));
      if (received)
        m[B::tsin] += value;
      else
        m.add(kind, value);
    });
  }

  std::string dpath_;
  bool received_;
};

// Values bound by position: ?p0, ?p1, ...
rt::odbc::ParameterLookup positional(std::vector<rt::Value> values) {
  // The lambda owns the values, so they live as long as the lookup. "p1" gives the second value; a
  // name without digits, with other characters or beyond the list gives nullopt.
  return [values = std::move(values)](std::string_view name) -> std::optional<rt::Value> {
    if (name.size() < 2 || name[0] != 'p') return std::nullopt;
    size_t i = 0;
    for (char ch : name.substr(1)) {
      if (ch < '0' || ch > '9') return std::nullopt;
      i = i * 10 + static_cast<size_t>(ch - '0');
    }
    if (i >= values.size()) return std::nullopt;
    return values[i];
  };
}

// Writes the kinds as a quoted list for an SQL "in" clause, so that the server filters by the same
// constants as centraliser_kind().
std::string kinds_list() {
  std::string s;
  for (std::string_view k : kCentraliserKinds) {
    if (!s.empty()) s += ", ";
    s += "'" + std::string(k) + "'";
  }
  return s;
}

// Lets the server do the summing, so only totals travel back. It holds the connection by
// reference, so the connection must outlive this object.
class ServerMovements : public MovementSource {
 public:
  explicit ServerMovements(rt::odbc::Connection& c) : c_(c) {}

  rt::Result<rt::Decimal> stock_value(std::string_view table) override {
    // A table name cannot be bound as a parameter and becomes part of the statement, so only the
    // two known names are let through.
    if (table != "stoc" && table != "kstoc")
      return rt::Error(rt::err::kFunctionArgument, "no stock table " + std::string(table));
    auto r = rt::odbc::sqlexec(c_, "select sum(prun * stoc) from " + std::string(table));
    if (!r) return r.error();
    return number_of(first(*r, 0));
  }

  rt::Result<std::pair<rt::Date, rt::Date>> range() override {
    auto r = rt::odbc::sqlexec(
        c_, "select min(data), max(data) from fisdoc where fetr in (" + kinds_list() + ")");
    if (!r) return r.error();
    return std::pair{date_of(first(*r, 0)), date_of(first(*r, 1))};
  }

  rt::Result<MovementValues> moved(rt::Date d1, rt::Date d2) override {
    // Both statements share this join. left(t.fetr, 2) plays the part of key() in the local
    // version, and "between" includes both ends of the period.
    const std::string join =
        " t join fisdoc f on f.fetr = left(t.fetr, 2) and f.fldo = t.fldo and f.nrdo = t.nrdo"
        " where f.fetr in (" +
        kinds_list() + ") and f.data between ?p0 and ?p1";
    MovementValues m;
    // Grouping by the full line kind keeps "re" and "rer" apart, so that add() can choose the
    // buckets for each one.
    auto lines = rt::odbc::sqlexec(
        c_, "select t.fetr, sum(t.prun * t.cant) from tran" + join + " group by t.fetr",
        positional({rt::Value::date(d1), rt::Value::date(d2)}));
    if (!lines) return lines.error();
    for (const auto& set : lines->result_sets) {
      for (const auto& row : set.rows) {
        if (row.size() < 2 || !row[0].is_text()) continue;
        m.add(row[0].text(), number_of(row[1]));
      }
    }
    auto received = rt::odbc::sqlexec(c_, "select sum(t.prun * t.cant) from tran_tsi" + join,
                                      positional({rt::Value::date(d1), rt::Value::date(d2)}));
    if (!received) return received.error();
    // The receiving halves are added to whatever the lines of tran already put into tsin, whatever
    // kind they carry.
    m[B::tsin] += number_of(first(*received, 0));
    return m;
  }

  rt::Result<rt::Date> idata() override {
    auto r = rt::odbc::sqlexec(c_, "select idata from intrfac limit 1");
    if (!r) return r.error();
    return date_of(first(*r, 0));
  }

 private:
  // Takes the value from the first result set that has a row wide enough. The null returned
  // otherwise becomes 0 in number_of() and an empty date in date_of().
  static rt::Value first(const rt::odbc::ExecResult& r, size_t col) {
    for (const auto& set : r.result_sets) {
      if (!set.rows.empty() && set.rows[0].size() > col) return set.rows[0][col];
    }
    return rt::Value::null(rt::Type::Numeric);
  }
  static rt::Date date_of(const rt::Value& v) {
    if (v.type() == rt::Type::Date) return v.date();
    // The column may arrive with a time of day; only the date part is kept.
    if (v.type() == rt::Type::DateTime) return v.datetime().date();
    return {};
  }

  rt::odbc::Connection& c_;
};

// A server's copy: the figures from the local copies of its tables, the closed date from the
// server's firm header, which is not copied.
class ClonedMovements : public MovementSource {
 public:
  // The copies are read with `received` on, since a server keeps the receiving halves in tran_tsi
  // and that table is copied too.
  ClonedMovements(std::string folder, rt::odbc::Connection& c)
      : copies_(std::move(folder), true), server_(c) {}
  rt::Result<rt::Decimal> stock_value(std::string_view table) override {
    return copies_.stock_value(table);
  }
  rt::Result<std::pair<rt::Date, rt::Date>> range() override { return copies_.range(); }
  rt::Result<MovementValues> moved(rt::Date d1, rt::Date d2) override {
    return copies_.moved(d1, d2);
  }
  rt::Result<rt::Date> idata() override { return server_.idata(); }

 private:
  LocalMovements copies_;
  ServerMovements server_;
};

}  // namespace

std::unique_ptr<MovementSource> cloned_movements(std::string folder,
                                                 rt::odbc::Connection& connection) {
  return std::make_unique<ClonedMovements>(std::move(folder), connection);
}

std::unique_ptr<MovementSource> local_movements(std::string dpath, bool received) {
  return std::make_unique<LocalMovements>(std::move(dpath), received);
}

std::unique_ptr<MovementSource> server_movements(rt::odbc::Connection& connection) {
  return std::make_unique<ServerMovements>(connection);
}

// Gathers the opening figures without any messages. A failed read returns its error and no partly
// filled figures.
rt::Result<CentraliserFigures> centraliser_env(MovementSource& source) {
  CentraliserFigures f;
  auto st = source.stock_value("stoc");
  if (!st) return st.error();
  f.st = *st;
  auto idata = source.idata();
  if (!idata) return idata.error();
  f.idata = *idata;
  auto range = source.range();
  if (!range) return range.error();
  f.dat1 = f.dat1i = range->first;
  f.dat2 = f.dat2i = range->second;
  auto kst = source.stock_value("kstoc");
  if (!kst) return kst.error();
  f.kst = *kst;
  return f;
}

// Uses the dates now in f. On failure f keeps its earlier movements and its calc flag.
rt::Status recalc(MovementSource& source, CentraliserFigures& f) {
  auto m = source.moved(f.dat1, f.dat2);
  if (!m) return m.error();
  f.moved = *m;
  f.calc = true;
  return {};
}

std::string tstatus(const CentraliserFigures& f) {
  if (!f.calc) return "rulaj necalculat";
  // The checks below compare the movements with stock values that belong to the full range, so for
  // any other period no judgement is given.
  if (f.dat1 != f.dat1i || f.dat2 != f.dat2i) return "statistica";
  const rt::Decimal e1 = f.kst - f.ist();
  const rt::Decimal e2 = f.moved.ets();
  // Differences are judged to one decimal, so 0.04 passes as rounding and 0.3 does not. With kst
  // 100 and ist() 99.7, e1 is 0.3 and the status reads "! e1: 0.3"; a bad e2 is appended after it.
  const bool bad1 = e1.round(1) != rt::Decimal(0), bad2 = e2.round(1) != rt::Decimal(0);
  if (!bad1 && !bad2) return "date coerente";
  std::string s;
  if (bad1) s += "! e1: " + e1.to_string(1);
  if (bad2) s += " ! e2: " + e2.to_string(1);
  return s;
}

std::string centraliser_caption(const CentraliserFigures& f) {
  return "CENTRALIZATOR (" + tstatus(f) + ")";
}

}  // namespace stock
