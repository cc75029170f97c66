// ui::Frmgk3 (`FRMGK3`): the lookup window of the partner box of a list (lists/lookups/
// partner_lookups.h says which partners each host's window offers). Search mode 2, shrunk
// to its columns, the user's font, the search icon, opened from a lookup container, no
// quick-filter browse on Ctrl+Enter, call-back module "liste". Its columns are read only,
// captioned by their names, 120 wide; the hidden columns stay in the cursor only.
//
// Each opening runs its statement again over the list period in force then. The quick
// filter a header double click sets (refused on the blocked columns) goes into the statement
// as a HAVING part with its value bound. The first text typed in the title box indexes the
// cursor on the upper-cased partner column, under a tag of the column's name.
//
// register_liste_module: the module's kbri (the lookup opens on the box's partner text) and
// kbre (the chosen partner into the filter object, and what the list does with it; then
// `picked`, for the box to show it).
#pragma once

#include <functional>
#include <string>

#include "lists/lc/list_filter.h"
#include "lists/lookups/partner_lookups.h"
#include "ui/grid/lookups/lookup_form.h"

namespace ui {

class Frmgk3 : public grid::FrmgK {
 public:
  // `name` is the name the form is known by to its box (frmgkext on the listing form).
  Frmgk3(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
         const lists::PartnerLookup& lookup, lists::ListFilter& o, std::string name = "frmgkext",
         QWidget* parent = nullptr);

  const lists::PartnerLookup& lookup() const { return lookup_; }
  bool indexed() const { return index_builds_ > 0; }
  int index_builds() const { return index_builds_; }

  void mksqls() override;
  void h1_dblclick(int column) override;
  void tba_changed() override;
  void set_hostobj(std::string path) override;

 protected:
  void aac(int column, std::string_view caption) override;

 private:
  const lists::PartnerLookup& lookup_;
  lists::ListFilter& o_;
  int index_builds_ = 0;
};

void register_liste_module(grid::HostRegistry& hosts, rt::Session& session, lists::ListFilter& o,
                           std::function<void(lists::PickEffect)> picked = {});

}  // namespace ui
