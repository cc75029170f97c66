/*
 * Binds a modal dialog to a lists::Lisbefu form and supplies the command that runs it. The widgets
 * take their first values from the form and write later changes straight back to it. The command
 * finds the table file and the report folder, hands the form a callback that runs the report,
 * opens the form, runs the dialog and closes the form. The callback uses locals of the command by
 * reference, so the form must not outlive the call.
 */
#include "ui/lists/dialogs/lisbefu_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "data/sql/data_model/local_table.h"
#include "data/sql/data_model/table_groups.h"
#include "lists/dialogs/list_layouts.h"
#include "lists/lc/list_driver.h"
#include "output/report_join.h"
#include "ui/base/display/qt_text.h"
#include "ui/output/qt_page_device.h"

namespace ui {

namespace fs = std::filesystem;

LisbefuWindow::LisbefuWindow(lists::Lisbefu& form, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint), form_(form) {
  setObjectName("lisbefu");
  setModal(true);
  auto* grid = new QGridLayout(this);
  auto* title = new QLabel(" Listare ", this);
  title->setObjectName("Label1");
  grid->addWidget(title, 0, 0);
  partners_ = new QLineEdit(to_q(form.partners()), this);
  partners_->setObjectName("Text1");
  partners_->setReadOnly(true);
  grid->addWidget(partners_, 0, 1);
  grid->addWidget(new QLabel("la", this), 0, 2);
  lla_ = new QComboBox(this);
  lla_->setObjectName("lla");
  lla_->addItems({"ecran", "imprimanta"});
  // A stored value other than "imprimanta" shows as "ecran". The signals are connected further
  // down, so setting these first values does not write into the form.
  lla_->setCurrentIndex(form.lla == "imprimanta" ? 1 : 0);
  grid->addWidget(lla_, 0, 3);
  grj_ = new QCheckBox("grupat pe judete", this);
  grj_->setObjectName("grj");
  grj_->setChecked(form.grj);
  grid->addWidget(grj_, 1, 0, 1, 4);
  auto* row = new QHBoxLayout;
  start_ = new QPushButton("Start", this);
  start_->setObjectName("start");
  start_->setDefault(true);
  cancel_ = new QPushButton("Renunta", this);
  cancel_->setObjectName("renunta");
  cancel_->setAutoDefault(false);
  row->addWidget(start_);
  row->addWidget(cancel_);
  grid->addLayout(row, 2, 0, 1, 4);

  connect(lla_, &QComboBox::currentTextChanged, this,
          [this](const QString& t) { form_.lla = t.toStdString(); });
  connect(grj_, &QCheckBox::toggled, this, [this](bool on) { form_.grj = on; });
  connect(start_, &QPushButton::clicked, this, [this] { form_.lisbfv(1); });
  connect(cancel_, &QPushButton::clicked, this, [this] {
    form_.lisbfv(2);
    accept();
  });
}

void lisbefu(ListeCommandEnv env, const std::string& cf) {
  shell::App& app = env.app;
  const data::FolderRoles& folders = app.folders();
  // A value of cf other than "cli" selects "fur", while the form below still receives cf
  // unchanged.
  const std::string table = cf == "cli" ? "cli" : "fur";
  const sql::TableDef* def = sql::find_any_table(table);
  if (!def) return;
  const std::string path =
      folders.get(def->folder == 'p' ? data::FolderRole::ppath : data::FolderRole::dpath) +
      sql::local_file_name(*def);
  std::string rpath = lists::list_report_folder(folders.get(data::FolderRole::rpath), !app.issqs());
  // The separator is added only to a non-empty path, since "" would otherwise become "/", the root
  // folder.
  if (!rpath.empty() && rpath.back() != '/' && rpath.back() != '\\') rpath += '/';
  // A failed installation only warns; the command goes on with whatever layouts the folder holds.
  if (rt::Status st = lists::install_list_layouts(rpath); !st.is_ok())
    env.messages.warn(st.error().message);
  QtPageDevice device(env.parent, env.session.settings().code_page);
  output::ReportContext context =
      output::command_report_context(app, env.session, env.messages, device);
  lists::Lisbefu form(env.session, env.messages, cf, context.session_folder,
                      [&](const std::string& repof, bool printer) -> rt::Status {
                        output::ReportRequest r;
                        r.session = &env.session;
                        r.messages = nullptr;  // the form tells what went wrong
                        r.device = &device;
                        r.rpath = rpath;
                        r.repof = repof;
                        // Destination and lla must agree: the printer gives "noej to print" with
                        // 2, the screen "prev" with 1.
                        r.pdest = printer ? "noej to print" : "prev";
                        r.lla = printer ? 2 : 1;
                        r.session_folder = context.session_folder;
                        auto done = output::grepo(r);
                        if (!done) return done.error();
                        return {};
                      });
  if (rt::Status st = form.open(path); !st.is_ok()) {
    env.messages.warn(st.error().message);
    return;
  }
  {
    // The inner block destroys the window, which holds a reference to the form, before the form is
    // closed.
    LisbefuWindow w(form, env.parent);
    w.exec();
  }
  form.close();
}

}  // namespace ui
