#include "ui/transactions/lookups/header_lookups.h"

namespace ui {
namespace {

struct ListInfo {
  const char* name;   // the form's member name in the form set
  const char* alias;  // the table it lists
  const char* title;
};

ListInfo info_of(HeaderList l) {
  switch (l) {
    case HeaderList::storage_places:
      return {"frmgklp", "lopa", "LOC PASTRARE"};
    case HeaderList::outside_places:
      return {"frmgkle", "lopae", "LOC PAS EXTERN"};
    case HeaderList::purposes:
      return {"frmgkco", "scoco", "SCOP CONSUM"};
  }
  return {"", "", ""};
}

}  // namespace

HeaderLookup::HeaderLookup(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                           HeaderList list, QWidget* parent)
    : FrmgK(std::move(env), session, hosts, info_of(list).name, parent),
      list_(list),
      title_(info_of(list).title) {
  grsource = info_of(list).alias;
  // Typed names search the list as in the partner lookups, and Enter on a row takes it.
  keres_ = 2;
  upperk = true;
  tba().setText(QString::fromStdString(title_));
  if (list == HeaderList::purposes) {
    fillarray("", "denu", "Denumire", 220);
    fillarray("", "codi", "Cod", 50);
  } else {
    fillarray("", "lopa", "Loc pastrare", 220);
    fillarray("", "lp", "Cod", 50);
  }
}

}  // namespace ui
