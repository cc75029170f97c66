/*
 * Shows a structure-update run to its user: progress while it works, its log, and a pick of
 * tables. The progress window is made on demand and asked for Escape at each step. The log is read
 * as raw bytes, and the caller's byte offsets are turned into text positions before the part is
 * selected. The pick loads its rows into a private cursor whose deleted flag serves as the mark,
 * and reads the unmarked keys back on Ok.
 */
#include "ui/structure/actstru_run_windows.h"

#include <fmt/format.h>

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ui/base/controls/edb1.h"
#include "ui/base/display/qt_text.h"

namespace ui {
namespace {

constexpr const char* kEscapeNote = "se intrerupe cu [ESC]";

// The text as the text window holds it: a CR LF is one line end.
QString window_text(std::string_view bytes, rt::CodePage page) {
  // Decoding comes first, so the replacement works on characters; a lone CR or LF stays as it is.
  QString q = to_q(bytes, page);
  q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return q;
}

}  // namespace

// The title counts only when the window is made; a later step with another title keeps the first
// until finish() drops the window. The step is drawn before Escape is asked for, so it shows even
// when the answer is false.
bool ActstruThermo::step(std::string_view title, std::string_view text, int step, int steps) {
  if (!thermo_) {
    thermo_ = std::make_unique<Thermo>(std::string(title), steps, kEscapeNote, parent_);
    thermo_->show();
  }
  if (thermo_->ibasis() != steps) thermo_->set_ibasis(steps);
  thermo_->update(step, std::string(text));
  return !thermo_->escaped();
}

void ActstruThermo::finish() { thermo_.reset(); }

rt::Result<Frmtxt*> open_actstru_log(FormEnv env, const std::string& path, size_t start,
                                     size_t length, QWidget* parent) {
  // Binary mode keeps each CR LF as two bytes, which the caller's offsets count.
  std::ifstream in(path, std::ios::binary);
  if (!in) return rt::Error(rt::err::kFileNotFound, fmt::format("{}: cannot be read", path));
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Clamping start first keeps the subtraction below from wrapping. With 100 bytes, start 90 and
  // length 50 select the last 10; a start past the end selects nothing.
  if (start > bytes.size()) start = bytes.size();
  length = std::min(length, bytes.size() - start);
  const rt::CodePage page = env.code_page;
  const std::string title = std::filesystem::path(path).filename().string();
  const QString shown = window_text(bytes, page);
  auto* w = new Frmtxt(env, title, from_q(shown, page), nullptr, {}, parent);
  // The window deletes itself when closed, so the returned pointer is good only until then.
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->edt1->setPlainText(shown);
  // A position is the length of the converted text before it, since line ends shrink: the 7 bytes
  // " \r\n\r\n 3" become 5 characters.
  const int from =
      static_cast<int>(window_text(std::string_view(bytes).substr(0, start), page).size());
  const int to =
      static_cast<int>(window_text(std::string_view(bytes).substr(0, start + length), page).size());
  QTextCursor c = w->edt1->textCursor();
  c.setPosition(from);
  // KeepAnchor leaves the anchor at from, so the move selects the text between.
  c.setPosition(to, QTextCursor::KeepAnchor);
  w->edt1->setTextCursor(c);
  w->edt1->selstart_ = from;
  // The Ok button takes the focus, so that entering the text does not select all of it.
  w->cmgPb2->setFocus();
  w->show();
  return w;
}

PickBrowse::PickBrowse(FormEnv env, const std::vector<sql::PickRow>& rows, QWidget* parent)
    : Frm(env, parent) {
  setWindowTitle("vztr");
  set_kind(Kind::Modal);
  resize(700, 420);
  auto* outer = new QVBoxLayout(this);
  grid_ = new Grd(this);
  outer->addWidget(grid_);
  auto* buttons = new QHBoxLayout;
  ok_ = new Cmd(this);
  ok_->setText("Ok");
  cancel_ = new Cmd(this);
  cancel_->setText("Renunta");
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  outer->addLayout(buttons);
  set_cancel_button(cancel_);

  auto area =
      session_.create_cursor("vztr", "ncr I, table C(20), fld_list C(252), dpath C(80), key C(20)");
  if (area) {
    for (const sql::PickRow& r : rows) {
      (void)session_.insert_into("vztr", {{"ncr", rt::Value::integer(r.ncr)},
                                          {"table", rt::Value::character(r.table)},
                                          {"fld_list", rt::Value::character(r.fld_list)},
                                          {"dpath", rt::Value::character(r.dpath)},
                                          {"key", rt::Value::character(r.key)}});
    }
    // Every row starts deleted, so the user chooses by unmarking; this has to follow the inserts
    // to reach them all.
    rt::WorkArea& a = **area;
    (void)a.delete_records(rt::Scope::all());
    (void)a.go_top();
    grid_->set_source(a);
    for (const char* f : {"ncr", "table", "fld_list", "dpath", "key"}) {
      GridColumn c;
      c.caption = f;
      c.source = f;
      (void)grid_->add_column(std::move(c));
    }
  }
  // An empty set means confirmed with nothing kept, while no value at all means cancelled.
  QObject::connect(ok_, &QAbstractButton::clicked, this, [this] {
    std::set<std::string> kept;
    if (rt::WorkArea* a = session_.area("vztr")) {
      for (uint32_t r = 1; r <= a->reccount(); ++r) {
        if (!a->go(static_cast<int32_t>(r)) || a->deleted()) continue;
        // The key field is padded to 20 characters, so trailing blanks are cut: "LPK" and 17
        // blanks give "LPK". For an all-blank key the search gives npos, and npos + 1 is 0, so the
        // result is an empty string.
        if (auto k = a->value("key"); k && k->is_text())
          kept.insert(std::string(k->text().substr(0, k->text().find_last_not_of(' ') + 1)));
      }
    }
    result_ = std::move(kept);
    release();
  });
  QObject::connect(cancel_, &QAbstractButton::clicked, this, [this] {
    result_.reset();
    release();
  });
}

std::optional<std::set<std::string>> pick_browse(FormEnv env, const std::vector<sql::PickRow>& rows,
                                                 QWidget* parent) {
  // The window lives only for this call; the result is copied out before it is destroyed.
  PickBrowse w(env, rows, parent);
  w.exec();
  return w.result();
}

}  // namespace ui
