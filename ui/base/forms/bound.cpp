/*
 * Connects a control to its control source and runs the when/valid protocol around focus changes.
 * The first read or write finds the form above the widget and binds the name through its context;
 * the binding is then kept until the source name changes. One flag shared by all controls silences
 * when and valid while the focus is being put back.
 */
#include "ui/base/forms/bound.h"

#include <QTimer>
#include <QWidget>

#include "ui/base/forms/frm.h"

namespace ui {

namespace {
bool g_refocusing = false;
const rt::Settings kDefaultSettings;

rt::Status write_failed(const std::string& cs, const rt::Error& e) {
  return rt::Error(e.number, "Control source '" + cs + "': " + e.message);
}

}  // namespace

Bound::~Bound() = default;

bool Bound::refocusing() { return g_refocusing; }

void Bound::set_control_source(std::string cs) {
  cs_ = std::move(cs);
  // The old binding belongs to the old name; dropping it makes the next access bind the new one.
  binding_.reset();
}

Frm* Bound::form() { return form_of(widget()); }

const rt::Settings& Bound::settings() {
  Frm* f = form();
  return f && f->context() ? f->context()->settings() : kDefaultSettings;
}

rt::Result<rt::Value> Bound::read_source() {
  if (cs_.empty()) return rt::Error(rt::err::kVariableNotFound, "No control source");
  if (!binding_) {
    Frm* f = form();
    if (!f || !f->context()) {
      return rt::Error(rt::err::kVariableNotFound,
                       "Control source '" + cs_ + "' has no window to bind it");
    }
    auto b = f->context()->bind(cs_);
    if (!b) return b.error();
    binding_ = std::move(*b);
  }
  return binding_->read();
}

rt::Status Bound::write_source(const rt::Value& v) {
  if (cs_.empty()) return {};
  if (!binding_) {
    // The read is made for its side effect of binding, and its value is not used.
    auto r = read_source();
    if (!r) return write_failed(cs_, r.error());
  }
  rt::Status s = binding_->write(v);
  if (!s) return write_failed(cs_, s.error());
  return s;
}

void Bound::set_ich(bool v) {
  if (Frm* f = form()) f->set_ich(v);
}

bool Bound::allow_enter() { return g_refocusing || !when || when(); }

bool Bound::allow_leave() {
  if (g_refocusing || !valid) return true;
  return valid();
}

void Bound::refocus_later() {
  QWidget* w = widget();
  // The widget is also the timer's context object, so the call is dropped if the widget is
  // destroyed first.
  QTimer::singleShot(0, w, [w] {
    g_refocusing = true;
    w->setFocus(Qt::OtherFocusReason);
    g_refocusing = false;
  });
}

}  // namespace ui
