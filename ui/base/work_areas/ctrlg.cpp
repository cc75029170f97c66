#include "ui/base/work_areas/ctrlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "runtime/value/blanks.h"
#include "ui/base/dialogs/thermo.h"
#include "ui/base/work_areas/grd.h"

namespace ui {
namespace {

constexpr int kBusyPointer = 11;

// While a scan runs: Esc ends it and is not passed on (it closes nothing); other input waits.
class EscapeWatch : public QObject {
 public:
  EscapeWatch() {
    if (qApp) qApp->installEventFilter(this);
  }
  ~EscapeWatch() override {
    if (qApp) qApp->removeEventFilter(this);
  }
  bool pressed() {
    if (qApp && ++rows_ % 256 == 0) QCoreApplication::processEvents();
    return pressed_;
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
      if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) pressed_ = true;
      return true;
    }
    return false;
  }

 private:
  bool pressed_ = false;
  unsigned rows_ = 0;
};

class PointerGuard {
 public:
  explicit PointerGuard(lib::Messages& m) : surface_(m.screen()), saved_(surface_.mouse_pointer()) {
    surface_.set_mouse_pointer(kBusyPointer);
  }
  ~PointerGuard() { surface_.set_mouse_pointer(saved_); }
  PointerGuard(const PointerGuard&) = delete;
  PointerGuard& operator=(const PointerGuard&) = delete;

 private:
  lib::PointerSurface& surface_;
  int saved_;
};

class SelectedAreaGuard {
 public:
  SelectedAreaGuard(rt::Session& s, int area) : session_(s), saved_(s.selected()) {
    (void)s.select(area);
  }
  ~SelectedAreaGuard() { (void)session_.select(saved_); }
  SelectedAreaGuard(const SelectedAreaGuard&) = delete;
  SelectedAreaGuard& operator=(const SelectedAreaGuard&) = delete;

 private:
  rt::Session& session_;
  int saved_;
};

bool is_delimiter(char c, std::string_view delimiters) {
  return delimiters.find(c) != std::string_view::npos;
}

}  // namespace

Ctrlg::Ctrlg(lib::Messages& messages, TimeSource& time) : messages_(messages), time_(time) {}

Ctrlg::~Ctrlg() = default;

int Ctrlg::woccu(std::string_view word, std::string_view text, std::string_view delimiters) {
  auto words = [&](std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
      while (i < s.size() && is_delimiter(s[i], delimiters)) ++i;
      const size_t b = i;
      while (i < s.size() && !is_delimiter(s[i], delimiters)) ++i;
      if (i > b) out.push_back(s.substr(b, i - b));
    }
    return out;
  };
  const std::vector<std::string_view> w = words(word);
  if (w.size() != 1) return 0;
  const std::vector<std::string_view> t = words(text);
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] == w[0]) return static_cast<int>(i) + 1;
  return 0;
}

std::pair<int, int> Ctrlg::selection(std::string_view shown, std::string_view text,
                                     rt::CodePage page) {
  const size_t at = rt::cp::lower(shown, page).find(rt::cp::lower(text, page));
  return {at == std::string::npos ? 0 : static_cast<int>(at), static_cast<int>(text.size())};
}

void Ctrlg::showait() {
  messages_.ww(1, "Asteptati..");
  messages_.screen().set_mouse_pointer(kBusyPointer);
}

void Ctrlg::endwait() {
  messages_.ww(0);
  messages_.screen().set_mouse_pointer(0);
}

rt::Result<Ctrlg::Outcome> Ctrlg::find(rt::WorkArea& source, std::string_view control_source) {
  const std::string e(rt::trim_blanks(expr));
  if (e.empty()) return Outcome::Empty;
  rt::Session& session = source.session();
  const rt::CodePage page = session.settings().code_page;
  const std::string wanted = ignorecase ? rt::cp::lower(e, page) : e;
  SelectedAreaGuard selected(session, source.number());
  rt::Result<rt::BoundExpression> column = source.bind(control_source);
  if (!column) return column.error();

  auto matches = [&]() -> rt::Result<bool> {
    rt::Result<rt::Value> v = column->eval(session.settings());
    if (!v) return v.error();
    std::string text(rt::trim_blanks(v->is_text() ? v->text() : v->display(session.settings())));
    if (ignorecase) text = rt::cp::lower(text, page);
    return wholeword ? woccu(wanted, text) > 0 : text.find(wanted) != std::string::npos;
  };

  const bool started_at_eof = source.eof();
  const int32_t start = source.recno();
  auto back_to_start = [&]() -> rt::Status {
    if (started_at_eof) return source.go_eof();
    return source.go(start);
  };

  if (!source.eof()) {
    rt::Result<bool> here = matches();
    if (!here) return here.error();
    if (*here) {
      if (rt::Status s = source.skip(1); !s) return s.error();
      if (source.eof()) {
        rt::Status s = wraparound ? source.go_top() : source.go_bottom();
        if (!s) return s.error();
      }
    }
  }

  EscapeWatch watch;
  auto interrupted = [&] { return escape_pressed ? escape_pressed() : watch.pressed(); };
  thermo_.reset();
  int passed = 0;
  int total = 0;
  const double began = time_.monotonic();
  if (thermo) {
    rt::Result<std::vector<int32_t>> rows = source.visible_records();
    total = rows ? static_cast<int>(rows->size()) : 0;
  }
  auto step = [&] {
    ++passed;
    if (!thermo) return;
    if (thermo_) {
      thermo_->update();
    } else if (time_.monotonic() - began > thrmdelay) {
      messages_.ww(0);
      thermo_ = std::make_unique<Thermo>(
          "Cautare " + std::string(wholeword ? "cuvant intreg " : "") + "\"" + e + "\"", total,
          "se intrerupe cu [ESC]");
      thermo_->update(passed);
    }
  };

  PointerGuard busy(messages_);
  const int32_t r = source.eof() ? 0 : source.recno();
  Outcome outcome = Outcome::NotFound;
  // Scans up to the end, or up to (not including) record `stop` when it is not 0.
  auto scan = [&](int32_t stop) -> rt::Status {
    while (!source.eof() && (stop == 0 || source.recno() != stop)) {
      if (interrupted()) {
        outcome = Outcome::Interrupted;
        return rt::Status::ok();
      }
      rt::Result<bool> m = matches();
      if (!m) return m.error();
      if (*m) {
        outcome = Outcome::Found;
        return rt::Status::ok();
      }
      step();
      if (rt::Status s = source.skip(1); !s) return s;
    }
    return rt::Status::ok();
  };
  if (rt::Status s = scan(0); !s) return s.error();
  // From the end of the source a wrapping search runs over all of it.
  if (outcome == Outcome::NotFound && wraparound) {
    if (rt::Status s = source.go_top(); !s) return s.error();
    if (rt::Status s = scan(r); !s) return s.error();
  }
  if (thermo_) thermo_->complete();
  if (outcome != Outcome::Found) {
    if (rt::Status s = back_to_start(); !s) return s.error();
  }
  if (outcome == Outcome::NotFound) messages_.ww(1, "Expresie negasita..");
  return outcome;
}

rt::Result<Ctrlg::Outcome> Ctrlg::search(Grd& grid, int column) {
  WorkAreaModel* model = grid.source();
  if (!model || model->area() == nullptr || column < 0 || column >= model->columnCount()) {
    return Outcome::Empty;
  }
  rt::WorkArea& area = *model->area();
  rt::Result<Outcome> found = find(area, model->column(column).source);
  if (!found) return found;
  grid.setFocus();
  if (*found != Outcome::Found) return found;
  model->reload();
  grid.sync_to_pointer();
  const QModelIndex cell = model->index(model->locate(area.recno()), column);
  grid.setCurrentIndex(cell);
  grid.edit(cell);
  if (auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(cell))) {
    const auto [at, length] = selection(editor->text().toStdString(), rt::trim_blanks(expr),
                                        area.session().settings().code_page);
    editor->setSelection(at, length);
  }
  return found;
}

}  // namespace ui
