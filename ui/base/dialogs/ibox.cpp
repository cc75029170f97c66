/*
 * Asks for one value in a modal window and funnels the ways out through finish, which settles the
 * answer, writes it to a bound variable if there is one, and closes. The constructor derives the
 * answer's type and empty value from the default. The date variant only changes the prompt, the
 * tool tip, the calendar title and the minimum size.
 */
#include "ui/base/dialogs/ibox.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "ui/base/controls/cmg.h"
#include "ui/base/controls/cntn.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/data_context.h"
#include "ui/base/forms/tb.h"

namespace ui {

rt::Value Ibox::empty_of(const rt::Value& like) { return rt::blank_like(like); }

Ibox::Ibox(FormEnv env, IboxArgs args, QWidget* parent)
    : Frm(std::move(env), parent),
      control_source_(std::move(args.control_source)),
      passchar_(args.passchar),
      releonexit_(!control_source_.empty()) {
  setObjectName("ibox");
  setWindowTitle(to_q(args.caption));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  auto* layout = child<QVBoxLayout>(this);
  lbl1 = child<Lbl>(to_q(args.prompt), this);
  lbl1->setObjectName("Lbl1");
  tb1 = child<Tb>(this);
  tb1->setObjectName("Tb1");
  cmg21 = cmg2(this);
  cmg21->setObjectName("Cmg21");
  cmg21->ends_window = 0;
  cmg21->on_click = [this](int n) { finish(n == 1); };
  layout->addWidget(lbl1);
  layout->addWidget(tb1);
  layout->addWidget(cmg21);
  // Qt sends textEdited for the user's edits only, so filling the box from code does not count as
  // typing.
  connect(tb1, &QLineEdit::textEdited, this, [this] { typed_ = true; });

  emptvalue_ = args.default_value ? empty_of(*args.default_value) : rt::Value::character("");
  type_ = static_cast<char>(emptvalue_.type());
  retuvalue_ = emptvalue_;
  if (passchar_) {
    tb1->set_password_char('#');
    if (args.default_value && !args.default_value->empty()) stored_password_ = args.default_value;
    tb1->set_value(emptvalue_);
  } else {
    tb1->set_value(args.default_value ? *args.default_value : emptvalue_);
  }
}

rt::Value Ibox::ask() {
  exec();
  return retuvalue_;
}

// QDialog turns Esc into reject(), which therefore takes the same path as the second button.
void Ibox::reject() { finish(false); }

void Ibox::finish(bool ok) {
  ok_ = ok;
  if (ok) {
    tb1->commit();
    // Typing and then erasing still counts as typed, so the stored password is not used then.
    retuvalue_ = stored_password_ && !typed_ ? *stored_password_ : tb1->value();
  } else {
    retuvalue_ = emptvalue_;
    tb1->set_value(emptvalue_);
  }
  if (releonexit_ && context()) {
    rt::Result<std::unique_ptr<Binding>> b = context()->bind(control_source_);
    if (b) (void)(*b)->write(retuvalue_);
  }
  done(ok ? QDialog::Accepted : QDialog::Rejected);
  // Deletion is deferred because a signal or key handler of the box is still running. A box with a
  // control source must therefore be created with new.
  if (releonexit_) deleteLater();
}

Iboxd::Iboxd(FormEnv env, IboxArgs args, QWidget* parent)
    : Ibox(
          std::move(env),
          [&] {
            if (args.prompt.empty()) args.prompt = "Pana la:";
            return std::move(args);
          }(),
          parent) {
  setObjectName("iboxd");
  tb1->setToolTip("click dreapta: afisare calendar");
  tb1->calendar_title = from_q(windowTitle());
}

void Iboxd::readwh() {
  Ibox::readwh();
  setMinimumSize(size());
}

}  // namespace ui
