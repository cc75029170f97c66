// sql::ActstruChoices: what the choice window of the structure update does with the run's
// nine choices (on the server back end), apart from drawing them.
//
// - The run sets every choice on before the window opens; the first activation turns them all
//   off (TOT off, applied to every box), so the window always opens with nothing chosen.
// - A change by the user: "Stergere baza de date (Server)" gives "Verificare baza de date
//   (Server)" its value; "Stergere baza de date (Local)" gives both local checks its value;
//   "TOT" gives all eight boxes its value. The other boxes change alone.
// - "Ok" keeps the choices; "Renunta" (also Escape) turns every one off, so the run changes
//   nothing.
//
// pick_tables: the table pick. The rows start marked for removal; on confirmation every
// entry whose row is still marked leaves the run's catalogue, a cancelled pick removes none.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "data/sql/catalogue/vztru.h"
#include "data/sql/structure_update/actstru_w.h"

namespace sql {

enum class Choice { Doddb, Dochkdb, Doddbc, Dochkdbc, Dois, Dosprocs, Dosviews, Dochkdbc2, Dotot };

struct ChoiceBox {
  Choice choice;
  const char* caption;
  char access_key;  // 0: none
};

// The boxes in the window's order.
const std::vector<ChoiceBox>& choice_boxes();

class ActstruChoices {
 public:
  explicit ActstruChoices(ActstruWSwitches& switches) : sw_(switches) {}

  void first_activation();
  void user_set(Choice c, bool on);
  bool value(Choice c) const;
  void ok() {}
  void cancel();

 private:
  bool& flag(Choice c);
  ActstruWSwitches& sw_;
};

// One row of the pick per catalogue entry, in catalogue order.
struct PickRow {
  int ncr = 0;  // the entry's position, from 1
  std::string table;
  std::string fld_list;
  std::string dpath;
  std::string key;
};
std::vector<PickRow> pick_rows(const Vztru& catalogue, const std::string& dpath,
                               const std::string& ppath);

// Removes from the run's catalogue every entry whose key is not in `unmarked` when
// `confirmed`; the number of entries left.
size_t pick_tables(Vztru& catalogue, const std::set<std::string>& unmarked, bool confirmed);

}  // namespace sql
