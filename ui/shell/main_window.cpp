#include "ui/shell/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>

#include "data/table_opening/folder_roles.h"
#include "shell/menu/toolbar.h"
#include "ui/base/display/qt_text.h"
#include "ui/shell/console_window.h"

namespace ui {
namespace {

QString menu_text(std::string_view bytes) {
  char key = 0;
  std::string text = shell::menu_caption_text(bytes, &key);
  QString q = to_q(text);
  q.replace('&', "&&");
  if (key != 0) {
    const qsizetype at = q.indexOf(QChar(key));
    if (at >= 0) q.insert(at, '&');
  }
  return q;
}

void add_bars(QMenu& menu, const shell::MenuPopup& popup, const shell::MainMenu& all,
              shell::Program& program, int depth) {
  QFont font(to_q(shell::kMenuFont), 9);
  menu.setFont(font);
  for (const shell::MenuBar& b : popup.bars) {
    if (b.separator) {
      menu.addSeparator();
      continue;
    }
    if (!b.popup.empty()) {
      QMenu* sub = menu.addMenu(menu_text(b.caption));
      sub->setObjectName(to_q(b.popup));
      sub->setEnabled(!b.disabled());
      // A popup that names itself (or a loop of popups) is not followed further.
      if (const shell::MenuPopup* p = all.popup(b.popup); p && depth < 8) {
        add_bars(*sub, *p, all, program, depth + 1);
      }
      continue;
    }
    QAction* a = menu.addAction(menu_text(b.caption));
    a->setObjectName(to_q(b.command));
    a->setEnabled(!b.disabled());
    const int level = b.ulevel;
    const std::string command = b.command;
    QObject::connect(a, &QAction::triggered, &menu,
                     [&program, level, command] { program.runner().doif(level, command); });
  }
}

// The button's picture: the menu row's picture file (under the root) when it exists, else one
// of the style's standard icons.
QIcon button_icon(const shell::ToolbarControl& c, const std::string& vzroot, QWidget& w) {
  if (!c.picture.empty()) {
    std::filesystem::path p(c.picture);
    if (p.is_relative()) p = std::filesystem::path(vzroot) / p;
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return QIcon(to_q(p.string()));
  }
  static const std::pair<const char*, QStyle::StandardPixmap> kStandard[] = {
      {"tr2c", QStyle::SP_ArrowForward},          {"confpr", QStyle::SP_FileDialogDetailedView},
      {"confdrs", QStyle::SP_FileDialogInfoView}, {"fisamag", QStyle::SP_FileDialogContentsView},
      {"open", QStyle::SP_DialogOpenButton},      {"salv", QStyle::SP_DialogSaveButton},
      {"reind", QStyle::SP_BrowserReload},        {"acstru", QStyle::SP_DriveHDIcon},
  };
  for (const auto& [name, pixmap] : kStandard)
    if (c.name == name) return w.style()->standardIcon(pixmap);
  return w.style()->standardIcon(QStyle::SP_CommandLink);
}

}  // namespace

MainWindow::MainWindow() {
  setObjectName("tarvelw");
  setWindowTitle("Tarvel");
  setStyleSheet("QMainWindow { background: rgb(222, 244, 255); }");
  statusBar();
  resize(1000, 640);
}

void MainWindow::closeEvent(QCloseEvent* e) {
  if (on_close_) on_close_();
  e->accept();
}

void MainWindow::clear_session() {
  if (toolbar_) {
    removeToolBar(toolbar_);
    toolbar_->deleteLater();
    toolbar_ = nullptr;
  }
  menuBar()->clear();
  // Later: the menu may be the one whose bar is running now.
  if (menu_) menu_->deleteLater();
  menu_ = nullptr;
}

void MainWindow::show_session(shell::Program& program) {
  clear_session();
  build_menu(program);
  build_toolbar(program);
  bind_keys();
  program.commands().add("do comfd", [this, &program] {
    comfd({program.messages(), program.app().ulevel(), program.session().settings(),
           program.services().sqs.get()},
          this);
  });
}

void MainWindow::build_menu(shell::Program& program) {
  auto menu = program.main_menu();
  if (!menu) {
    program.runner().onerror(menu.error().message, "fomenu");
    return;
  }
  menu_ = menuBar()->addMenu(menu_text(menu->pad));
  menu_->setObjectName("vzpad");
  menu_->setTitle(menu_text(menu->pad));
  menu_->setToolTip(to_q(menu->main.title));
  QAction* title = menu_->addSection(to_q(menu->main.title));
  title->setObjectName("vzfopop_title");
  add_bars(*menu_, menu->main, *menu, program, 0);
}

void MainWindow::build_toolbar(shell::Program& program) {
  toolbar_ = new QToolBar(this);
  toolbar_->setObjectName("otbar");
  toolbar_->setMovable(false);
  toolbar_->setFloatable(false);
  addToolBar(Qt::TopToolBarArea, toolbar_);
  shell::App& app = program.app();
  for (const shell::ToolbarControl& c : program.toolbar()) {
    switch (c.kind) {
      case shell::ToolKind::Separator:
        toolbar_->addSeparator();
        break;
      case shell::ToolKind::Button: {
        auto* b = child<QToolButton>(toolbar_);
        b->setObjectName(to_q(c.name));
        b->setToolTip(to_q(c.tooltip));
        const QIcon icon = button_icon(c, app.folder(data::FolderRole::vzroot), *b);
        if (c.caption.empty()) {
          b->setIcon(icon);
          b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        } else {
          b->setText(menu_text(c.caption));
          b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        }
        const int level = c.level();
        const std::string command = c.command;
        QObject::connect(b, &QToolButton::clicked, b,
                         [&program, level, command] { program.runner().doif(level, command); });
        toolbar_->addWidget(b);
        break;
      }
      case shell::ToolKind::FirmChooser: {
        auto* firms = child<QComboBox>(toolbar_);
        firms->setObjectName("cbppdir");
        firms->setFocusPolicy(Qt::NoFocus);
        for (const shell::Firm& f : program.appdir()) {
          firms->addItem(to_q(f.firma) + "  " + to_q(f.spdir), to_q(f.spdir));
          if (f.spdir == app.ppdir()) firms->setCurrentIndex(firms->count() - 1);
        }
        QObject::connect(firms, &QComboBox::activated, firms, [&program, firms](int i) {
          const std::string chosen = from_q(firms->itemData(i).toString());
          if (!program.choose_firm(program.app().ulevel(), chosen)) {
            for (int n = 0; n < firms->count(); ++n)
              if (from_q(firms->itemData(n).toString()) == program.app().ppdir())
                firms->setCurrentIndex(n);
          }
        });
        toolbar_->addWidget(firms);
        if (program.plcy()) {
          auto* station = child<QLabel>(
              to_q(shell::station_label(program.plcy()->u_station(), program.plcy()->u_account())),
              toolbar_);
          station->setObjectName("lbl_userinfo1");
          toolbar_->addWidget(station);
        }
        auto* user = child<QLabel>(toolbar_);
        user->setObjectName("lbl_userinfo2");
        user->setText(to_q(shell::user_label(
            app.uname(), app.ulevel(), app.get("ugrup").is_text() ? app.get("ugrup").text() : "")));
        toolbar_->addWidget(user);
        break;
      }
      case shell::ToolKind::VersionLabel: {
        auto* l = child<QLabel>(to_q(" tarvel  varianta ") +
                                    (program.plcy() ? to_q(program.plcy()->prg_var()) : QString()),
                                toolbar_);
        l->setObjectName("lbl_prgvar");
        toolbar_->addWidget(l);
        break;
      }
      case shell::ToolKind::BackEndLabel: {
        const auto& sqs = program.services().sqs;
        const shell::BackEndLabel b = shell::backend_label(
            app.issqs(), app.ulevel(), sqs ? sql::server_name(sqs->server()) : std::string_view(),
            program.plcy() ? program.plcy()->sessioncod() : 0);
        auto* l = child<QLabel>(to_q(b.caption), toolbar_);
        l->setToolTip(to_q(b.tooltip));
        if (b.border) l->setFrameShape(QFrame::Box);
        l->setObjectName("lblsqlx");
        toolbar_->addWidget(l);
        break;
      }
      case shell::ToolKind::BufferLabel: {
        const bool inside = app.get("tamponvz").logical();
        auto* l = child<QLabel>(to_q(inside ? "<" : "M"), toolbar_);
        l->setObjectName("ltampon");
        l->setVisible(inside || app.get("hastampon").logical());
        toolbar_->addWidget(l);
        break;
      }
    }
  }
}

void MainWindow::bind_keys() {
  // While the main window is the active one, Enter presses Tranzactii and Esc presses Iesire.
  for (auto [key, name] : {std::pair{Qt::Key_Escape, "iesi"}, {Qt::Key_Return, "go"}}) {
    auto* s = child<QShortcut>(QKeySequence(key), toolbar_);
    s->setContext(Qt::WindowShortcut);
    const QString button = name;
    QObject::connect(s, &QShortcut::activated, toolbar_, [this, button] {
      if (auto* b = toolbar_->findChild<QToolButton*>(button)) b->click();
    });
  }
}

void QtSessionHost::set_caption(const std::string& caption) {
  window_.setWindowTitle(to_q(caption));
}

void QtSessionHost::tw(shell::Program& program) {
  quit_ = false;
  if (program.run_start_screen()) return;
  program.runner().set_toolbar([this](bool shown) {
    if (window_.toolbar()) window_.toolbar()->setVisible(shown);
  });
  program.forms().set_toolbar([this](bool shown) {
    if (window_.toolbar()) window_.toolbar()->setVisible(shown);
  });
  program.forms().set_rebuild_menu([this, &program] { window_.show_session(program); });
  window_.show_session(program);
  window_.show();
  if (on_shown_) on_shown_(program);
  if (!quit_) program.press_start_button();
  if (!quit_) {
    QEventLoop loop;
    loop_ = &loop;
    loop.exec();
  }
  program.runner().set_toolbar({});
  program.forms().set_toolbar({});
  program.forms().set_rebuild_menu({});
  window_.clear_session();
}

void QtSessionHost::quit_event_loop() {
  quit_ = true;
  if (loop_) loop_->quit();
}

}  // namespace ui
