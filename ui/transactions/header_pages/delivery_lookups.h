// The two lookups of the supplier order's delivery boxes (page 8 of the document window), on
// the lookup grid form: FRMGKCLIVR (form `frmgkclivr`, "Conditii de livrare", over the table
// `clivr`, column `clivr`) and FRMGKCERT (form `frmgkcert`, "CERTIFICATE", over `certx`,
// column `cert`).
//
// - The one column takes capitals. It is editable by users of level 1 and 2, who may also
//   mark rows for deletion and add an empty row with Ins (the grid's tooltip says so); for the
//   other levels the list is read-only and Ins adds nothing.
// - Closing the lookup commits the table's buffered rows and reads the table again (a server
//   cursor runs its query again); a refused commit is told and the rows stay buffered.
// - afterinit(box) binds a DeliveryBox to the lookup: before opening, the table is positioned
//   on the box's text in capitals; after a pick, the box takes the chosen row's value and
//   hands it to its `picked` callback (the page writes it into its buffer).
#pragma once

#include <functional>
#include <string>

#include "ui/grid/lookups/lookup_box.h"
#include "ui/grid/lookups/lookup_form.h"

namespace ui {

enum class DeliveryList { conditions, certificates };

class DeliveryLookup : public grid::FrmgK {
 public:
  DeliveryLookup(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                 DeliveryList list, QWidget* parent = nullptr);

  DeliveryList list() const { return list_; }
  const std::string& title() const { return title_; }
  const std::string& table() const { return table_; }    // clivr / certx
  const std::string& column() const { return column_; }  // clivr / cert
  // Users of level 1 and 2 edit, delete and add rows.
  bool can_edit() const;

  // Ins: an empty row at the end, the cursor on it.
  void add_row();
  // The table's rows committed and read again; false (told) when the commit was refused.
  bool commit();
  bool cmdclose() override;

  // The value of the row the table stands on, trimmed; empty at its end.
  std::string current_value();

 protected:
  bool t_valid(grid::HostCall& call) override;
  bool deletif(int row) override;
  void on_ins() override;
  void set_tooltips() override;

 private:
  DeliveryList list_;
  std::string title_, table_, column_;
};

// The delivery-condition or certificate box of page 8: a lookup box whose before-opening and
// after-pick callbacks are its own, bound by its lookup's afterinit.
class DeliveryBox : public grid::Tbk {
 public:
  explicit DeliveryBox(QWidget* parent = nullptr);
  // The chosen value after a pick.
  std::function<void(const std::string&)> picked;
  // The width of the field the box edits (clivr 30, cert 15).
  size_t width = 30;
  void afterinit(DeliveryLookup& lookup);
  DeliveryLookup* delivery_lookup() const { return lookup_; }

  void kbri() override;
  void kbre() override;

 private:
  DeliveryLookup* lookup_ = nullptr;
};

}  // namespace ui
