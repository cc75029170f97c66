/*
 * Works on a private copy of the card's settings and writes it back only on request. The
 * constructor and implicit fill v_ through copy_settings, which assigns plain fields, while
 * hand_over goes through the card's setters. row_modes_ runs beside v_: its first entry is set
 * together with v_.flt_mode in the constructor, tick_right_click and implicit.
 */
#include "stockreports/card_window/articles_conf.h"

namespace stock {

namespace {

// Index into row_modes_. The code field's 4 lies past the array's end, so the size checks in the
// callers turn it away.
size_t row_of(std::optional<CardField> f) {
  if (!f) return 0;
  switch (*f) {
    case CardField::kDema:
      return 1;
    case CardField::kGrupa:
      return 2;
    case CardField::kLopa:
      return 3;
    case CardField::kCodart:
      break;
  }
  return 4;  // the code row has no tick
}

// The eleven settings, as values: no reaction of the card runs.
void copy_settings(const FisamagState& from, FisamagState& to) {
  to.fullnm = from.fullnm;
  to.nstz = from.nstz;
  to.demamode = from.demamode;
  to.codartmode = from.codartmode;
  to.grupamode = from.grupamode;
  to.lopamode = from.lopamode;
  to.pg1mode = from.pg1mode;
  to.showpg2 = from.showpg2;
  to.pg2mode = from.pg2mode;
  to.flt_mode = from.flt_mode;
  to.artnr = from.artnr;
}

}  // namespace

const char* flt_mode_text(int mode) {
  switch (mode) {
    case 0:
      return "[0]: set filter";
    case 1:
      return "[1]: index filtrat";
    case 2:
      return "[2]: index+set_key";
    default:
      return "";
  }
}

ArticlesConf::ArticlesConf(const FisamagState& card) : v_(card.issqs()) {
  copy_settings(card, v_);
  row_modes_ = {v_.flt_mode, 1, 1, 1};
}

void ArticlesConf::choose(int option) {
  if (option >= 0 && option < kArticleModes) v_.pg1mode = option;
}

void ArticlesConf::step_search_mode(CardField f, bool double_click) {
  v_.step_search_mode(f, double_click);
}

bool ArticlesConf::tick_right_click(std::optional<CardField> f, bool ticked) {
  const size_t row = row_of(f);
  if (ticked || row >= row_modes_.size()) return false;
  int& m = row_modes_[row];
  // Adding 2 modulo 3 steps down without going negative: 1 gives 0, 0 gives 2, 2 gives 1.
  m = (m + 2) % 3;
  if (row > 0 && m == 0) m = 2;
  v_.flt_mode = m;
  row_modes_[0] = m;
  return true;
}

int ArticlesConf::row_flt_mode(std::optional<CardField> f) const {
  const size_t row = row_of(f);
  return row < row_modes_.size() ? row_modes_[row] : 0;
}

void ArticlesConf::implicit() {
  // A fresh state with the same issqs supplies the defaults. Of the row modes only the first
  // follows; the lookup rows keep the modes they were stepped to.
  copy_settings(FisamagState(v_.issqs()), v_);
  row_modes_[0] = v_.flt_mode;
}

void ArticlesConf::hand_over(FisamagState& card) const {
  if (!ok_) return;
  card.set_nstz(v_.nstz);
  card.set_fullnm(v_.fullnm);
  for (CardField f : {CardField::kDema, CardField::kCodart, CardField::kGrupa, CardField::kLopa})
    card.set_search_mode(f, v_.search_mode(f));
  card.set_flt_mode(v_.flt_mode);
  card.set_pg1mode(v_.pg1mode);
}

}  // namespace stock
