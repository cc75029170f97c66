/*
 * Answers requests about the visible widgets over a local socket, one line in and one line out.
 * The socket's read handler passes each complete line to answer(), which turns the widget tree
 * into JSON or saves a picture of the screen. The tree walk begins at the visible top-level
 * windows and flattens each one's widgets into a single list, linked by parent ids. It touches
 * widgets directly from the socket's signal, so the probe must live on the GUI thread.
 */
#include "ui/probe/widget_probe.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <unordered_map>

#if __has_include(<xcb/xcb.h>)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
// Only says that the xcb header was there at build time; whether the program really runs on X11 is
// found out in asked().
#define TARVEL_PROBE_XCB 1
#endif

namespace ui {
namespace {

// Rows of an item view past this many are left out: a scenario looks at what a user sees.
constexpr int kMaxRows = 400;

// The object's address in hexadecimal is its id, so that parent, focus, modal and the like can be
// matched within an answer. It means nothing once the object is deleted, as a later widget may get
// the same address.
QString id_of(const QObject* o) { return QString::number(reinterpret_cast<quintptr>(o), 16); }

QJsonObject rect_json(const QRect& r) {
  return {{"x", r.x()}, {"y", r.y()}, {"w", r.width()}, {"h", r.height()}};
}

// Where widgets lie on the screen, as the pointer must be moved to reach them. Qt's own idea of
// a window's place can lag behind the display server's: a dialog moved just before it is shown,
// while the window manager is still placing it, may keep the place it was first mapped at for
// good, and a click aimed by it misses the window. So each top-level's place is asked of the
// X server, once per answer, and its widgets are placed from there.
class Places {
 public:
  // mapTo() stays inside the window, so only the window's own place has to be asked for. A button
  // at (10, 20) in a window at (100, 50) gives (110, 70).
  QPoint origin(const QWidget* w) {
    const QWidget* top = w->window();
    return window_origin(top) + w->mapTo(top, QPoint(0, 0));
  }
  QRect rect(const QWidget* w) { return QRect(origin(w), w->size()); }

 private:
  QPoint window_origin(const QWidget* top) {
    auto it = known_.find(top);
    if (it == known_.end()) it = known_.emplace(top, asked(top)).first;
    return it->second;
  }
  static QPoint asked(const QWidget* top) {
#ifdef TARVEL_PROBE_XCB
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // internalWinId() does not create a native window, as winId() would; 0 means there is none
    // yet, and Qt's own position is used below.
    const WId id = top->internalWinId();
    if (x11 != nullptr && x11->connection() != nullptr && id != 0) {
      xcb_connection_t* c = x11->connection();
      const auto window = static_cast<xcb_window_t>(id);
      // The x and y of this reply are relative to the parent window, which is often the window
      // manager's frame, so only the root is taken from it. Translating (0, 0) to the root then
      // gives the place on the screen.
      xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
      if (g != nullptr) {
        const xcb_window_t root = g->root;
        // xcb replies are allocated with malloc and belong to the caller, so the root is copied
        // out before the reply is freed.
        free(g);
        xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr);
        if (t != nullptr) {
          // X counts device pixels and Qt's rectangles logical ones: at a ratio of 2, a dst_x of
          // 300 becomes 150.
          const qreal ratio = top->devicePixelRatioF() > 0 ? top->devicePixelRatioF() : 1.0;
          const QPoint at(qRound(t->dst_x / ratio), qRound(t->dst_y / ratio));
          free(t);
          return at;
        }
      }
    }
#endif
    // Reached without X11, without a native window, or when either reply is null.
    return top->mapToGlobal(QPoint(0, 0));
  }
  // Keyed by plain pointers and never refreshed, so a Places must not be kept from one answer to
  // the next: a window may have moved, or its address been reused.
  std::unordered_map<const QWidget*, QPoint> known_;
};

// The first matching type decides, and a widget of no listed type gives an empty text. Button
// texts keep the "&" that marks their shortcut letter.
QString widget_text(const QWidget* w) {
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
  if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return s->text();
  if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) return p->toPlainText();
  if (auto* t = qobject_cast<const QTextEdit*>(w)) return t->toPlainText();
  return {};
}

// Reads the model, not the painted view, so rows scrolled out of sight are listed too, but without
// a "rect". Of 1000 rows the first 400 are listed, while "row_count" still says 1000.
void add_item_view(const QAbstractItemView* v, QJsonObject& o, Places& places) {
  const QAbstractItemModel* m = v->model();
  if (!m) return;
  const QModelIndex root = v->rootIndex();
  const int rows = m->rowCount(root);
  const int cols = m->columnCount(root);
  QJsonArray headers;
  for (int c = 0; c < cols; ++c)
    headers.append(m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
  QJsonArray out;
  // visualRect() and the header positions count from the viewport, not from the view with its
  // headers and frame, so the viewport's origin is the one to add.
  const QPoint origin = places.origin(v->viewport());
  for (int r = 0; r < rows && r < kMaxRows; ++r) {
    QJsonArray cells;
    for (int c = 0; c < cols; ++c) cells.append(m->data(m->index(r, c, root)).toString());
    QJsonObject row{{"cells", cells}};
    const QRect vr = v->visualRect(m->index(r, 0, root));
    if (vr.isValid() && v->viewport()->rect().intersects(vr))
      row["rect"] = rect_json(vr.translated(origin));
    out.append(row);
  }
  o["headers"] = headers;
  // A table's columns as they lie on screen: the left edge and width of each, -1 when hidden
  // or scrolled out of sight (a click on one cell of a row needs them).
  if (auto* t = qobject_cast<const QTableView*>(v)) {
    QJsonArray xs;
    for (int c = 0; c < cols; ++c) {
      const int at = t->horizontalHeader()->sectionViewportPosition(c);
      const int w = t->horizontalHeader()->sectionSize(c);
      // Only the left edge is tested. A column partly scrolled off on the left has a negative
      // position and counts as hidden; one cut off on the right is shown with its full width.
      const bool shown = !t->isColumnHidden(c) && at >= 0 && at < v->viewport()->width();
      xs.append(QJsonArray{shown ? origin.x() + at : -1, shown ? w : -1});
    }
    o["columns_x"] = xs;
  }
  o["rows"] = out;
  o["row_count"] = rows;
  o["current_row"] = v->currentIndex().isValid() ? v->currentIndex().row() : -1;
}

// QMenuBar and QMenu each have their own actionGeometry(), so the caller passes it in as `where`.
// Its rectangles are relative to `w`, and an action without a valid one is left out, having no
// place to click.
QJsonArray actions_json(const QWidget* w, const QList<QAction*>& actions,
                        const std::function<QRect(QAction*)>& where, Places& places) {
  QJsonArray out;
  for (QAction* a : actions) {
    if (!a->isVisible() || a->isSeparator()) continue;
    QRect r = where(a);
    if (!r.isValid()) continue;
    r.translate(places.origin(w));
    out.append(
        QJsonObject{{"text", a->text()}, {"enabled", a->isEnabled()}, {"rect", rect_json(r)}});
  }
  return out;
}

// The keys up to "focus" are there for each widget; the rest depend on its type, so a reader must
// expect them to be absent.
QJsonObject widget_json(const QWidget* w, Places& places) {
  QJsonObject o{{"id", id_of(w)},
                {"class", QString::fromLatin1(w->metaObject()->className())},
                {"name", w->objectName()},
                {"text", widget_text(w)},
                {"rect", rect_json(places.rect(w))},
                {"enabled", w->isEnabled()},
                {"focus", w->hasFocus()}};
  if (w->isWindow()) {
    o["title"] = w->windowTitle();
  } else if (const QWidget* p = w->parentWidget()) {
    o["parent"] = id_of(p);  // whose rectangle clips this one
  }
  if (!w->toolTip().isEmpty()) o["tooltip"] = w->toolTip();
  if (auto* e = qobject_cast<const QLineEdit*>(w)) o["readonly"] = e->isReadOnly();
  // "checked" is given only for checkable buttons, so false means switched off and a missing key
  // means it cannot be switched.
  if (auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable())
    o["checked"] = b->isChecked();
  if (auto* v = qobject_cast<const QAbstractItemView*>(w)) add_item_view(v, o, places);
  if (auto* t = qobject_cast<const QTabBar*>(w)) {
    QJsonArray tabs;
    for (int i = 0; i < t->count(); ++i)
      tabs.append(QJsonObject{{"text", t->tabText(i)},
                              {"rect", rect_json(t->tabRect(i).translated(places.origin(t)))}});
    o["tabs"] = tabs;
    o["current"] = t->currentIndex();
  }
  if (auto* mb = qobject_cast<const QMenuBar*>(w))
    o["actions"] = actions_json(
        w, mb->actions(), [mb](QAction* a) { return mb->actionGeometry(a); }, places);
  if (auto* mn = qobject_cast<const QMenu*>(w))
    o["actions"] = actions_json(
        w, mn->actions(), [mn](QAction* a) { return mn->actionGeometry(a); }, places);
  if (auto* c = qobject_cast<const QComboBox*>(w)) {
    QJsonArray items;
    for (int i = 0; i < c->count(); ++i) items.append(c->itemText(i));
    o["items"] = items;
  }
  return o;
}

void add_children(const QWidget* w, QJsonArray& out, Places& places) {
  for (const QObject* child : w->children()) {
    auto* cw = qobject_cast<const QWidget*>(child);
    // A dialog can be a child of another window; it is skipped because topLevelWidgets() lists it
    // on its own and it would appear twice. Nothing under a hidden widget can be visible, so the
    // walk does not go down there.
    if (!cw || cw->isWindow() || !cw->isVisible()) continue;
    out.append(widget_json(cw, places));
    add_children(cw, out, places);
  }
}

QJsonObject tree() {
  QJsonArray windows;
  Places places;
  for (const QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible()) continue;
    QJsonObject o = widget_json(w, places);
    o["active"] = w->isActiveWindow();
    o["modal"] = w->windowModality() != Qt::NonModal;
    QJsonArray widgets;
    add_children(w, widgets, places);
    o["widgets"] = widgets;
    windows.append(o);
  }
  const QWidget* focus = QApplication::focusWidget();
  const QWidget* modal = QApplication::activeModalWidget();
  const QWidget* active = QApplication::activeWindow();
  const QWidget* popup = QApplication::activePopupWidget();
  return {{"windows", windows},
          {"focus", focus ? id_of(focus) : QString()},
          {"modal", modal ? id_of(modal) : QString()},
          {"active", active ? id_of(active) : QString()},
          {"popup", popup ? id_of(popup) : QString()}};
}

}  // namespace

QByteArray WidgetProbe::answer(const QByteArray& request) {
  // readLine() keeps the line end; trimming it makes "tree\n" equal to "tree".
  const QByteArray r = request.trimmed();
  QJsonObject out;
  if (r == "tree") {
    out = tree();
  } else if (r.startsWith("shot ")) {
    QScreen* screen = QGuiApplication::primaryScreen();
    // The path starts after the five characters of "shot ". Window 0 stands for the whole screen,
    // and without a screen the answer is false.
    const bool saved = screen && screen->grabWindow(0).save(QString::fromUtf8(r.mid(5)), "PNG");
    out = {{"saved", saved}};
  } else {
    out = {{"error", QString::fromUtf8("unknown request: " + r)}};
  }
  // Compact JSON has no line breaks, and those inside texts are escaped, so the one added here
  // marks the end of the answer.
  return QJsonDocument(out).toJson(QJsonDocument::Compact) + "\n";
}

WidgetProbe::WidgetProbe(const QString& socket_path, QObject* parent)
    : QObject(parent), server_(std::make_unique<QLocalServer>()) {
  // A socket file left by a process that ended abruptly would make listen() fail.
  QLocalServer::removeServer(socket_path);
  server_->listen(socket_path);
  QObject::connect(server_.get(), &QLocalServer::newConnection, this, [this] {
    // One signal may stand for several waiting connections, so all of them are taken.
    while (QLocalSocket* s = server_->nextPendingConnection()) {
      // The sockets are children of the server and would otherwise pile up until it goes.
      // deleteLater() is used because the socket is still emitting its signal.
      QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
      // One readyRead may bring several lines or only part of one; an unfinished line stays
      // buffered until the rest arrives.
      QObject::connect(s, &QLocalSocket::readyRead, s, [s] {
        while (s->canReadLine()) s->write(answer(s->readLine()));
        s->flush();
      });
    }
  });
}

// Defined here because the unique_ptr needs the complete QLocalServer to delete it, and the header
// only declares that class.
WidgetProbe::~WidgetProbe() = default;

std::unique_ptr<WidgetProbe> probe_from_environment() {
  const char* path = std::getenv("TARVEL_WIDGET_PROBE");
  // A variable that is set but empty counts as unset.
  if (!path || !*path) return nullptr;
  return std::make_unique<WidgetProbe>(QString::fromLocal8Bit(path));
}

}  // namespace ui
