// ui::DetailWindow: the modal detail window of a generated document (the CDET family) over the
// generator's work table. Its columns, masks, spinners and colours come from the family's model
// (flows/generation/detail_family.h); this class binds them to the grid window and forwards
// the events.
//
// The decorated pick window (ui::Fgw1) draws what the lists give: editable columns lighter,
// highlighted ones lighter where above 0, spinners with the field's steps, the currency combo
// on `valuta`, the header tips.
// - Edits go into the work table at once (no buffering of the source); "Ok" and "Renunta"
//   both close the window and keep them.
// - First activation: masks that follow the data, tooltips, deleted rows grey and the
//   member's colour rules, the record count; with the generator's error rules their message
//   boxes in a strip under the grid (title key=cn, the rule's text, a filter box and a next
//   button), the grid shorter by the strip's height.
// - Masks: every column with a mask in the family's dim shows its cells through it and its
//   text editor takes only what the mask holds (a number with the mask's digits and decimals;
//   no letter); C_TOT (first activation, refresh) makes the masks follow the data again,
//   and a value a spinner stepped to more decimals than its mask shows widens the mask.
// - Chrome of CDETRE: the refresh and save buttons, the current row on a highlighted back,
//   no deletion mark column (no click deletes a row), the button group 10 pixels from the
//   right edge, listname as detail_listname() of the source.
// - Refresh: for a 'public' generator the unsaved changes of the work table are dropped, the
//   source query runs again and the boxes are rebuilt; otherwise the grid is read again.
// ui::DetailWindowsQt is the generator's DetailWindows port: DTBROW shows the window modally.
#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QToolButton>
#include <optional>
#include <vector>

#include "flows/generation/detail_family.h"
#include "flows/generation/fetrqry.h"
#include "ui/result/fgw1.h"

namespace ui {

class DetailWindow : public Fgw1 {
 public:
  DetailWindow(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
               flows::FETRQRY& generator, flows::DetailConfig config,
               flows::DetailWindowSetup setup, QWidget* parent = nullptr);

  // LOAD: the columns declared from the work table; false when it is not open.
  bool load();
  const flows::DetailFamily& family() const { return *family_; }
  const flows::DetailWindowSetup& setup() const { return setup_; }

  // The rule boxes now shown, in order.
  struct RuleBox {
    std::string key;
    QFrame* frame = nullptr;
    QLabel* title = nullptr;
    QCheckBox* filter = nullptr;
    QToolButton* next = nullptr;
  };
  const std::vector<RuleBox>& boxes() const { return boxes_; }

  bool dorefresh() override;
  // C_TOT: the record count, the masks following the data (Z_CALC, Z_SET_ALL) and on the
  // grid, the current row kept.
  void c_tot();
  // The name the grid is listed under (CDETRE), else empty.
  std::string listname;

  static constexpr int kBoxHeight = 40;
  static constexpr int kButtonsRight = 10;
  static QColor highlight_colour() { return QColor(204, 228, 247); }

 protected:
  void readwh() override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void looks();
  void masks();
  // After an edit of the row: masks that show fewer decimals than its values take them.
  void widen_mask(int row);
  void chrome();
  void edbx_refr();
  void clear_boxes();
  void place_boxes();

  rt::Session& session_;
  flows::FETRQRY& generator_;
  flows::DetailConfig config_;
  flows::DetailWindowSetup setup_;
  std::optional<flows::DetailFamily> family_;
  std::vector<RuleBox> boxes_;
  QMetaObject::Connection row_moves_;
  QMetaObject::Connection edits_;
};

class DetailWindowsQt : public flows::DetailWindows {
 public:
  DetailWindowsQt(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts)
      : env_(env), session_(session), hosts_(hosts) {}
  void show(flows::FETRQRY& generator, const flows::DetailWindowSetup& setup) override;

 private:
  FormEnv env_;
  rt::Session& session_;
  const grid::HostRegistry& hosts_;
};

}  // namespace ui
