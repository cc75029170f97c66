/*
 * Turns the lines and lots of an issue document into a grid of rows, columns, texts, colours and
 * totals, with a column set that depends on the issue path and the settings. A refresh reloads
 * rows_ and then lookup_. Next, renumber sorts and counts the lots of each line and fills index
 * tables that build_grid, the margins, the totals and the cell getters all read, so those tables
 * must be rebuilt whenever rows or look-ups change. View switches run inside keeping_place, which
 * finds the current row again by record number and stock key. Decimals and masks are set apart
 * from this, by z_calc.
 */
#include "flows/autoissue/cout_det_model.h"

#include <algorithm>
#include <functional>

#include "lib/values/text_helpers.h"

namespace flows {
namespace {

// Signed steps handed to CoutDetRgb::shifted by back_of: a negative one darkens the grid's
// background, a positive one lightens it. kColorOffset is not a column's own step; it is added on
// top for lots marked forced.
constexpr int kColorFma = -25;
constexpr int kColorOferta = -13;
constexpr int kColorStoc = 13;
constexpr int kColorPftva = 30;
constexpr int kColorOffset = -25;
constexpr int kColorHlight = 35;

// The number with `decimals` decimals and its thousands apart by a blank, as the masks show it.
std::string grouped(const rt::Decimal& d, int decimals) {
  // The sign is cut off before grouping so that it isn't counted as a digit; otherwise "-123"
  // would come out as "- 123". Example: -1234567.5 with 2 decimals gives "-1 234 567.50".
  std::string t = d.to_string(decimals);
  const bool neg = !t.empty() && t[0] == '-';
  if (neg) t.erase(0, 1);
  const size_t point = t.find('.');
  std::string whole = t.substr(0, point);
  const std::string frac = point == std::string::npos ? std::string() : t.substr(point);
  std::string out;
  for (size_t i = 0; i < whole.size(); ++i) {
    // A blank goes in wherever the digits still to come are a multiple of three. For "1234" that
    // holds at i = 1, where 3 remain, giving "1 234".
    if (i > 0 && (whole.size() - i) % 3 == 0) out += ' ';
    out += whole[i];
  }
  return (neg ? "-" : "") + out + frac;
}

std::string integer_text(long long n) { return std::to_string(n); }

// A plain read-only column, for the lists given to the pallets helper in build_columns; editable
// columns go through add directly.
struct ColumnSpec {
  const char* name;
  const char* caption;
  int width;
};

// Margin over cost in percent: price 12 and cost 10 give 20. A zero cost yields 0 instead of a
// division by zero, so such a lot counts as having no margin, not an unlimited one.
rt::Decimal percent_margin(const rt::Decimal& price, const rt::Decimal& cost, int digits) {
  if (cost.is_zero()) return rt::Decimal(0);
  return ((price - cost) / cost * rt::Decimal(100)).round(digits);
}

bool is_one_of(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// Each channel is clamped to 0..255 on its own, so two shifts in a row can differ from one shift
// by their sum: 250 shifted by 30 and then by -25 gives 230, while a single shift by 5 gives 255.
CoutDetRgb CoutDetRgb::shifted(int d) const {
  auto c = [&](int v) { return std::clamp(v + d, 0, 255); };
  return {c(r), c(g), c(b)};
}

// Counts decimals without trailing zeros: "2.500" gives 1, "3.00" and "3" give 0. The loop stops
// just after the point, so zeros of the whole part are never eaten.
int significant_decimals(const rt::Decimal& d) {
  const std::string t = d.to_string();
  const size_t point = t.find('.');
  if (point == std::string::npos) return 0;
  size_t end = t.size();
  while (end > point + 1 && t[end - 1] == '0') --end;
  return static_cast<int>(end - point - 1);
}

// Editable columns get a mask without the thousands blanks. With 2 decimals the result is
// "99999999.99" when editable and "99 999 999.99" when not; with 0 decimals there is no point at
// all.
std::string cout_det_mask(int decimals, bool editable) {
  std::string m = editable ? "99999999" : "99 999 999";
  if (decimals > 0) m += "." + std::string(static_cast<size_t>(decimals), '9');
  return m;
}

// Just the columns exist after construction. The grid and the index tables stay empty until
// refresh has succeeded, and methods that index by line or lot rely on them.
CoutDetModel::CoutDetModel(CoutDetRows& rows, CoutDetLookup& lookup, CoutDetSettings settings)
    : rows_(rows), lookup_(lookup), s_(std::move(settings)) {
  build_columns();
}

// Appends to columns_ without clearing it, so a second call would double every column. The order
// of the add calls is the order on screen, and other methods find a column by name through
// column().
void CoutDetModel::build_columns() {
  const bool proc = s_.path == IssuePath::procedure;
  const bool scan = proc && s_.scanner;
  // Lower user_level numbers carry more rights: level 1 gets the extra technical columns, levels 1
  // and 2 may edit pftva even without prvfix.
  const bool root = s_.user_level == 1;
  auto add = [&](const char* name, const char* caption, int width, bool editable = false) {
    CoutDetColumn c;
    c.name = name;
    c.caption = caption;
    c.width = width;
    c.editable = editable;
    c.hfield = is_one_of(name, {"pretgest", "adaos", "adaosmin", "adaosmed"});
    c.centred = c.name == "locpas";
    // Marks columns whose value belongs to the whole line and so repeats on each of its lot rows;
    // cell() shrinks the repeats. In scanner mode denumire, caract and codbar are read from the
    // line itself and join this group.
    c.line = is_one_of(name, {"det", "nr", "pvofer", "prvr", "pftva", "tcant", "redu", "tcant_",
                              "prre", "lpre", "adaosmin", "adaosmed", "redu1", "pasiv", "tt_c"}) ||
             (scan && is_one_of(name, {"denumire", "caract", "codbar"}));
    columns_.push_back(std::move(c));
  };
  const bool pftva_editable = s_.prvfix || s_.user_level <= 2;
  // Adds its columns when pallets are in use and does nothing otherwise. The two paths pass
  // differently ordered lists, which is why the list isn't shared.
  auto pallets = [&](std::initializer_list<ColumnSpec> specs) {
    if (!s_.lppalet) return;
    for (const ColumnSpec& c : specs) add(c.name, c.caption, c.width);
  };
  auto root_only = [&] {
    if (!root) return;
    add("tt_c", "tt_c", 30);
    if (s_.lppalet)
      for (const char* f : {"fz1", "fz2", "fz3"}) add(f, f, 30);
    add("hostrn", "HOSTRN", 30);
    add("artnr", "ARTNR", 30);
    add("g_c", "G_C", 30);
    add("g_c1", "G_C1", 30);
  };
  // det must remain the first column: fore_rule takes columns_[0] as the det column when it hides
  // the nr text.
  add("det", "det", 30, true);
  add("nr", "NR", 20);
  add("denumire", "denumire", 200, scan);
  add("caract", "caract", 200, scan);
  if (proc) {
    if (s_.has_pvofer) add("pvofer", "pvofer", 45);
    add("pvnom", "pvnom", 45);
    if (s_.prvfix) add("prvr", "prvr", 45);
    add("pftva", "pftva", 45, pftva_editable);
    add("forced", "forced", 20, true);
    add("tcant", "tcant", 45, true);
    add("cant", "cant", 45, true);
    if (s_.redutran && s_.sale) add("redu", "redu", 45, true);
    add("stoc", "stoc", 45);
    add("locpas", "locpas", 45);
    if (s_.receipt) {
      add("prre", "prre", 45);
      add("lpre", "lpre", 45);
    }
    if (s_.islot) add("lot", "lot", 45);
    add("pretgest", "pretgest", 45);
    add("tcant_", "tcant_", 45);
    if (!s_.lppalet) add("dt_rec", "dt_rec", 45);
    add("adaos", "adaos", 45, true);
    add("adaosmin", "adaosmin", 20);
    add("adaosmed", "adaosmed", 20);
    add("pvok", "pvok", 20, true);
    if (s_.cout_redu1) add("redu1", "redu1", 45, true);
    pallets({{"tpalet", "tpalet", 45},
             {"tcutie", "tcutie", 45},
             {"rpl", "rpl", 45},
             {"rct", "rct", 45},
             {"xpl", "xpl", 45},
             {"xct", "xct", 45},
             {"lpvalid", "lpvalid", 30},
             {"lpdrbsz", "lpdrbsz", 30},
             {"raft", "raft", 30},
             {"mag", "mag", 20},
             {"nivel", "nivel", 45},
             {"hnivel", "hnivel", 45},
             {"bax", "bax", 45},
             {"palet", "palet", 45}});
    add("codbar", "codbar", 45);
    if (s_.scanner) add("pasiv", "pasiv", 30, true);
    add("cutie", "cutie", 45);
    add("masa", "masa", 45);
    add("grupa", "grupa", 45);
    add("ada_grup", "ada_grup", 45);
    add("operat", "OPERAT", 20);
    add("pv1nom", "pv1nom", 45);
  } else {
    add("pvnom", "pvnom", 45);
    add("prvr", "prvr", 45);
    add("pftva", "pftva", 45, pftva_editable);
    add("tcant", "tcant", 45, true);
    if (s_.redutran) add("redu", "redu", 45, true);
    add("cant", "cant", 45, true);
    add("stoc", "stoc", 45);
    add("locpas", "locpas", 45);
    if (s_.islot) add("lot", "lot", 45);
    add("forced", "forced", 20, true);
    add("pretgest", "pretgest", 45);
    if (!s_.lppalet) add("dt_rec", "dt_rec", 45);
    add("adaos", "adaos", 45, true);
    add("adaosmin", "adaosmin", 20);
    add("adaosmed", "adaosmed", 20);
    add("pvok", "pvok", 20, true);
    add("ada_grup", "ada_grup", 45);
    add("cutie", "cutie", 45);
    pallets({{"tpalet", "tpalet", 45},
             {"tcutie", "tcutie", 45},
             {"rpl", "rpl", 45},
             {"rct", "rct", 45},
             {"xpl", "xpl", 45},
             {"xct", "xct", 45},
             {"bax", "bax", 45},
             {"palet", "palet", 45},
             {"lpdrbsz", "lpdrbsz", 30},
             {"raft", "raft", 30},
             {"mag", "mag", 20},
             {"nivel", "nivel", 45},
             {"hnivel", "hnivel", 45}});
    add("masa", "masa", 45);
    add("operat", "OPERAT", 20);
    add("pv1nom", "pv1nom", 45);
    add("grupa", "grupa", 45);
    add("lpvalid", "lpvalid", 30);
  }
  root_only();
}

// Returns -1 for a name that the current path and settings left out, so callers must test the
// result before indexing columns_.
int CoutDetModel::column(std::string_view name) const {
  for (size_t i = 0; i < columns_.size(); ++i)
    if (columns_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Hides margin and cost columns from users whose level number is above hfieldslevel, unless
// showallhfields is on. The index isn't checked here; cell() checks it first.
bool CoutDetModel::masked(int column) const {
  const CoutDetColumn& c = columns_[static_cast<size_t>(column)];
  return c.hfield && !showallhfields && s_.user_level > hfieldslevel;
}

bool CoutDetModel::header_clickable(int column) const {
  if (column < 0 || column >= static_cast<int>(columns_.size())) return false;
  const std::string& n = columns_[static_cast<size_t>(column)].name;
  return is_one_of(n, {"pftva", "det", "cant", "stoc", "tcant", "fz1", "fz2", "fz3"}) ||
         (s_.path == IssuePath::procedure && n == "pasiv");
}

// Goes through header_clickable first, which also rejects an index out of range. Some clickable
// headers, such as fz1 or pasiv, have no tip and give an empty string.
std::string CoutDetModel::header_tip(int column) const {
  if (!header_clickable(column)) return {};
  const std::string& n = columns_[static_cast<size_t>(column)].name;
  if (n == "tcant") return "marcat: redistribure\nsimplu: schimbare TCANT";
  if (n == "pftva") return "click: pftva modificabil/nemodificabil";
  if (n == "cant") return "click: ascunde/arata detaliile cu [CANT]=0 ";
  if (n == "stoc") return "click: rezolva toate pozitiile la care STOCul ar fi NEGATIV";
  if (n == "det") return "click: arata/ascunde TOATE DETALIIle";
  return {};
}

std::string CoutDetModel::cell_tip(int column) const {
  // The procedure path sets its tips only on columns whose header is clickable.
  if (s_.path == IssuePath::procedure || column < 0 || column >= static_cast<int>(columns_.size()))
    return {};
  const std::string& n = columns_[static_cast<size_t>(column)].name;
  if (n == "ada_grup") return "dublu click: [ADAOS] se suprascrie automat cu  [ada_grup]";
  if (n == "pvnom") return "dublu click: pret final [PFTVA] se suprascrie automat cu [pvnom]";
  if (n == "prvr") return "dublu click: pret final [PFTVA] se suprascrie automat cu [prvr]";
  return {};
}

// With coutonly_ on, lots with zero quantity are hidden. renumber and build_grid both ask this
// method, so the numbering and the visible rows agree.
bool CoutDetModel::shown(const CoutDetLot& lot) const {
  return !coutonly_ || !lot.row.cant.is_zero();
}

// Binary search, so lines() must be sorted by ascending recno. A record number that isn't there
// gives -1, not the next line's index.
int CoutDetModel::line_index(int32_t recno) const {
  const auto& lines = rows_.lines();
  auto it = std::lower_bound(lines.begin(), lines.end(), recno,
                             [](const CoutDetLine& l, int32_t r) { return l.recno < r; });
  return it != lines.end() && it->recno == recno ? static_cast<int>(it - lines.begin()) : -1;
}

// The number of lots the user can currently see for a line: non-zero ones with coutonly_ on, else
// all of them. Both counts come from renumber, so line must be an index valid at its last run.
int CoutDetModel::lot_count(int line) const {
  return coutonly_ ? t_c1_[static_cast<size_t>(line)] : t_c_[static_cast<size_t>(line)];
}

// The order matters: look-ups are loaded for the fresh rows, renumber builds the ranges and
// pointers, and adaos_min and c_tot then read them. A failing step returns at once, so later steps
// are skipped and the saved place isn't restored. Decimals and masks aren't recalculated here;
// that takes a call to z_calc.
rt::Status CoutDetModel::refresh() {
  const bool had_rows = !grid_.empty();
  // The place is saved before the reload because grid_ holds indexes into the old rows. On a first
  // load there is nothing to save, and current is just clamped by build_grid.
  if (had_rows) (void)poz("save");
  if (auto st = rows_.refresh(); !st.is_ok()) return st;
  if (auto st = lookup_.refresh(rows_); !st.is_ok()) return st;
  if (auto st = renumber(); !st.is_ok()) return st;
  if (auto st = adaos_min(); !st.is_ok()) return st;
  c_tot();
  if (had_rows) (void)poz("go");
  return rt::Status::ok();
}

// The lots of each line in display order, their positions g_c1 (written back where they
// changed), the lot counts and the look-ups of every lot and line; then the grid's rows.
rt::Status CoutDetModel::renumber() {
  // These references are held while write_g_c1 runs below, so that call must not add, remove or
  // reorder rows.
  const auto& lines = rows_.lines();
  const auto& lots = rows_.lots();
  range_.assign(lines.size(), {0, 0});
  t_c_.assign(lines.size(), 0);
  t_c1_.assign(lines.size(), 0);
  article_.assign(lines.size(), nullptr);
  stock_.assign(lots.size(), nullptr);
  g_c1_.assign(lots.size(), 0);
  order_.resize(lots.size());
  // Pointers into the look-up are kept for lines and lots, with nullptr where nothing was found,
  // so this has to run again after each lookup_.refresh. article_ is indexed by line, stock_ and
  // g_c1_ by lot.
  for (size_t i = 0; i < lines.size(); ++i) article_[i] = lookup_.article(lines[i].artnr);
  for (size_t i = 0; i < lots.size(); ++i) {
    order_[i] = static_cast<int>(i);
    stock_[i] = lookup_.stock(lots[i].row.stkey);
  }
  // lots() is by line and g_c; every line's lots are one stretch.
  size_t at = 0;
  // One pass over both lists: at never moves back, so lines must ascend by recno and lots by
  // hostrn. The first inner loop skips lots whose line isn't in the list; they get no range and
  // never reach the grid.
  for (size_t li = 0; li < lines.size(); ++li) {
    while (at < lots.size() && lots[at].row.hostrn < lines[li].recno) ++at;
    const size_t from = at;
    while (at < lots.size() && lots[at].row.hostrn == lines[li].recno) ++at;
    range_[li] = {static_cast<int>(from), static_cast<int>(at)};
    t_c_[li] = static_cast<int>(at - from);
    for (size_t k = from; k < at; ++k)
      if (!lots[k].row.cant.is_zero()) ++t_c1_[li];
    // Sort key of a lot, compared as text, so "12" comes before "9". An empty operat counts as
    // "9999" and thereby falls behind entries that compare lower.
    auto key = [&](int k) -> std::string {
      const CoutRow& r = lots[static_cast<size_t>(k)].row;
      switch (order_kind_) {
        case CoutDetOrder::faza1:
          return std::string(1, r.faza1);
        case CoutDetOrder::faza2:
          return std::string(1, r.faza2);
        case CoutDetOrder::faza3:
          return std::string(1, r.faza3);
        case CoutDetOrder::k1operat:
          break;
      }
      return r.operat.empty() ? std::string("9999") : r.operat;
    };
    // Sorts just this line's stretch of order_, so range_ bounds serve both lots() and order_.
    // Being stable, the sort leaves lots with equal keys in their g_c order.
    std::stable_sort(order_.begin() + static_cast<long>(from),
                     order_.begin() + static_cast<long>(at),
                     [&](int a, int b) { return key(a) < key(b); });
    int pos = 0;
    for (size_t k = from; k < at; ++k) {
      const int lot = order_[k];
      const CoutDetLot& l = lots[static_cast<size_t>(lot)];
      // Visible lots are numbered from 1 and hidden ones get 0. With coutonly_ on and quantities
      // 5, 0, 3 in display order, the positions are 1, 0, 2.
      const int g = shown(l) ? ++pos : 0;
      g_c1_[static_cast<size_t>(lot)] = g;
      // Writes only positions that changed, which saves needless updates. A hidden lot's 0 stays
      // in g_c1_ and isn't stored, so the stored g_c1 may still hold an older number.
      if (g != 0 && l.row.g_c1 != g)
        if (auto st = rows_.write_g_c1(l.recno, g); !st.is_ok()) return st;
    }
  }
  build_grid();
  return rt::Status::ok();
}

// Rebuilds the visible rows from order_, range_ and the det flags; renumber must have run for the
// present rows. A change of det alone needs just this call, since counts and positions don't
// depend on it.
void CoutDetModel::build_grid() {
  const auto& lines = rows_.lines();
  const auto& lots = rows_.lots();
  grid_.clear();
  grid_.reserve(lines.size() + lots.size());
  for (size_t li = 0; li < lines.size(); ++li) {
    const size_t before = grid_.size();
    // det set means collapsed: the line's lots are left out and it appears as a single row.
    if (!lines[li].det)
      for (int k = range_[li].first; k < range_[li].second; ++k) {
        const int lot = order_[static_cast<size_t>(k)];
        if (shown(lots[static_cast<size_t>(lot)])) grid_.push_back({static_cast<int>(li), lot});
      }
    // A line that added no lot row, whether collapsed, without lots or with all of them hidden,
    // gets one row with lot -1. So every line has at least one row in the grid.
    if (grid_.size() == before) grid_.push_back({static_cast<int>(li), -1});
  }
  // Keeps current inside a grid that has shrunk, and at 0 when the grid is empty.
  if (current >= static_cast<int>(grid_.size())) current = std::max(0, int(grid_.size()) - 1);
}

// Sums quantities from the lots, not from the line's own cant. Example: pftva 10, lots adding up
// to 3 and tva 19 put 30 into sales and 35.7 into v_total. The mean margin is worked out without
// tva.
const CoutDetTotals& CoutDetModel::c_tot() {
  const auto& lines = rows_.lines();
  const auto& lots = rows_.lots();
  rt::Decimal value, pieces, mass, sales, cost;
  const bool deleting = objstatus == "deleting";
  for (size_t li = 0; li < lines.size(); ++li) {
    const CoutDetLine& l = lines[li];
    bool deleted = l.deleted;
    // While a line is being deleted or restored, its flag still has the old value, so it is
    // inverted here and the totals already show the state after the change.
    if (deleting && l.recno == deleting_line) deleted = !deleted;
    if (deleted) continue;
    const rt::Decimal vat = rt::Decimal(1) + l.tva / rt::Decimal(100);
    const rt::Decimal masa = article_[li] ? article_[li]->masa : rt::Decimal(0);
    rt::Decimal q;
    for (int k = range_[li].first; k < range_[li].second; ++k) {
      const rt::Decimal& c = lots[static_cast<size_t>(k)].row.cant;
      q += c;
      const CoutDetStock* st = stock_[static_cast<size_t>(k)];
      // A lot without a stock entry adds quantity and sales but no cost, which raises the mean
      // margin.
      if (st) cost += st->prun * c;
    }
    const rt::Decimal sold = l.pftva * q;
    value += sold * vat;
    sales += sold;
    pieces += q;
    mass += masa * q;
  }
  totals_.v_total = value;
  totals_.v_totalc = pieces;
  totals_.v_totalm = mass;
  totals_.v_admediu =
      cost.is_zero() ? rt::Decimal(0) : ((sales - cost) / cost * rt::Decimal(100)).round(2);
  // When the cost is zero the margin is 0, so the red mark then depends just on rad_glob being
  // above 0.
  totals_.admediu_red = totals_.v_admediu < s_.rad_glob;
  return totals_;
}

// Stores the lowest and the quantity-weighted margin of each line. With pftva 12 and lots of 1
// piece at cost 10 and 3 pieces at cost 8, the lot margins are 20 and 50, so the lowest is 20.
// Sales of 48 against a cost of 34 give a mean of 41.2, not the plain average of 35.
rt::Status CoutDetModel::adaos_min() {
  const auto& lines = rows_.lines();
  const auto& lots = rows_.lots();
  for (size_t li = 0; li < lines.size(); ++li) {
    const CoutDetLine& l = lines[li];
    std::optional<rt::Decimal> lowest;
    rt::Decimal sales, cost;
    for (int k = range_[li].first; k < range_[li].second; ++k) {
      const CoutRow& r = lots[static_cast<size_t>(k)].row;
      if (r.cant.is_zero()) continue;
      const rt::Decimal m = percent_margin(l.pftva, r.prun, 1);
      if (!lowest || m < *lowest) lowest = m;
      sales += l.pftva * r.cant;
      cost += r.prun * r.cant;
    }
    // A line whose lots all have zero quantity, or that has no lots, keeps the margins it had
    // before.
    if (!lowest) continue;
    const rt::Decimal med =
        cost.is_zero() ? rt::Decimal(0) : ((sales - cost) / cost * rt::Decimal(100)).round(1);
    // Unchanged margins aren't written again, so a refresh without changes causes no updates here.
    if (*lowest == l.adaosmin && med == l.adaosmed) continue;
    if (auto st = rows_.write_margins(l.recno, *lowest, med); !st.is_ok()) return st;
  }
  return rt::Status::ok();
}

// Finds how many decimals each number column needs so that no value shown is cut, then rebuilds
// the masks. It reads rows_ and lookup_ directly and doesn't need renumber's tables, but it must
// be called again when values with more decimals arrive.
void CoutDetModel::z_calc() {
  const auto& lines = rows_.lines();
  const auto& lots = rows_.lots();
  CoutDetDecimals z;
  auto widen = [](int& n, const rt::Decimal& d) { n = std::max(n, significant_decimals(d)); };
  if (s_.path == IssuePath::object) {
    if (!lines.empty()) {
      z = {0, 0, 0, 0, 4, 4, 0};
      for (const CoutDetLine& l : lines) {
        widen(z.z_tcant, l.cant);
        widen(z.z_pftva, l.pftva);
      }
      z.z_tcant_ = z.z_tcant;
      for (const CoutDetLot& l : lots) widen(z.z_cant, l.row.cant);
      // Each count is raised to the one before it, so stoc shows at least as many decimals as
      // cant, and cant at least as many as tcant. Measured counts of 2 for tcant, 0 for cant and 1
      // for stoc all end as 2.
      z.z_cant = std::max(z.z_cant, z.z_tcant);
      for (const CoutDetLot& l : lots) widen(z.z_stoc, l.row.stoc);
      z.z_stoc = std::max(z.z_stoc, z.z_cant);
    }
  } else {
    z = {0, 0, 0, 0, 0, 0, 0};
    for (size_t li = 0; li < lines.size(); ++li) {
      widen(z.z_tcant, lines[li].cant);
      widen(z.z_tcant_, lines[li].tcant_);
      if (s_.has_pvofer) widen(z.z_pvofer, lines[li].pvofer);
      if (const CoutDetArticle* a = lookup_.article(lines[li].artnr)) widen(z.z_pvnom, a->prva);
    }
    for (const CoutDetLot& l : lots) {
      widen(z.z_cant, l.row.cant);
      widen(z.z_stoc, l.row.stoc);
    }
    // On this path pftva takes its decimals from the two prices it is compared with; its own
    // values aren't measured.
    z.z_pftva = std::max(z.z_pvofer, z.z_pvnom);
  }
  z_ = z;
  z_set_all();
}

void CoutDetModel::z_set_all() {
  masks_.clear();
  const std::pair<const char*, int> counts[] = {{"cant", z_.z_cant},   {"tcant", z_.z_tcant},
                                                {"stoc", z_.z_stoc},   {"pvofer", z_.z_pvofer},
                                                {"pvnom", z_.z_pvnom}, {"pftva", z_.z_pftva}};
  for (const auto& [name, n] : counts) {
    const int c = column(name);
    // Columns absent in this configuration get no mask, and mask() then returns an empty string
    // for them.
    if (c < 0) continue;
    masks_.emplace_back(name, cout_det_mask(n, columns_[static_cast<size_t>(c)].editable));
  }
}

std::string CoutDetModel::mask(std::string_view column) const {
  for (const auto& [name, m] : masks_)
    if (name == column) return m;
  return {};
}

// Gives each line its default state when not everything is expanded: one visible lot is shown
// directly, while none or several collapse into one row. It uses lot_count, so the counts must be
// current, and it leaves the grid for the caller to rebuild.
rt::Status CoutDetModel::det_as_collapsed() {
  const auto& lines = rows_.lines();
  for (size_t li = 0; li < lines.size(); ++li) {
    const bool det = lot_count(static_cast<int>(li)) != 1;
    if (lines[li].det != det)
      if (auto st = rows_.write_det(lines[li].recno, det); !st.is_ok()) return st;
  }
  return rt::Status::ok();
}

// Wraps a change that rebuilds the grid, so the user stays on the same line and lot although row
// numbers shift. If the change fails, its status is returned and the place isn't restored.
rt::Status CoutDetModel::keeping_place(const std::function<rt::Status()>& change) {
  (void)poz("save");
  if (auto st = change(); !st.is_ok()) return st;
  (void)poz("go");
  return rt::Status::ok();
}

rt::Status CoutDetModel::set_expandall(bool on) {
  return keeping_place([&]() -> rt::Status {
    expandall = on;
    // Expanding clears det on every line that has it; switching off goes back to the default state
    // from det_as_collapsed. In both cases renumber follows, because it builds the grid from the
    // new flags.
    if (on) {
      for (const CoutDetLine& l : rows_.lines())
        if (l.det)
          if (auto st = rows_.write_det(l.recno, false); !st.is_ok()) return st;
    } else if (auto st = det_as_collapsed(); !st.is_ok()) {
      return st;
    }
    if (auto st = renumber(); !st.is_ok()) return st;
    c_tot();
    return rt::Status::ok();
  });
}

rt::Status CoutDetModel::set_coutonly(bool on) {
  return keeping_place([&]() -> rt::Status {
    coutonly_ = on;
    // renumber comes first because det_as_collapsed needs fresh counts. Its grid was still built
    // with the old det flags, hence the second build_grid below. With expandall on, the flags are
    // left alone and one build is enough.
    if (auto st = renumber(); !st.is_ok()) return st;
    if (!expandall) {
      if (auto st = det_as_collapsed(); !st.is_ok()) return st;
      build_grid();
    }
    c_tot();
    return rt::Status::ok();
  });
}

// Totals and margins don't depend on the order of the lots, so renumbering is enough here.
rt::Status CoutDetModel::set_order(CoutDetOrder order) {
  return keeping_place([&] {
    order_kind_ = order;
    return renumber();
  });
}

rt::Status CoutDetModel::toggle_det() {
  if (grid_.empty()) return rt::Status::ok();
  const int li = grid_[static_cast<size_t>(current)].line;
  // With one visible lot or none, collapsing would change nothing the user can see, so the flag is
  // left as it is.
  if (lot_count(li) <= 1) return rt::Status::ok();
  const CoutDetLine& l = rows_.lines()[static_cast<size_t>(li)];
  return keeping_place([&]() -> rt::Status {
    if (auto st = rows_.write_det(l.recno, !l.det); !st.is_ok()) return st;
    build_grid();
    return rt::Status::ok();
  });
}

// Saves and restores the current row by recno and stkey, which remain usable when grid indexes
// change. On the procedure path a caller can save with block set, make several changes whose own
// save and go calls then do nothing, and finish with a blocked go, which restores the place and
// lifts the block.
CoutDetPlace CoutDetModel::poz(std::string_view mode, bool block) {
  if (mode == "block") {
    blocked_ = true;
    return place_;
  }
  if (mode == "free") {
    blocked_ = false;
    return place_;
  }
  // While a block is on, the procedure path's nested calls keep the outer position.
  if (blocked_ && !block && s_.path == IssuePath::procedure) return place_;
  if (mode == "save") {
    const auto& lines = rows_.lines();
    if (lines.empty()) {
      place_ = {};
    } else if (grid_.empty() || current >= static_cast<int>(grid_.size())) {
      place_ = {1, {}};
    } else {
      const CoutDetGridRow& r = grid_[static_cast<size_t>(current)];
      place_.line = lines[static_cast<size_t>(r.line)].recno;
      // An empty stkey records that the line was a single collapsed row; go then looks for the
      // line alone.
      place_.stkey =
          r.collapsed() ? std::string() : rows_.lots()[static_cast<size_t>(r.lot)].row.stkey;
    }
    if (block) blocked_ = true;
    return place_;
  }
  if (mode == "go") {
    // Falls back in steps: the row with the saved stock key, else the first row of the saved line,
    // else the top row. If a lot has gone or its line was collapsed meanwhile, the user still
    // lands on the right line.
    current = 0;
    const int li = place_.line == 0 ? -1 : line_index(place_.line);
    if (li >= 0) {
      int first = -1;
      for (size_t i = 0; i < grid_.size(); ++i) {
        if (grid_[i].line != li) continue;
        if (first < 0) first = static_cast<int>(i);
        if (!place_.stkey.empty() && !grid_[i].collapsed() &&
            rows_.lots()[static_cast<size_t>(grid_[i].lot)].row.stkey == place_.stkey) {
          first = static_cast<int>(i);
          break;
        }
      }
      if (first >= 0) current = first;
    }
    if (block) blocked_ = false;
  }
  return place_;
}

// With fixed prices the test compares pftva with prvr and ignores the margin passed in. Otherwise
// the margin is held against the article's ada_grup, and a line without an article is never too
// low.
bool CoutDetModel::too_low(const CoutDetLine& line, const rt::Decimal& margin) const {
  if (s_.prvfix) return line.pftva < line.prvr;
  const CoutDetArticle* a = lookup_.article(line.artnr);
  return a != nullptr && margin < a->ada_grup;
}

CoutDetRgb CoutDetModel::back_of(const CoutDetColumn& c, const CoutDetGridRow& r) const {
  const std::string& n = c.name;
  // Columns not named below, such as det, nr, stoc or the adaos ones, keep this step.
  int offset = kColorStoc;
  if (n == "denumire" || n == "caract") {
    offset = kColorOferta;
  } else if (is_one_of(n, {"pvnom", "pv1nom", "codbar", "cutie", "masa", "bax", "palet", "grupa",
                           "ada_grup"})) {
    offset = kColorFma;
  } else if (is_one_of(n, {"lpvalid", "lpdrbsz", "raft", "nivel", "hnivel", "forced", "hostrn",
                           "artnr", "mag"})) {
    offset = 0;
  } else if (n == "pvofer" || n == "tcant_") {
    offset = kColorOferta;
  } else if (n == "pftva") {
    offset = kColorPftva;
  }
  // Returns before the forced shift, so the highlighted tcant looks the same on forced and other
  // lots.
  if (n == "tcant" && tstoc_invariant) return s_.grid_back.shifted(kColorHlight);
  CoutDetRgb back = s_.grid_back.shifted(offset);
  if (!r.collapsed() && rows_.lots()[static_cast<size_t>(r.lot)].row.forced)
    back = back.shifted(kColorOffset);
  return back;
}

// The fore colour rules of a cell, in the order they are tested; nullopt: the grid's own.
std::optional<CoutDetRgb> CoutDetModel::fore_rule(const CoutDetColumn& c,
                                                  const CoutDetGridRow& r) const {
  const std::string& n = c.name;
  const CoutDetLine& line = rows_.lines()[static_cast<size_t>(r.line)];
  const CoutDetLot* lot = r.collapsed() ? nullptr : &rows_.lots()[static_cast<size_t>(r.lot)];
  const bool proc = s_.path == IssuePath::procedure;
  const int count = lot_count(r.line);
  const int g = lot ? g_c1_[static_cast<size_t>(r.lot)] : 0;
  // Without the scanner, a deleted line's colour overrides every other rule. In scanner mode the
  // same test stands at the end, so that a cell's own warning colour wins.
  if (proc && !s_.scanner && line.deleted) return kCoutDetDeleted;
  // Marks lots whose cost or place differs from the line's reference values. The places are
  // compared trimmed, so padding blanks don't count as a difference.
  if (proc && lot && (n == "prre" || n == "lpre") &&
      (lot->row.prun != line.prre || lib::trimmed(lot->row.lopa) != lib::trimmed(line.lpre)))
    return kCoutDetOtherLot;
  if (n == "cant") return lot ? s_.grid_fore : kCoutDetGrey;
  if (lot) {
    // The first visible lot carries the article's name and description for the whole line, so
    // those two cells don't turn grey when that lot's quantity is zero.
    const bool grey_here = !(n == "denumire" || n == "caract") || g != 1;
    if (lot->row.cant.is_zero() && grey_here) return kCoutDetGrey;
    if (!lot->row.fstoc) return kCoutDetRed;
  }
  const CoutDetArticle* a = article_[static_cast<size_t>(r.line)];
  // Blue when the first value is below the second, green when it is above and no rule when they
  // are equal. A pftva of 9 against a prva of 10 is blue.
  auto above_below = [](const rt::Decimal& low,
                        const rt::Decimal& high) -> std::optional<CoutDetRgb> {
    if (low < high) return kCoutDetBlue;
    if (high < low) return kCoutDetGreen;
    return std::nullopt;
  };
  std::optional<CoutDetRgb> rule;
  const rt::Decimal margin = lot ? lot->row.adaos : rt::Decimal(0);
  if (n == "det") {
    // Using the background as text colour makes the cell look empty when there is nothing to
    // expand.
    rule = count > 1 ? s_.grid_fore : back_of(c, r);
  } else if (n == "nr") {
    // The count is grey while all lots are shown. With coutonly_ on it is lightened for several
    // lots and hidden for one or none.
    if (!coutonly_)
      rule = kCoutDetGrey;
    else if (count > 1)
      rule = s_.grid_fore.shifted(70);
    else
      rule = back_of(columns_[0], r);
  } else if (n == "tcant_") {
    if (line.tcant_ != line.cant) rule = kCoutDetRed;
  } else if (n == "stoc") {
    if (!lot) {
      const auto total = lookup_.total_stock(line.artnr);
      // A missing total counts as zero stock, so any positive quantity turns red. The lot case
      // below treats a missing stock entry the same way.
      if (line.cant > total.value_or(rt::Decimal(0))) rule = kCoutDetRed;
    } else {
      const CoutDetStock* st = stock_[static_cast<size_t>(r.lot)];
      if (lot->row.cant > (st ? st->stoc : rt::Decimal(0))) rule = kCoutDetRed;
    }
  } else if (n == "pvnom") {
    if (a) rule = above_below(line.pftva, a->prva);
  } else if (n == "prvr") {
    if (s_.prvfix)
      rule = above_below(line.pftva, line.prvr);
    else if (!proc && lot && a)
      rule = above_below(margin, a->ada_grup);
  } else if (n == "pvofer" || (n == "pftva" && proc && s_.has_pvofer)) {
    rule = above_below(line.pftva, line.pvofer);
  } else if (n == "adaos" || (n == "pftva" && !proc)) {
    // A negative margin is tested before too_low, so a sale below cost is red even when it also
    // misses the required margin. Collapsed rows have no lot margin and get neither colour.
    if (lot && margin < rt::Decimal(0))
      rule = kCoutDetRed;
    else if (lot && too_low(line, margin))
      rule = kCoutDetCyan;
  } else if (n == "adaosmin" || n == "adaosmed") {
    if (line.adaosmin < rt::Decimal(0))
      rule = kCoutDetRed;
    else if (too_low(line, line.adaosmin))
      rule = kCoutDetCyan;
  }
  if (rule) return rule;
  // Line states of the scanner colour just those cells for which no rule above gave a colour.
  if (proc && s_.scanner) {
    if (line.pasiv) return kCoutDetPassive;
    if (line.isnew) return line.known ? kCoutDetOtherLot : kCoutDetOtherLot.shifted(155);
    if (line.deleted) return kCoutDetDeleted;
  }
  return std::nullopt;
}

// Returns the text of one cell. For tick columns it returns an empty text and reports through
// is_check and checked, which lets the caller tell an unticked box from a cell without any box.
std::string CoutDetModel::text_of(const CoutDetColumn& c, const CoutDetGridRow& r, bool& is_check,
                                  bool& checked) const {
  const std::string& n = c.name;
  const CoutDetLine& line = rows_.lines()[static_cast<size_t>(r.line)];
  const CoutDetLot* lot = r.collapsed() ? nullptr : &rows_.lots()[static_cast<size_t>(r.lot)];
  const CoutRow* row = lot ? &lot->row : nullptr;
  const CoutDetArticle* a = article_[static_cast<size_t>(r.line)];
  const CoutDetStock* st = lot ? stock_[static_cast<size_t>(r.lot)] : nullptr;
  const bool scan = s_.path == IssuePath::procedure && s_.scanner;
  auto check = [&](bool v) {
    is_check = true;
    checked = v;
    return std::string();
  };
  auto num = [](const rt::Decimal& d, int dec) { return grouped(d, dec); };
  if (n == "det") {
    // The box appears just where there is something to expand, matching the test in toggle_det.
    if (lot_count(r.line) > 1) return check(line.det);
    return {};
  }
  if (n == "nr") return integer_text(lot_count(r.line));
  // In scanner mode the name comes from the line, where it can be edited; otherwise it comes from
  // the article and is empty if none was found.
  if (n == "denumire") return scan ? line.dema : (a ? a->dema : std::string());
  if (n == "caract") return scan ? line.cath : (a ? a->cath : std::string());
  if (n == "pvofer") return num(line.pvofer, z_.z_pvofer);
  if (n == "pvnom") return a ? num(a->prva, z_.z_pvnom) : std::string();
  if (n == "prvr") return num(line.prvr, 4);
  if (n == "pftva") return num(line.pftva, z_.z_pftva);
  if (n == "tcant") return num(line.cant, z_.z_tcant);
  if (n == "tcant_") return num(line.tcant_, z_.z_tcant_);
  if (n == "redu") return num(line.redu, 1);
  if (n == "redu1") return num(line.redu1, 1);
  if (n == "prre") return num(line.prre, 4);
  if (n == "lpre") return line.lpre;
  if (n == "adaosmin") return num(line.adaosmin, 1);
  if (n == "adaosmed") return num(line.adaosmed, 1);
  if (n == "pasiv") return check(line.pasiv);
  if (n == "tt_c") return integer_text(line.t_c);
  if (n == "codbar") return scan ? line.codbar : (a ? a->codbar : std::string());
  if (n == "stoc") {
    if (!lot) {
      // A collapsed row shows the article's total stock, a lot row the stock of its own entry.
      // Unknown stock stays blank here, although fore_rule counts it as zero.
      const auto t = lookup_.total_stock(line.artnr);
      return t ? num(*t, z_.z_stoc) : std::string();
    }
    return st ? num(st->stoc, z_.z_stoc) : std::string();
  }
  if (n == "locpas") return row ? row->lopa : std::string("-");
  if (is_one_of(n, {"bax", "palet", "cutie", "masa", "grupa", "ada_grup", "pv1nom"})) {
    if (!a) return {};
    // Pack sizes show as many decimals as each value needs, so a column may mix "12" and "2.5".
    if (n == "bax") return num(a->bax, significant_decimals(a->bax));
    if (n == "palet") return num(a->palet, significant_decimals(a->palet));
    if (n == "cutie") return num(a->cutie, significant_decimals(a->cutie));
    if (n == "masa") return num(a->masa, 3);
    if (n == "grupa") return a->grupa;
    if (n == "ada_grup") return num(a->ada_grup, 1);
    return num(a->prv1, 4);
  }
  if (!row) return {};  // the lot columns of a collapsed line
  if (n == "forced") return check(row->forced);
  if (n == "cant") return num(row->cant, z_.z_cant);
  if (n == "lot") return row->lot;
  if (n == "pretgest") return st ? num(st->prun, 4) : std::string();
  if (n == "dt_rec") return st ? st->dtre : std::string();
  if (n == "adaos") return num(row->adaos, 2);
  if (n == "pvok") return check(row->pvok);
  if (n == "tpalet") return check(row->tpalet);
  if (n == "tcutie") return check(row->tcutie);
  if (n == "rpl") return integer_text(row->rpl);
  if (n == "rct") return integer_text(row->rct);
  if (n == "xpl") return integer_text(row->xpl);
  if (n == "xct") return integer_text(row->xct);
  if (n == "lpvalid") return check(row->lpvalid);
  if (n == "lpdrbsz") return check(row->lpdrbsz);
  if (n == "raft") return row->raft;
  if (n == "mag") return row->mag;
  if (n == "nivel") return integer_text(row->nivel);
  if (n == "hnivel") return check(row->hnivel);
  if (n == "operat") return row->operat;
  if (n == "fz1") return std::string(1, row->faza1);
  if (n == "fz2") return std::string(1, row->faza2);
  if (n == "fz3") return std::string(1, row->faza3);
  if (n == "hostrn") return integer_text(row->hostrn);
  if (n == "artnr") return row->artnr.to_string(0);
  if (n == "g_c") return integer_text(row->g_c);
  // Taken from g_c1_ and not from the stored row, because a hidden lot's stored number can be out
  // of date.
  if (n == "g_c1") return integer_text(g_c1_[static_cast<size_t>(r.lot)]);
  return {};
}

// An index outside the grid gives an empty cell, which also protects the unchecked indexing in
// masked, text_of, back_of and fore_rule.
CoutDetCell CoutDetModel::cell(int row, int column) const {
  if (row < 0 || row >= static_cast<int>(grid_.size()) || column < 0 ||
      column >= static_cast<int>(columns_.size()))
    return {};
  const CoutDetGridRow& r = grid_[static_cast<size_t>(row)];
  const CoutDetColumn& c = columns_[static_cast<size_t>(column)];
  CoutDetCell out;
  bool is_check = false, checked = false;
  out.text = text_of(c, r, is_check, checked);
  if (is_check) out.check = checked;
  out.back = back_of(c, r);
  out.fore = fore_rule(c, r).value_or(s_.grid_fore);
  out.masked = masked(column);
  if (!r.collapsed()) {
    const int g = g_c1_[static_cast<size_t>(r.lot)];
    // From a line's second visible lot on, values that repeat the whole line are printed tiny, so
    // they stand out once, on the first lot.
    if (g > 1 && c.line) out.fontsize = c.name == "det" ? 3 : 2;
  }
  if (c.name == "denumire" || c.name == "caract")
    out.bold = r.collapsed() ? lot_count(r.line) > 1 : g_c1_[static_cast<size_t>(r.lot)] == 1;
  return out;
}

CoutDetCell CoutDetModel::cell(int row, std::string_view column) const {
  // The parameter hides the method of the same name, so this-> is needed. An unknown column gives
  // an empty cell.
  const int c = this->column(column);
  return c < 0 ? CoutDetCell{} : cell(row, c);
}

std::string CoutDetModel::title(std::string_view fldo, std::string_view nrdo, std::string_view bene,
                                std::string_view page_title) const {
  std::string t = "[" + std::string(fldo) + std::string(nrdo) + "] " + std::string(bene) + " (" +
                  std::string(page_title) + ")";
  if (modified) t += " (*)";
  return t;
}

// The trimmed number is padded on the left with underscores to 7 characters, so "123" becomes
// "____123"; a longer number is kept whole.
std::string CoutDetModel::listname(std::string_view fldo, std::string_view nrdo) {
  std::string n = lib::trimmed(nrdo);
  if (n.size() < 7) n.insert(0, 7 - n.size(), '_');
  return "detalii_" + std::string(fldo) + n;
}

}  // namespace flows
