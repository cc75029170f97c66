// ui::Frm: the base form every window of the system derives from (a QDialog).
//
// It promises one behaviour for all windows:
// - activation protocol: on every activation m2a() runs first; on the first one only,
//   readwh() runs next and rdwh() becomes true when it returns (still false inside it); the
//   bound controls are then refreshed from their sources, except a text box holding text the
//   user typed and has not given yet (a question shown meanwhile does not take it);
// - Esc (or the form's cancel button) releases the window; a window that holds input of its
//   own asks first through may_leave (false keeps it open); when the form holds unsaved
//   buffered changes it then asks "S-au facut N modificari, confirmati?": "Da" commits them
//   (a failed commit keeps the window open), "Nu" drops them;
// - size limits around the size the window has when first shown (min_proc/max_proc percent),
//   and edge snapping of a sizable window dragged against the left or right screen edge;
// - anchors of the controls placed directly on it (save / clear / load);
// - protected text boxes masked with "#" while the window's user level is missing or above
//   the rights object's hfieldslevel, revealed by a double click after an operation password;
// - key preview: with key_preview on, preview_key() sees every key pressed in the window
//   before the control that has focus.
// The window itself owns nothing of the data: controls reach their sources through the
// DataContext of its FormEnv, questions go through its Messages.
#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/value/codepage.h"
#include "ui/base/forms/form_geometry.h"
#include "ui/base/forms/protected_fields.h"

class QKeyEvent;

namespace lib {
class Messages;
}  // namespace lib

namespace ui {

class DataContext;
class Frms;
class Tb;

// What the rights object answers for protected fields.
class Rights {
 public:
  virtual ~Rights() = default;
  virtual int hfieldslevel() const { return kDefaultHiddenFieldsLevel; }
  // passw_a: asks the operation password; true when it is granted.
  virtual bool passw_a(std::string_view operation, std::string_view message) = 0;
};

// Unsaved buffered changes a window holds (its grids over buffered work areas).
class BufferedChanges {
 public:
  virtual ~BufferedChanges() = default;
  virtual int pending() const = 0;  // changed rows not yet committed
  virtual bool commit() = 0;        // false: kept (a conflict, a refused row)
  virtual void revert() = 0;
};

// What a window is created with.
struct FormEnv {
  DataContext* context = nullptr;
  lib::Messages* messages = nullptr;
  Rights* rights = nullptr;       // none: protected fields cannot be revealed
  std::optional<int> user_level;  // the logged-in user's level, when it is a number
  rt::CodePage code_page = rt::CodePage::Cp1250;
  // Runs a routine of the host program module by name (callbacks named in a control's
  // settings, such as a combo's valid); none: such callbacks are not run.
  std::function<void(std::string_view module, std::string_view routine, QWidget* control)>
      host_call;
};

class Frm : public QDialog {
 public:
  explicit Frm(FormEnv env, QWidget* parent = nullptr);
  ~Frm() override;

  const FormEnv& env() const { return env_; }
  DataContext* context() const { return env_.context; }
  lib::Messages* messages() const { return env_.messages; }
  Frms* formset() const { return formset_; }

  bool rdwh() const { return rdwh_; }
  // ich: the control that has focus was changed by the user during this visit.
  bool ich() const { return ich_; }
  virtual void set_ich(bool v) { ich_ = v; }

  // The user level the window works at; nullopt when none is known (fields masked).
  std::optional<int> ulevel() const { return ulevel_; }
  void set_ulevel(std::optional<int> level);
  // The control sources of the protected fields: ",pretgest,adaos,prun,".
  void set_hfieldlist(std::string list) { hfieldlist_ = std::move(list); }
  const std::string& hfieldlist() const { return hfieldlist_; }
  bool fields_masked() const;

  // htb: the control is a protected text box of this window.
  bool htb(const QWidget* control) const;
  // Masks or unmasks the protected text boxes placed on the window or one container deep.
  void txtboxs_hide(bool hide);
  // The double-click dialogue on a protected box (nothing without a rights object).
  void txtbox_show();

  // mkshgw (control_map.h) builds nothing while this is set.
  bool mkshgw_disabled = false;

  // How the window is shown: modal (the default), modeless inside the main window, or a
  // top-level window of its own on the desktop.
  enum class Kind { Modal, Modeless, TopLevel };
  void set_kind(Kind k);
  Kind kind() const { return kind_; }

  // Size limits; min_proc/max_proc are percentages of the present size.
  int min_proc = 20;
  int max_proc = 75;
  bool no_dimlimit = false;
  void dimlimit();

  void toleftside();
  void torightside();
  bool moving() const { return moving_; }
  int szepit_x = 5;
  void szepit();

  // anchors: "save", "clear" or "load".
  void anchors(std::string_view action);
  const std::vector<std::pair<std::string, int>>& anchors_array() const { return anchors_; }
  static void set_anchor(QWidget* control, int anchor);
  static int anchor(const QWidget* control);

  void set_key_preview(bool on);
  bool key_preview() const { return key_preview_; }
  // The button Esc presses instead of releasing the window.
  void set_cancel_button(QAbstractButton* b) { cancel_ = b; }

  // Asked before Esc releases the window; false keeps it open.
  std::function<bool()> may_leave;
  void add_buffered(BufferedChanges* b) { buffered_.push_back(b); }
  void remove_buffered(BufferedChanges* b) { std::erase(buffered_, b); }
  // Esc: asks about pending changes, then releases; false when the window stays.
  bool escape();
  // Closes the window (a form of a form set alone).
  void release();
  bool released() const { return released_; }

  // Reads every bound control of the window from its source again.
  void refresh_controls();

 protected:
  // m2a: copies the running module's variables into the window, on every activation.
  virtual void m2a() {}
  // readwh: set-up on the first activation. The base runs the form set's display hook.
  virtual void readwh();
  // Key preview: true when the window handled the key.
  virtual bool preview_key(QKeyEvent& e);
  // The window's user level changed: the base masks or shows its protected boxes.
  virtual void ulevel_changed();
  // Its form set is being destroyed (grid forms save their layout here).
  virtual void formset_closing() {}

  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void reject() override;
  void moveEvent(QMoveEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  friend class Frms;
  void activation();
  void rebase_anchors();
  std::vector<Tb*> protectable_boxes() const;

  FormEnv env_;
  Frms* formset_ = nullptr;
  bool rdwh_ = false;
  bool ich_ = false;
  bool shown_once_ = false;
  bool moving_ = false;
  bool key_preview_ = false;
  bool released_ = false;
  Kind kind_ = Kind::Modal;
  std::optional<int> ulevel_;
  std::string hfieldlist_;
  QPointer<QAbstractButton> cancel_;
  QPointer<QWidget> refocus_;  // the focus to give back once the window is active again
  std::vector<BufferedChanges*> buffered_;
  std::vector<std::pair<std::string, int>> anchors_;
  Size anchor_base_;
};

// The window a control sits on, or nullptr.
Frm* form_of(const QWidget* w);

// The question Esc asks about pending changes.
std::string pending_changes_question(int count);

}  // namespace ui
