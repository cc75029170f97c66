/*
 * Vets and proposes the day for closing or reopening a period, then writes the change to local
 * tables or to a server database. change_period takes the network mark first, then hands over to
 * change_server when the target has a connection and to change_local otherwise. Both set the
 * header flags before the firm's date. The server path relies on one transaction, while the local
 * path remembers the records it altered so that it can flip them back. change_period does not
 * repeat the date check, so a caller runs period_date_refusal beforehand.
 */
#include "stockreports/movement_totals/period_close.h"

#include <chrono>
#include <thread>
#include <vector>

#include "data/network/network_mark.h"
#include "runtime/dbf/table.h"
#include "runtime/odbc/pass_through.h"
#include "stockreports/shared_writes/shared_writes.h"

namespace stock {

std::optional<std::string> period_date_refusal(PeriodAction action, rt::Date date, rt::Date idata,
                                               rt::Date dat2, rt::Date today,
                                               const rt::Settings& settings) {
  if (action == PeriodAction::close) {
    const rt::Date upper = dat2.is_empty() ? today : dat2;
    // Both bounds are accepted: with idata 1 March and dat2 31 March, either of those days passes
    // and 1 April is refused. An empty date is tested on its own, so its refusal does not depend
    // on how it compares with the bounds.
    if (date < idata || upper < date || date.is_empty())
      return "Data intre [" + idata.dtoc(settings) + " si " + upper.dtoc(settings) + "]";
    return std::nullopt;
  }
  // Reopening has no upper bound, so dat2 and today play no part here.
  if (date < idata || date.is_empty()) return "Data mai mare ca " + idata.dtoc(settings);
  return std::nullopt;
}

rt::Date period_date_proposal(PeriodAction action, rt::Date idata, rt::Date dat2) {
  return action == PeriodAction::close ? dat2 : idata;
}

namespace {

using namespace std::chrono_literals;

// A record lock, tried for a few seconds while another station holds it.
rt::Status lock_waiting(rt::dbf::Table& t, uint32_t recno) {
  rt::Status s;
  // Fifty attempts with 100 ms after each refusal make about five seconds of waiting; the error of
  // the last attempt is what the caller gets.
  for (int i = 0; i < 50; ++i) {
    s = t.lock_record(recno);
    if (s) return s;
    std::this_thread::sleep_for(100ms);
  }
  return s;
}

// Writes one field of record `recno` under its lock from the record as it is on disk now, so
// that whatever another station wrote into the other fields stays. `old` receives the value it
// had; `skip` is true when it already held `v` and nothing was written.
rt::Status write_field(rt::dbf::Table& t, uint32_t recno, size_t field, const rt::Value& v,
                       rt::Value* old, bool* skip) {
  if (auto s = lock_waiting(t, recno); !s) return s;
  // The destructor gives the lock back on each return below, including the failed reads and
  // writes. It is set up after the lock is obtained, so a refused lock is not released.
  struct Unlock {
    rt::dbf::Table& t;
    uint32_t recno;
    ~Unlock() { t.unlock_record(recno); }
  } unlock{t, recno};
  rt::dbf::Record rec;
  if (auto s = t.read(recno, rec); !s) return s;
  auto before = t.value(rec, field);
  if (!before) return before.error();
  if (old) *old = *before;
  // The type is compared first so that the logical or date accessor is used on a value of that
  // type. Values other than Logical are compared as dates, so callers pass one of these two types.
  const bool same = before->type() == v.type() &&
                    (v.type() == rt::Type::Logical ? before->logical() == v.logical()
                                                   : before->date() == v.date());
  if (skip) *skip = same;
  if (same) return {};
  if (auto s = t.set(rec, field, v); !s) return s;
  return t.write(rec);
}

rt::Status change_local(const PeriodCloseTarget& target, PeriodAction action, rt::Date date) {
  // Other stations have both open: their writes go the firm's shared way (indexes kept).
  auto fisdoc = open_for_shared_write(target.dpath + "fisdoc.dbf");
  if (!fisdoc) return fisdoc.error();
  auto intrfac = open_for_shared_write(target.dpath + "intrfac.dbf");
  if (!intrfac) return intrfac.error();
  rt::dbf::Table& fd = *fisdoc->table;
  rt::dbf::Table& ifc = *intrfac->table;
  const auto vali = fd.field_index("vali"), data = fd.field_index("data");
  const auto idata = ifc.field_index("idata");
  // Fields and the firm record are checked before the first write, so these errors need no undo.
  if (!vali || !data) return rt::Error(rt::err::kFieldNotFound, "fisdoc: vali, data");
  if (!idata) return rt::Error(rt::err::kFieldNotFound, "intrfac: idata");
  if (ifc.record_count() == 0) return rt::Error(rt::err::kEndOfFile, std::string(kNoFirmHeader));

  // The headers up to the day, as the file holds them now.
  std::vector<uint32_t> due;
  {
    const uint32_t size = fd.structure().record_size;
    std::string buf;
    rt::Value d;
    // Reads up to 4096 records at a time, packed one after another in buf. Record numbers start at
    // 1, so after a full first block the next one begins at 4097, and entry k of a block is record
    // first + k.
    for (uint32_t first = 1;;) {
      auto n = fd.read_block(first, 4096, buf);
      if (!n) return n.error();
      if (*n == 0) break;
      for (uint32_t k = 0; k < *n; ++k) {
        const std::string_view rec(buf.data() + static_cast<size_t>(k) * size, size);
        // The first byte of a dbf record is its deletion mark, and '*' means deleted.
        if (rec[0] == '*') continue;
        if (!fd.value_into(rec, *data, d)) continue;
        // The day itself is included: for 31 March a header of 31 March is due and one of 1 April
        // is not. Headers with a blank date are left alone.
        if (d.type() == rt::Type::Date && !d.date().is_empty() && !(date < d.date()))
          due.push_back(first + k);
      }
      first += *n;
    }
  }
  const rt::Value flag = rt::Value::logical(action == PeriodAction::close);
  // Holds just the headers whose flag really changed. If five are due and two already had the
  // flag, undo touches the other three; flipping all five would alter two that this pass did not
  // write.
  std::vector<uint32_t> written;
  auto undo = [&] {
    for (uint32_t recno : written)
      (void)write_field(fd, recno, *vali, rt::Value::logical(!flag.logical()), nullptr, nullptr);
  };
  int n = 0;
  for (uint32_t recno : due) {
    // The number counts every due header, even one that turns out to hold the flag already.
    if (target.before_write) {
      if (auto s = target.before_write(++n); !s) {
        undo();
        return s;
      }
    }
    bool skip = false;
    if (auto s = write_field(fd, recno, *vali, flag, nullptr, &skip); !s) {
      undo();
      return s;
    }
    if (!skip) written.push_back(recno);
  }
  const rt::Value closed = rt::Value::date(action == PeriodAction::close ? date : rt::Date());
  // The firm's date goes last, in record 1, so a failure among the headers leaves it untouched and
  // undo has flags alone to restore.
  if (auto s = write_field(ifc, 1, *idata, closed, nullptr, nullptr); !s) {
    undo();
    return s;
  }
  (void)fd.flush();
  (void)ifc.flush();
  return {};
}

// Answers the ?p0 and ?p1 markers of a statement from its own copies of the values, so the lookup
// does not depend on the caller's variables.
rt::odbc::ParameterLookup two(rt::Value a, rt::Value b) {
  return [a = std::move(a), b = std::move(b)](std::string_view name) -> std::optional<rt::Value> {
    if (name == "p0") return a;
    if (name == "p1") return b;
    return std::nullopt;
  };
}

rt::Status change_server(const PeriodCloseTarget& target, PeriodAction action, rt::Date date) {
  rt::odbc::Connection& c = *target.server;
  if (auto s = c.ensure_connected(); !s) return s;
  if (auto s = c.set_transactions(rt::odbc::TransactionMode::Manual); !s) return s;
  // Unless done is set, leaving the function rolls back first and then returns the connection to
  // automatic mode. This also covers a failed commit, because done is set after it.
  struct Automatic {
    rt::odbc::Connection& c;
    bool done = false;
    ~Automatic() {
      if (!done) (void)c.rollback();
      (void)c.set_transactions(rt::odbc::TransactionMode::Automatic);
    }
  } guard{c};
  const bool close = action == PeriodAction::close;
  if (target.before_write) {
    if (auto s = target.before_write(1); !s) return s;
  }
  auto headers = rt::odbc::sqlexec(c, "update fisdoc set vali = ?p0 where data <= ?p1",
                                   two(rt::Value::logical(close), rt::Value::date(date)));
  if (!headers) return headers.error();
  if (target.before_write) {
    if (auto s = target.before_write(2); !s) return s;
  }
  // The empty date goes as the server's zero date, as every blank date of the firm's tables.
  auto firm = rt::odbc::sqlexec(c, "update intrfac set idata = ?p0",
                                two(rt::Value::date(close ? date : rt::Date()), rt::Value()));
  if (!firm) return firm.error();
  if (firm->affected_rows == 0 && close) {
    // A row already holding the date counts as written; only a missing firm header fails.
    auto rows = rt::odbc::sqlexec(c, "select count(*) from intrfac");
    if (!rows) return rows.error();
    const auto& set = rows->result_sets;
    // The tests run left to right, so the cell is read only once a result set and a row are known
    // to exist.
    const bool none = set.empty() || set[0].rows.empty() || !set[0].rows[0][0].is_number() ||
                      set[0].rows[0][0].number() == rt::Decimal(0);
    if (none) return rt::Error(rt::err::kEndOfFile, std::string(kNoFirmHeader));
  }
  if (auto s = c.commit(); !s) return s;
  guard.done = true;
  return {};
}

}  // namespace

rt::Status change_period(const PeriodCloseTarget& target, PeriodAction action, rt::Date date) {
  const std::string_view failed = action == PeriodAction::close ? kCloseFailed : kOpenFailed;
  data::NetworkMark mark(target.status, target.dpath);
  if (!mark.take(kPeriodMark)) return rt::Error(rt::err::kRecordInUse, std::string(kPeriodBusy));
  // The mark is declared before this call and lives until the function returns, so it spans the
  // whole change. A failure keeps its error number and gets the closing or opening prefix in its
  // text.
  rt::Status s =
      target.server ? change_server(target, action, date) : change_local(target, action, date);
  if (!s) return rt::Error(s.error().number, std::string(failed) + s.error().message);
  return s;
}

}  // namespace stock
