/*
 * Keeps the linked choices and the table pick. user_set writes through flag straight into the
 * caller's ActstruWSwitches and then carries the value to the linked boxes; opening and cancelling
 * are both TOT set to off. pick_rows lists the catalogue for display, and pick_tables takes the
 * entries not unmarked out of that same catalogue.
 */
#include "data/sql/structure_update/actstru_choices.h"

#include "runtime/value/ascii.h"

namespace sql {

const std::vector<ChoiceBox>& choice_boxes() {
  static const std::vector<ChoiceBox> list = {
      {Choice::Doddb, "Stergere baza de date (Server)", 'S'},
      {Choice::Dochkdb, "Verificare baza de date (Server)", 'V'},
      {Choice::Doddbc, "Stergere baza de date (Local)", 'L'},
      {Choice::Dochkdbc, "Verificare baza de date (local)", 'b'},
      {Choice::Dois, "Copiere date", 'i'},
      {Choice::Dosprocs, "Proceduri stocate/triggers (Server)", 'P'},
      {Choice::Dosviews, "Tabele, views (Server)", 'w'},
      {Choice::Dochkdbc2, "Verificare baza de date (local) 2", 'b'},
      {Choice::Dotot, "TOT", 0},
  };
  return list;
}

bool& ActstruChoices::flag(Choice c) {
  switch (c) {
    case Choice::Doddb:
      return sw_.doddb;
    case Choice::Dochkdb:
      return sw_.dochkdb;
    case Choice::Doddbc:
      return sw_.doddbc;
    case Choice::Dochkdbc:
      return sw_.dochkdbc;
    case Choice::Dois:
      return sw_.dois;
    case Choice::Dosprocs:
      return sw_.dosprocs;
    case Choice::Dosviews:
      return sw_.dosviews;
    case Choice::Dochkdbc2:
      return sw_.dochkdbc2;
    case Choice::Dotot:
      // Leaves the switch for the return below it, which gives the TOT switch.
      break;
  }
  return sw_.dotot;
}

// flag changes nothing itself, it only hands out a reference; the cast lets reading share its one
// mapping.
bool ActstruChoices::value(Choice c) const { return const_cast<ActstruChoices*>(this)->flag(c); }

void ActstruChoices::user_set(Choice c, bool on) {
  flag(c) = on;
  switch (c) {
    case Choice::Doddb:
      sw_.dochkdb = on;
      break;
    case Choice::Doddbc:
      sw_.dochkdbc = on;
      sw_.dochkdbc2 = on;
      break;
    case Choice::Dotot:
      // The list holds Dotot too, so TOT itself is set again. flag is used here because user_set
      // would come back to this case without end.
      for (const ChoiceBox& b : choice_boxes()) flag(b.choice) = on;
      break;
    default:
      break;
  }
}

void ActstruChoices::first_activation() { user_set(Choice::Dotot, false); }

void ActstruChoices::cancel() { user_set(Choice::Dotot, false); }

std::vector<PickRow> pick_rows(const Vztru& catalogue, const std::string& dpath,
                               const std::string& ppath) {
  std::vector<PickRow> rows;
  int n = 0;
  for (const VZ_ACTSTRU& t : catalogue.items())
    rows.push_back({++n, t.table, t.stru, t.folder == 'p' ? ppath : dpath, t.key});
  return rows;
}

size_t pick_tables(Vztru& catalogue, const std::set<std::string>& unmarked, bool confirmed) {
  if (!confirmed) return catalogue.count();
  // Keys are gathered first, since removing an entry would change the items being walked.
  std::vector<std::string> gone;
  for (const VZ_ACTSTRU& t : catalogue.items()) {
    bool keep = false;
    // Letter case does not count in the match. With an empty set keep stays false, so a confirmed
    // pick leaves no entry.
    for (const std::string& k : unmarked) keep = keep || rt::ascii_iequal(k, t.key);
    if (!keep) gone.push_back(t.key);
  }
  for (const std::string& k : gone) catalogue.remove(k);
  return catalogue.count();
}

}  // namespace sql
