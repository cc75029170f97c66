/*
 * Forwards the form's actions to its host and builds the caption and description from what both
 * hold.
 */
#include "output/listing_listare.h"

#include "runtime/value/codepage.h"

namespace output {

std::string Listare::caption() const {
  return "LISTARE " + rt::cp::upper(mod, rt::CodePage::Cp1250);
}

bool Listare::readwh() {
  if (activated_) return false;
  // Set before the host call, so a readwh made from inside lst_dospeci returns false.
  activated_ = true;
  o_.lst_dospeci(*this);
  return true;
}

void Listare::cmg21_valid(int button) {
  sr = button;
  // Takes the old tag before the order is cleared; its destructor hands the tag back when run_list
  // throws too.
  struct Restore {
    ListareHost& o;
    std::string tag;
    ~Restore() { o.set_order(tag); }
  } restore{o_, o_.order()};
  o_.set_order("");
  o_.run_list(totxv, sr);
}

void Listare::cmd_d12() {
  o_.d12(kind, true);
  o_.hrefr();
}

std::string Listare::lst_descr() const {
  const std::vector<ListeRow> rows = o_.liste();
  const int n = o_.lstip();
  // With two rows, 2 reads index 1, while 0 and 3 give an empty text.
  if (n < 1 || n > static_cast<int>(rows.size())) return {};
  return rows[static_cast<size_t>(n - 1)].descr;
}

}  // namespace output
