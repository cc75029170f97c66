#include "flows/autoissue/coutrplc.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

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

int cmp(int64_t a, int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }
int cmp(const std::string& a, const std::string& b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int compare_part(Part p, const CoutRow& a, const CoutRow& b) {
  switch (p) {
    case Part::kRpl:
      return cmp(share(99, a.rpl), share(99, b.rpl));
    case Part::kRct:
      return cmp(share(999, a.rct), share(999, b.rct));
    case Part::kLevelDown:
      return cmp(share(9, a.nivel), share(9, b.nivel));
    case Part::kLevel:
      return cmp(a.nivel, b.nivel);
    case Part::kRaft:
      return cmp(a.raft, b.raft);
    case Part::kMag:
      return cmp(a.mag, b.mag);
    case Part::kLopa:
      return cmp(a.lopa, b.lopa);
    case Part::kHnivel:
      return cmp(a.hnivel, b.hnivel);
    case Part::kTpalet:
      return cmp(a.tpalet, b.tpalet);
    case Part::kTcutie:
      return cmp(a.tcutie, b.tcutie);
    case Part::kNotTpalet:
      return cmp(!a.tpalet, !b.tpalet);
    case Part::kNotTcutie:
      return cmp(!a.tcutie, !b.tcutie);
    case Part::kFaza1:
      return cmp(a.faza1, b.faza1);
    case Part::kFaza2:
      return cmp(a.faza2, b.faza2);
    case Part::kFaza3:
      return cmp(a.faza3, b.faza3);
  }
  return 0;
}

bool before(const Parts& parts, const CoutRow& a, const CoutRow& b) {
  for (Part p : parts) {
    if (const int c = compare_part(p, a, b); c != 0) return c < 0;
  }
  return false;
}

std::string step_mark(int f, int step) { return fmt::format("{}{:03d}", f, step % 1000); }

class LineRun {
 public:
  LineRun(std::vector<CoutRow>& rows, const std::vector<rt::Decimal>& pallet,
          const AllocationRun& run)
      : rows_(rows), pallet_(pallet), run_(run) {}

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
      const int c = CANTF(r, pallet_[at], rows_[at].cutie);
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
    std::stable_sort(line.begin(), line.end(),
                     [&](size_t a, size_t b) { return before(parts, rows_[a], rows_[b]); });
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
      const rt::Decimal& p = pallet_[line[i]];
      const rt::Decimal& b = row.cutie;
      const int own = CANTF(row.stoc, p, b);
      const bool excluded =
          (s.stnofaza0 && f == 0 && own == 1) || (s.stnofaza1 && f < 2 && own > 1);
      ++step;
      if (r.is_zero() || CANTF(r, p, b) > f) return line[i];
      if (!row.operat.empty() || !row.lpvalid || row.stoc <= zero) continue;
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
    CoutRow& last = rows_[issue.back()];
    const rt::Decimal first = std::min(r, room(last));
    last.cant = last.cant + first;
    r = r - first;
    for (size_t k = 0; k + 1 < issue.size() && r > zero; ++k) {
      CoutRow& c = rows_[issue[k]];
      if (!c.lpvalid || c.forced) continue;
      const rt::Decimal give = std::min(r, room(c));
      c.cant = c.cant + give;
      r = r - give;
    }
    if (r > zero) last.cant = last.cant + r;
    return r;
  }

  std::vector<CoutRow>& rows_;
  const std::vector<rt::Decimal>& pallet_;
  const AllocationRun& run_;
};

}  // namespace

bool phase_before(int f, const PhaseOrderings& o, const CoutRow& a, const CoutRow& b) {
  return before(parts_of(f, o), a, b);
}

void RXREFRESH(std::vector<CoutRow>& rows) {
  std::map<std::pair<int32_t, std::string>, std::pair<int64_t, int64_t>> racks;
  for (const CoutRow& c : rows) {
    auto& [pl, ct] = racks[{c.hostrn, c.raft}];
    pl += c.xpl;
    ct += c.xct;
  }
  for (CoutRow& c : rows) {
    const auto& [pl, ct] = racks[{c.hostrn, c.raft}];
    c.rpl = pl;
    c.rct = ct;
  }
}

std::string progress_text(int line, int lines) {
  return fmt::format("Prelucrare rand  [ {}/{} ]", line, lines);
}

AllocationResult coutrplc(std::vector<CoutRow>& rows, const AllocationRun& run) {
  RXREFRESH(rows);
  std::map<int32_t, std::vector<size_t>> lines;
  for (size_t i = 0; i < rows.size(); ++i) {
    const int32_t h = rows[i].hostrn;
    if (h <= 0 || (run.hrn > 0 && h != run.hrn)) continue;
    lines[h].push_back(i);
  }
  std::vector<rt::Decimal> pallet(rows.size());
  for (const auto& [h, line] : lines)
    for (size_t i : line) pallet[i] = pallet_size(rows[i].lot, rows[i].palet, run.surubdb);
  AllocationResult out;
  LineRun one(rows, pallet, run);
  for (auto& [h, line] : lines) {
    if (run.progress) run.progress(progress_text(h, run.lines));
    const rt::Decimal shortage = one.makei(line);
    if (!shortage.is_zero()) out.shortages.push_back({h, shortage});
  }
  if (run.progress) run.progress("");
  return out;
}

}  // namespace flows
