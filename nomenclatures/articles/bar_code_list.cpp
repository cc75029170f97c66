/*
 * Holds the bar codes of one article as rows in memory and compares each with its code as read, to
 * know what a save must write. dorefresh fills the rows, the editing methods alter them and set
 * changed_, and dosalv writes the differences and fills them again; deactivate chooses between
 * saving and dropping. The main code is not kept here but read from the shared article record each
 * time. box_valid works beside the rows, for an article that has no code listed.
 */
#include "nomenclatures/articles/bar_code_list.h"

#include <fmt/format.h>

#include <algorithm>

#include "runtime/value/blanks.h"

namespace nom {

namespace {

std::string trimmed(std::string_view code) { return std::string(rt::trim_blanks(code)); }

}  // namespace

std::string BarCodeList::main_code() const { return trimmed(article_.text("codbar")); }

void BarCodeList::dorefresh(long long artnr) {
  rows_.clear();
  if (artnr > 0) {
    // Both copies of the code are padded alike, so a plain comparison of the two later shows
    // whether the cell was changed.
    for (const std::string& c : codes_.codes(artnr))
      rows_.push_back({padded_code(c), artnr, padded_code(c), false, false});
  }
  current_ = 0;
  changed_ = false;
  nrcb_ = static_cast<int>(rows_.size());
  if (main_code().empty() && !rows_.empty())
    article_.set("codbar", rt::Value::character(rows_[0].codbar));
}

void BarCodeList::position_on_main() {
  const std::string main = main_code();
  for (size_t i = 0; i < rows_.size(); ++i)
    if (trimmed(rows_[i].codbar) == main) current_ = static_cast<int>(i);
}

void BarCodeList::take(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  article_.set("codbar", rt::Value::character(rows_[static_cast<size_t>(row)].codbar));
}

// A main code counts as listed also when its cell has since been retyped, because the code as read
// is compared too. It is then not added a second time.
void BarCodeList::on_ins() {
  const std::string main = main_code();
  const bool listed = std::any_of(rows_.begin(), rows_.end(), [&](const BarCodeRow& r) {
    return trimmed(r.codbar) == main || trimmed(r.codbar_) == main;
  });
  const std::string code = padded_code(listed ? std::string() : main);
  rows_.push_back({code, artnr(), code, true, false});
  current_ = static_cast<int>(rows_.size()) - 1;
  changed_ = true;
}

bool BarCodeList::t_valid(int row, const std::string& code) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
  BarCodeRow& r = rows_[static_cast<size_t>(row)];
  r.codbar = padded_code(code);
  changed_ = true;
  const std::string typed = trimmed(code);
  // The new code is already in its row, so the row counts itself and only a count above 1 is a
  // duplicate. Rows marked for deletion count too, and so do two empty cells.
  const auto same = std::count_if(rows_.begin(), rows_.end(),
                                  [&](const BarCodeRow& o) { return trimmed(o.codbar) == typed; });
  bool ok = true;
  if (same > 1) {
    codes_.env().messages.ww(-1, kDuplicareCod);
    ok = false;
  } else {
    ok = codes_.cbcheck(typed, 0);
  }
  // The cell goes back to the code as read, not to the last one typed; changed_ stays set even
  // after a refusal.
  if (!ok) r.codbar = r.codbar_;
  return ok;
}

void BarCodeList::toggle_mark(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  rows_[static_cast<size_t>(row)].del = !rows_[static_cast<size_t>(row)].del;
  changed_ = true;
}

void BarCodeList::dosalv() {
  lib::Messages& m = codes_.env().messages;
  const long long n_art = artnr();
  auto shown = [&](long long n, std::string_view what) {
    if (n > 0) m.ww(0.8, fmt::format("{} coduri {} pt cod articol [{}]", n, what, n_art));
  };
  // Looks at the mark of the current row only; that decides whether the main code is chosen anew
  // after the writes.
  const bool pointer_marked =
      current_ >= 0 && current_ < static_cast<int>(rows_.size()) && rows_[current_].del;
  const auto marked =
      std::count_if(rows_.begin(), rows_.end(), [](const BarCodeRow& r) { return r.del; });
  if (marked > 0) {
    m.ww(1, "Asteptati..");
    long long n = 0;
    // A new row has nothing stored yet.
    for (const BarCodeRow& r : rows_)
      if (r.del && !r.isnew) n += codes_.remove(r.artnr, r.codbar_);
    shown(n, "sterse");
  }
  m.ww(1, "Asteptati..");
  long long added = 0;
  for (BarCodeRow& r : rows_) {
    // A row that was added and then marked is passed over here and in the removal, so it never
    // reaches the table.
    if (!r.isnew || r.del || trimmed(r.codbar).empty()) continue;
    // Another station may have given the code to another article since it was typed.
    if (!codes_.cbcheck(r.codbar, r.artnr)) {
      r.codbar = r.codbar_;
      continue;
    }
    if (codes_.insert(r.artnr, r.codbar)) ++added;
  }
  shown(added, "adaugate");
  m.ww(1, "Asteptati..");
  long long changed = 0;
  for (BarCodeRow& r : rows_) {
    if (r.isnew || r.del || r.codbar == r.codbar_) continue;
    if (!codes_.cbcheck(r.codbar, r.artnr)) {
      r.codbar = r.codbar_;
      continue;
    }
    changed += codes_.update(r.artnr, r.codbar_, r.codbar);
  }
  shown(changed, "actualizate");
  if (pointer_marked) {
    // The first row without a mark gives the new main code. With none left it becomes empty, and
    // dorefresh then finds no code to fill it with.
    auto kept =
        std::find_if(rows_.begin(), rows_.end(), [](const BarCodeRow& r) { return !r.del; });
    article_.set("codbar",
                 rt::Value::character(padded_code(kept == rows_.end() ? "" : kept->codbar)));
  }
  dorefresh(n_art);
}

void BarCodeList::deactivate() {
  if (!changed_) return;
  lib::Messages& m = codes_.env().messages;
  if (m.nuda(kSaveCodes) == lib::kNuda_Da) {
    dosalv();
    return;
  }
  m.ww(-1, kCodesNotSaved);
  // Reading the stored codes again is what drops the edits and clears changed_, so the question
  // does not come back.
  dorefresh();
}

// The order decides for rows that fit several cases: a new row with the main code gets kNewRow,
// and a marked main row gets kMainCode.
Rgb BarCodeList::colour(const BarCodeRow& row, const Rgb& normal) const {
  if (row.isnew) return kNewRow;
  if (trimmed(row.codbar) == main_code()) return kMainCode;
  if (row.del) return kMarked;
  if (row.codbar != row.codbar_) return kChangedCode;
  return normal;
}

Rgb BarCodeList::box_colour(int nrcb, const Rgb& normal) {
  if (nrcb == 0) return kNoCode;
  if (nrcb > 1) return kSeveralCodes;
  return normal;
}

bool BarCodeList::box_valid(const std::string& was, bool update) {
  const std::string now = main_code();
  if (nrcb_ != 0 || now == trimmed(was)) return true;
  const bool ok = update ? codes_.qmcodbarv(now, artnr()) : codes_.cbcheck(now, 0);
  if (!ok) {
    article_.set("codbar", rt::Value::character(was));
    return false;
  }
  // The refresh brings nrcb_ to the stored count, so later leaves of the box return early and the
  // list takes over.
  if (update && !now.empty() && codes_.insert(artnr(), now)) dorefresh();
  return true;
}

}  // namespace nom
