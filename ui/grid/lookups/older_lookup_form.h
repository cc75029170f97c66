// grid::Frmgk (`frmgk`): the older lookup form, still the default `kform` of a lookup text
// box. Towards the box and the host module it speaks the protocol of the lookup grid form
// (lookup_form.h), with its four search modes, its title box search and its keys, and differs
// in what it leaves out and in its close:
// - it always shows its table `grsource` (never a query), with no button bars, quick filter
//   window or refresh control;
// - the close hands the row under the cursor to the host module's `kbre` (never the box's own
//   kbre), only when the table is not at its end, and calls no `kbrs`;
// - leaving the title box empty turns any search mode to mode 2;
// - Ctrl+T toggles the deletion mark of the current row only when the window shows deletion
//   marks (deletemarks), and otherwise says "Aici nu se permite marcarea pt stergere..";
// - its own sizing at the first activation (older_fit_height, older_fit_width): setheight
//   unless fullheight, doshrink with shrink;
// - with userfont, the first set-up writes the columns' widths to the older layout table
//   (older_lookup_layout.h) in `layout_dir`, applies the user's font and reads the widths
//   back; the grid form's own layout (userdir) is not used;
// - csession: made with the data folders, the form keeps its table in a data session of its
//   own (session() is that one; shared() the program's). Its first activation opens
//   `grsource` there under its own name, without an order, through the data-folder opener;
//   each activation puts it on the record the host's kbri left the program's table on. The
//   row the user picks is the private one: the host's kbre reads it through the form's
//   session(). The program's table keeps whatever order and filter kbri gave it (there is
//   nothing of the private table to restore).
#pragma once

#include <memory>

#include "data/table_opening/folder_roles.h"
#include "ui/grid/layout/grid_fit.h"
#include "ui/grid/lookups/lookup_form.h"

namespace grid {

// The older sizing rules. Height: rows of 1.35 x the character height; forced, the title box
// and (rows + 2) rows; otherwise the larger of the title box and (rows + 2 with a horizontal
// scroll bar, rows alone without) rows and the current height; at most the screen's height
// less the window's top. Width: the larger of the columns' widths + 30 and the title's width
// ((characters + 2) x average character width x 1.3) + the close button + 5, at most the
// screen's width - 5. (total_band_height, row_view and delete_mark are not read.)
int older_fit_height(const HeightFit& in);
int older_fit_width(const WidthFit& in);

// The private data session of a csession form, made before the form's base.
struct FrmgkDataSession {
  std::unique_ptr<rt::Session> own;
};

class Frmgk : private FrmgkDataSession, public FrmgK {
 public:
  Frmgk(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts, std::string name,
        QWidget* parent = nullptr);
  // csession: the table in a private data session, opened from `folders` (data folder) as
  // the user `uname`.
  Frmgk(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts, std::string name,
        const data::FolderRoles& folders, std::string uname, QWidget* parent = nullptr);

  bool csession() const { return own != nullptr; }
  rt::Session& shared() { return shared_; }
  // opentables: grsource in the private session; false when it could not be opened (told
  // on the status line).
  bool opentables();

  bool deletemarks = false;
  bool cmdclose() override;
  void tba_left() override;

  // Sizing (hide the grid form's: the older form has its own rules).
  void setheight(bool forced = false);
  void doshrink();
  // The older layout table's folder (empty: the widths are not kept).
  std::string layout_dir;
  // Writes the columns' widths; reads them back onto the columns found. False when the
  // table could not be used (told on the status line).
  bool saveconfig();
  bool loadconfig();

 protected:
  bool preview_key(QKeyEvent& e) override;
  void readwh() override;
  void m2a() override;

 private:
  bool closing_ = false;
  rt::Session& shared_;
  const data::FolderRoles* folders_ = nullptr;
  std::string uname_;
};

}  // namespace grid
