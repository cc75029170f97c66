/*
 * Looks up a help text in a table and lays out a window with a read-only text above an optional
 * help pane. The constructor builds the panes and starts with the help hidden; readwh later does
 * the lookup, which fills the pane and decides whether the help button appears. From then on the
 * button's toggled signal and a double click on the pane both lead to set_help_visible, the one
 * place that computes the geometry of the two panes.
 */
#include "ui/base/dialogs/frmtxt.h"

#include <QEvent>
#include <QPushButton>

#include "runtime/session/session.h"
#include "runtime/value/blanks.h"
#include "ui/base/controls/edb1.h"
#include "ui/base/controls/text_panes.h"
#include "ui/base/display/colour.h"
#include "ui/base/display/qt_text.h"

namespace ui {
rt::Result<std::optional<std::string>> help_text(rt::Session& session,
                                                 const std::string& vzhelp_path,
                                                 std::string_view topic) {
  // Remembered before the table is opened, so that the caller's area can be selected again after
  // the close.
  const int selected = session.selected();
  rt::UseOptions use;
  use.alias = "vzhelp_txt";
  use.again = true;
  use.mode = rt::dbf::OpenMode::ReadOnly;
  use.in = 0;
  use.no_index = true;
  rt::Result<rt::WorkArea*> opened = session.use(vzhelp_path, use);
  if (!opened) return opened.error();
  rt::WorkArea& area = **opened;
  std::optional<std::string> found;
  // Carries the first error out of the loop. Failed reads break instead of returning, so the table
  // is still closed below.
  rt::Status walked = area.go_top();
  while (walked && !area.eof() && !found) {
    rt::Result<rt::Value> cls = area.value("class");
    rt::Result<rt::Value> top = area.value("topic");
    if (!cls || !top) {
      walked = cls ? top.error() : cls.error();
      break;
    }
    // Only the stored fields are trimmed; a topic passed in with outer blanks matches no row.
    if (rt::trim_blanks(cls->text()) == "vzwin" && rt::trim_blanks(top->text()) == topic) {
      rt::Result<rt::Value> details = area.value("details");
      if (!details) {
        walked = details.error();
        break;
      }
      found = details->text();
    }
    // Not moving on after a hit keeps a failing skip from turning a found text into an error.
    if (!found) walked = area.skip(1);
  }
  session.close(area.number());
  (void)session.select(selected);
  if (!walked) return walked.error();
  return found;
}

Frmtxt::Frmtxt(FormEnv env, const std::string& title, const std::string& text, rt::Session* session,
               std::string vzhelp_path, QWidget* parent)
    : Frm(std::move(env), parent),
      txt(text),
      session_(session),
      vzhelp_path_(std::move(vzhelp_path)) {
  setObjectName("frmtxt");
  setWindowTitle(to_q(title));
  set_kind(Kind::Modeless);
  resize(500, 400);
  edt1 = child<Edb1>(this);
  edt1->setObjectName("edt1");
  edb1 = child<Edb1>(this);
  edb1->setObjectName("Edb1");
  for (Edb1* pane : {edt1, edb1}) {
    pane->setReadOnly(true);
    pane->line_keys = false;
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pane->setTabChangesFocus(true);
  }
  edt1->setPlainText(to_q(txt));
  // Qt delivers mouse events of a scrolling text widget to its viewport, so the filter has to sit
  // there as well as on the pane.
  edb1->installEventFilter(this);
  edb1->viewport()->installEventFilter(this);
  cmgPb2 = child<QPushButton>(caption("\\<Ok"), this);
  cmgPb2->setObjectName("cmgPb2");
  connect(cmgPb2, &QPushButton::clicked, this, [this] { release(); });
  chkHelp = child<QPushButton>(this);
  chkHelp->setObjectName("chkHelp");
  chkHelp->setCheckable(true);
  chkHelp->setFocusPolicy(Qt::NoFocus);
  chkHelp->setToolTip("Afiseaza/inchide ecran HELP");
  chkHelp->setIcon(QIcon("help_szurke.png"));
  connect(chkHelp, &QPushButton::toggled, this, [this](bool down) {
    chkHelp->setIcon(QIcon(down ? "help.png" : "help_szurke.png"));
    set_help_visible(down);
  });
  edt1->setGeometry(0, 0, width(), height() - 30);
  cmgPb2->setGeometry(width() / 2 - 40, height() - 27, 80, 24);
  chkHelp->setGeometry(width() - 30, height() - 27, 24, 24);
  anchors("save");
  for (QWidget* c : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    set_anchor(c, kAnchorBottom);
  set_anchor(edt1, kAnchorTop);
  // Gives edb1 its first geometry; until here only the text pane and the buttons have one.
  set_help_visible(false);
}

bool Frmtxt::help_check(std::string_view topic) {
  if (topic.empty() || !session_ || vzhelp_path_.empty()) return false;
  rt::Result<std::optional<std::string>> found = help_text(*session_, vzhelp_path_, topic);
  // A failed lookup and a topic without a text end alike: no help is offered and no error is
  // reported.
  if (!found || !*found) return false;
  edb1->setPlainText(to_q(**found));
  return true;
}

// Leaves the checked state of chkHelp alone, so a caller that hides the pane while the button is
// down must uncheck it too, as eventFilter does.
void Frmtxt::set_help_visible(bool on) {
  help_visible_ = on;
  anchors("clear");
  const PaneLayout l = text_panes(height(), edt1->y(), on);
  edt1->setGeometry(edt1->x(), l.text_top, edt1->width(), l.text_height);
  edb1->setGeometry(edt1->x(), l.help_top, edt1->width(), l.help_height);
  edb1->setVisible(l.help_visible);
  anchors("load");
}

void Frmtxt::readwh() {
  Frm::readwh();
  // The lookup waits until here because help_topic is a public field set after construction.
  help_available = help_check(help_topic);
  chkHelp->setVisible(help_available);
  set_help_visible(false);
  QPalette p = edb1->palette();
  const QColor back = p.color(QPalette::Disabled, QPalette::Base);
  const QColor text = p.color(QPalette::Disabled, QPalette::Text);
  // Splits the colour into its channels, since col_add works on a packed colour, and builds a
  // QColor again from the result.
  auto shift = [](const QColor& c, int by) {
    const Colour shifted = col_add(rgb(c.red(), c.green(), c.blue()), by);
    return QColor(nc2rgb(shifted, 1), nc2rgb(shifted, 2), nc2rgb(shifted, 3));
  };
  p.setColor(QPalette::Disabled, QPalette::Base, shift(back, -20));
  p.setColor(QPalette::Disabled, QPalette::Text, shift(text, 20));
  edb1->setPalette(p);
}

bool Frmtxt::eventFilter(QObject* watched, QEvent* e) {
  if ((watched == edb1 || watched == edb1->viewport()) &&
      e->type() == QEvent::MouseButtonDblClick) {
    // Unchecking a pressed button already hides the pane through toggled. The direct call covers a
    // pane shown without the button, where no signal is sent.
    chkHelp->setChecked(false);
    set_help_visible(false);
    return true;
  }
  return Frm::eventFilter(watched, e);
}

}  // namespace ui
