#include "flows/autoissue/coutrplc.h"

#include <fmt/format.h>

#include <algorithm>

#include "flows/autoissue/cout_rules.h"
#include "lib/values/text_helpers.h"

namespace flows {
namespace {

// The parts of a phase ordering after the line.
enum class Part {
  kRpl,        // 99 / (rpl + 1) to 3 decimals: racks with more whole pallets first
  kRct,        // 999 / (rct + 1) to 3 decimals: racks with more whole boxes first
  kLevelDown,  // 9 / (nivel + 1) to 3 decimals: higher levels first
  kLevel,      // nivel: lower levels first
  kRaft,
  kMag,
  kLopa,
  kHnivel,
  kTpalet,
  kTcutie,
  kNotTpalet,
  kNotTcutie,
  kFaza1,
  kFaza2,
  kFaza3,
};

using Parts = std::vector<Part>;

const Parts& parts_of(int f, const PhaseOrderings& o) {
  using enum Part;
  static const Parts f0{kRpl, kRaft, kNotTpalet, kNotTcutie, kFaza1, kLevelDown, kLopa};
  static const Parts f1{kMag, kRct, kRaft, kNotTcutie, kFaza1, kLevelDown, kLopa};
  static const Parts f2l{kHnivel, kTpalet, kMag, kRct, kRaft, kNotTcutie, kFaza2, kLevel, kLopa};
  static const Parts f2{kTpalet, kMag, kRct, kRaft, kNotTcutie, kFaza2, kLevel, kLopa};
  static const Parts f3l{kHnivel, kTpalet, kTcutie, kFaza3, kRaft, kLevel, kLopa};
  static const Parts f3{kTpalet, kTcutie, kFaza3, kRaft, kLevel, kLopa};
  static const Parts b0{kNotTcutie, kRpl, kRaft, kNotTpalet, kFaza1, kLevelDown, kLopa};
  static const Parts b1{kNotTcutie, kMag, kRct, kRaft, kFaza1, kLevelDown, kLopa};
  static const Parts b2l{kNotTcutie, kHnivel, kTpalet, kMag, kRct, kRaft, kFaza2, kLevel, kLopa};
  static const Parts b2{kNotTcutie, kTpalet, kMag, kRct, kRaft, kFaza2, kLevel, kLopa};
  switch (f) {
    case 0:
      return o.buc_faza3 ? b0 : f0;
    case 1:
      return o.buc_faza3 ? b1 : f1;
    case 2:
      if (o.buc_faza3) return o.faza2_lnivel ? b2l : b2;
      return o.faza2_lnivel ? f2l : f2;
    default:
      return o.faza2_lnivel ? f3l : f3;
  }
}

// n / (v + 1) as its key text shows it: rounded half away from zero to 3 decimals, in
// thousandths.
int64_t share(int64_t n, int64_t v) {
  const int64_t d = v + 1;
  if (d <= 0) return 0;
  return (2 * n * 1000 + d) / (2 * d);
}

// Text of at most `n` characters as a number that sorts as the text does.
template <class T>
T packed(const std::string& s, size_t n) {
  T k = 0;
  for (size_t i = 0; i < n; ++i)
    k = (k << 8) | (i < s.size() ? static_cast<unsigned char>(s[i]) : 0u);
  return k;
}

// A part's value and the bits it takes in the key.
std::pair<uint64_t, int> part_of(Part p, const CoutRow& c) {
  auto flag = [](bool b) { return std::pair<uint64_t, int>{b ? 1u : 0u, 1}; };
  auto rank = [](int64_t v) { return static_cast<uint64_t>(std::max<int64_t>(v, 0)); };
  switch (p) {
    case Part::kRpl:
      return {rank(share(99, c.rpl)), 17};
    case Part::kRct:
      return {rank(share(999, c.rct)), 20};
    case Part::kLevelDown:
      return {rank(share(9, c.nivel)), 14};
    case Part::kLevel:
      return {rank(std::min(c.nivel, 15)), 4};
    case Part::kRaft:
      return {packed<uint64_t>(c.raft, 2), 16};
    case Part::kMag:
      return {packed<uint64_t>(c.mag, 1), 8};
    case Part::kLopa:
      return {0, 0};  // the second key
    case Part::kHnivel:
      return flag(c.hnivel);
    case Part::kTpalet:
      return flag(c.tpalet);
    case Part::kTcutie:
      return flag(c.tcutie);
    case Part::kNotTpalet:
      return flag(!c.tpalet);
    case Part::kNotTcutie:
      return flag(!c.tcutie);
    case Part::kFaza1:
      return {static_cast<unsigned char>(c.faza1), 8};
    case Part::kFaza2:
      return {static_cast<unsigned char>(c.faza2), 8};
    case Part::kFaza3:
      return {static_cast<unsigned char>(c.faza3), 8};
  }
  return {0, 0};
}

// A row's place in a phase ordering: the parts before the place name packed into one number
// (they take at most 59 bits), the place name, then the record order.
struct SortKey {
  uint64_t head = 0;
  unsigned __int128 lopa = 0;
  size_t at = 0;
  bool operator<(const SortKey& o) const {
    if (head != o.head) return head < o.head;
    if (lopa != o.lopa) return lopa < o.lopa;
    return at < o.at;
  }
};

SortKey key_of(const Parts& parts, const CoutRow& c, size_t at) {
  SortKey k;
  for (Part p : parts) {
    const auto [v, bits] = part_of(p, c);
    if (bits > 0) k.head = (k.head << bits) | v;
  }
  k.lopa = packed<unsigned __int128>(c.lopa, 10);
  k.at = at;
  return k;
}

std::string step_mark(int f, int step) { return fmt::format("{}{:03d}", f, step % 1000); }

class LineRun {
 public:
  LineRun(std::vector<CoutRow>& rows, const AllocationRun& run) : rows_(rows), run_(run) {}

  // MAKEI: the line whose rows (in record order) are `line`; answers the shortage.
  rt::Decimal makei(std::vector<size_t> line) {
    std::vector<size_t> issue = line;
    std::stable_sort(issue.begin(), issue.end(),
                     [this](size_t a, size_t b) { return rows_[a].g_c < rows_[b].g_c; });
    rt::Decimal r = rows_[issue.front()].tcant;
    if (r <= rt::Decimal(0)) return rt::Decimal(0);
    size_t at = issue.front();
    const ReceiptPoint* point = nullptr;
    if (run_.receipt) {
      auto it = run_.receipt->find(rows_[at].hostrn);
      if (it != run_.receipt->end()) point = &it->second;
    }
    for (int f = 0; f <= 3 && r > rt::Decimal(0); ++f) {
      const int c = CANTF(r, pallet(at), rows_[at].cutie);
      if ((f == 0 && c != 0) || (f == 1 && c > 1) || (f == 2 && c > 2) || (f == 3 && c != 3))
        continue;
      at = action(f, line, point, r);
    }
    return leftover(issue, r);
  }

 private:
  // ACTION: phase f over the line; answers the row where it stopped.
  size_t action(int f, std::vector<size_t>& line, const ReceiptPoint* point, rt::Decimal& r) {
    const Parts& parts = parts_of(f, run_.orderings);
    keys_.clear();
    for (size_t at : line) keys_.push_back(key_of(parts, rows_[at], at));
    std::sort(keys_.begin(), keys_.end());
    for (size_t i = 0; i < line.size(); ++i) line[i] = keys_[i].at;
    for (size_t i = 0; i < line.size(); ++i) rows_[line[i]].g_c1 = static_cast<int>(i) + 1;
    size_t i = 0;
    if (point) {
      const std::string lpre = lib::trimmed(point->lpre);
      for (size_t j = 0; j < line.size(); ++j) {
        const CoutRow& c = rows_[line[j]];
        if (c.prun == point->prre && lib::trimmed(c.lopa) == lpre) {
          i = j;
          break;
        }
      }
    }
    const size_t t = line.size();
    const AllocationSettings& s = run_.settings;
    const rt::Decimal zero(0);
    bool passed = false;
    int step = 0;
    for (size_t visits = 1; visits <= t; ++visits, i = (i + 1) % t) {
      CoutRow& row = rows_[line[i]];
      const rt::Decimal p = pallet(line[i]);
      const rt::Decimal& b = row.cutie;
      const int own = CANTF(row.stoc, p, b);
      const bool excluded =
          (s.stnofaza0 && f == 0 && own == 1) || (s.stnofaza1 && f < 2 && own > 1);
      ++step;
      if (r.is_zero() || CANTF(r, p, b) > f) return line[i];
      if (!row.operat.empty() || row.forced || !row.lpvalid || row.stoc <= zero) continue;
      if (excluded) {
        passed = true;
        continue;
      }
      rt::Decimal take;
      if ((visits == t && !passed) || r < row.stoc) {
        take = std::min(r, row.stoc);
      } else if (b > zero && s.buc_faza3c && f < 3) {
        take = b * (row.stoc / b).trunc();
      } else {
        take = row.stoc;
      }
      row.cant = take;
      r = r - take;
      row.operat = step_mark(f, step);
    }
    return line[i];
  }

  // What the phases left: the last lot in issue order up to its stock, then the other valid
  // lots with stock left; the rest on the last lot, beyond its stock, as the shortage.
  rt::Decimal leftover(const std::vector<size_t>& issue, rt::Decimal r) {
    const rt::Decimal zero(0);
    if (r <= zero) return zero;
    auto room = [this, &zero](const CoutRow& c) {
      const rt::Decimal left = c.stoc - c.cant;
      return left > zero ? left : zero;
    };
    // A forced lot keeps what the user gave it: the last lot is the last one not forced.
    size_t at = issue.size();
    while (at > 0 && rows_[issue[at - 1]].forced) --at;
    if (at == 0) return r;
    CoutRow& last = rows_[issue[at - 1]];
    const rt::Decimal first = std::min(r, room(last));
    last.cant = last.cant + first;
    r = r - first;
    for (size_t k = 0; k + 1 < at && r > zero; ++k) {
      CoutRow& c = rows_[issue[k]];
      if (!c.lpvalid || c.forced) continue;
      const rt::Decimal give = std::min(r, room(c));
      c.cant = c.cant + give;
      r = r - give;
    }
    if (r > zero) last.cant = last.cant + r;
    return r;
  }

  rt::Decimal pallet(size_t at) const {
    return pallet_size(rows_[at].lot, rows_[at].palet, run_.surubdb);
  }

  std::vector<CoutRow>& rows_;
  const AllocationRun& run_;
  std::vector<SortKey> keys_;
};

}  // namespace

bool phase_before(int f, const PhaseOrderings& o, const CoutRow& a, const CoutRow& b) {
  const Parts& parts = parts_of(f, o);
  return key_of(parts, a, 0) < key_of(parts, b, 1);
}

namespace {

// The rows of each line in record order: line h's rows are at[from[h]] to at[from[h + 1]];
// detached rows are in none.
struct Lines {
  std::vector<size_t> at;
  std::vector<size_t> from;
  size_t count() const { return from.empty() ? 0 : from.size() - 1; }
  std::vector<size_t> rows(size_t h) const {
    return {at.begin() + static_cast<long>(from[h]), at.begin() + static_cast<long>(from[h + 1])};
  }
};

// A stretch of consecutive records of one line.
struct Run {
  size_t begin = 0, end = 0;
  int32_t host = 0;
};

// Whole pallets and boxes by rack (its two characters as 16 bits) over one line's rows, and
// each row's rack totals written where they changed (an unchanged row is not made dirty).
class RackCount {
 public:
  RackCount() : slot_(1u << 16, kNone) {}

  template <class Each>
  void line(std::vector<CoutRow>& rows, Each&& each) {
    totals_.clear();
    rack_.clear();
    each([&](size_t i) {
      const CoutRow& c = rows[i];
      const auto r = static_cast<uint16_t>(packed<uint64_t>(c.raft, 2));
      if (slot_[r] == kNone) {
        slot_[r] = static_cast<uint32_t>(totals_.size());
        totals_.push_back({r, 0, 0});
      }
      Total& t = totals_[slot_[r]];
      t.pl += c.xpl;
      t.ct += c.xct;
      rack_.push_back(slot_[r]);
    });
    size_t k = 0;
    each([&](size_t i) {
      CoutRow& c = rows[i];
      const Total& t = totals_[rack_[k++]];
      if (c.rpl != t.pl) c.rpl = t.pl;
      if (c.rct != t.ct) c.rct = t.ct;
    });
    for (const Total& t : totals_) slot_[t.rack] = kNone;
  }

 private:
  static constexpr uint32_t kNone = ~0u;
  struct Total {
    uint16_t rack;
    int64_t pl, ct;
  };
  std::vector<uint32_t> slot_;
  std::vector<Total> totals_;
  std::vector<uint32_t> rack_;
};

// RXREFRESH and the lines' rows in one read of the records. A line's rack totals depend on its
// own rows alone, so each stretch of records of one line (the build writes a line's rows
// together) is counted while its rows are at hand; a line spread over several stretches is
// counted again after the read, over all its stretches. Answers the lines (only line `only`, when
// above 0).
Lines rack_totals_and_lines(std::vector<CoutRow>& rows, int32_t only) {
  RackCount count;
  std::vector<Run> runs;
  int32_t top = 0;
  for (size_t i = 0; i < rows.size();) {
    const int32_t h = rows[i].hostrn;
    size_t e = i + 1;
    while (e < rows.size() && rows[e].hostrn == h) ++e;
    if (h > 0) {
      // Counted as if it were the whole line; a line found in several stretches is counted
      // again below.
      count.line(rows, [i, e](auto&& visit) {
        for (size_t k = i; k < e; ++k) visit(k);
      });
      runs.push_back({i, e, h});
      top = std::max(top, h);
    }
    i = e;
  }
  // The stretches of each line, in record order.
  std::vector<size_t> first(static_cast<size_t>(top) + 2, 0);
  for (const Run& r : runs) ++first[static_cast<size_t>(r.host) + 1];
  for (size_t h = 1; h < first.size(); ++h) first[h] += first[h - 1];
  std::vector<size_t> of_line(runs.size());
  {
    std::vector<size_t> next(first.begin(), first.end() - 1);
    for (size_t k = 0; k < runs.size(); ++k) of_line[next[static_cast<size_t>(runs[k].host)]++] = k;
  }
  Lines out;
  out.from.assign(first.size(), 0);
  for (size_t h = 1; h + 1 < first.size(); ++h) {
    const size_t b = first[h], e = first[h + 1];
    if (e - b > 1)
      count.line(rows, [&](auto&& visit) {
        for (size_t k = b; k < e; ++k)
          for (size_t i = runs[of_line[k]].begin; i < runs[of_line[k]].end; ++i) visit(i);
      });
    size_t n = 0;
    if (only <= 0 || static_cast<int32_t>(h) == only)
      for (size_t k = b; k < e; ++k) n += runs[of_line[k]].end - runs[of_line[k]].begin;
    out.from[h + 1] = out.from[h] + n;
  }
  out.at.reserve(out.from.back());
  for (size_t h = 1; h + 1 < first.size(); ++h) {
    if (out.from[h] == out.from[h + 1]) continue;
    for (size_t k = first[h]; k < first[h + 1]; ++k)
      for (size_t i = runs[of_line[k]].begin; i < runs[of_line[k]].end; ++i) out.at.push_back(i);
  }
  return out;
}

}  // namespace

void RXREFRESH(std::vector<CoutRow>& rows) { (void)rack_totals_and_lines(rows, 0); }

std::string progress_text(int line, int lines) {
  return fmt::format("Prelucrare rand  [ {}/{} ]", line, lines);
}

AllocationResult coutrplc(std::vector<CoutRow>& rows, const AllocationRun& run) {
  const Lines lines = rack_totals_and_lines(rows, run.hrn);
  AllocationResult out;
  LineRun one(rows, run);
  for (size_t h = 1; h < lines.count(); ++h) {
    if (lines.from[h] == lines.from[h + 1] || (run.hrn > 0 && static_cast<int32_t>(h) != run.hrn))
      continue;
    const auto line = static_cast<int32_t>(h);
    if (run.progress) run.progress(progress_text(line, run.lines));
    const rt::Decimal shortage = one.makei(lines.rows(h));
    if (!shortage.is_zero()) out.shortages.push_back({line, shortage});
  }
  if (run.progress) run.progress("");
  return out;
}

}  // namespace flows
