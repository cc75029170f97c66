/*
 * Opens a window on the lines of one document and controls its life. make() picks the view by the
 * document's kind, opens or requeries it under the window's alias, and only then builds and
 * initialises the window on that alias. The defaults() and readwh() overrides add the left-out
 * columns, the title and the position to the browse window's own set-up. Closing passes through
 * done(), whose on_release callback schedules the deletion, and the destructor then closes the
 * alias. DocWindows keeps at most one window per document key, while the free shdoc() keeps no
 * list.
 */
#include "ui/grid/windows/doc_window.h"

#include <QTimer>

#include "ui/base/display/qt_text.h"
#include "ui/base/display/value_text.h"

namespace grid {

std::string doc_view_name(const DocViews& views, std::string_view vname) {
  if (!views.private_session || views.dbc.empty()) return std::string(vname);
  return views.dbc + "!" + std::string(vname);
}

Wbr1doc::Wbr1doc(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts, DocRef doc,
                 DocKindView kind, std::string alias, std::string name, int fnr, QWidget* parent)
    : Wbr1(env, session, hosts, std::move(alias), std::move(name), parent),
      doc_(std::move(doc)),
      kind_(std::move(kind)),
      fnr_(fnr) {
  releaseonclose = true;
  set_kind(Kind::TopLevel);  // a desktop window beside the others, never a modal one
  // defaults() copies this list into the browse parameters, so it must be filled before that runs.
  loop_list = doc_loop_list(kind_.efld);
  // A window in a form set keeps this caption, since readwh() sets the window title only for a
  // window on its own.
  if (isinfrms()) setWindowTitle(ui::to_q("#" + std::to_string(fnr_)));
}

Wbr1doc::~Wbr1doc() {
  // This also runs when init() fails in make(), so a refused window closes the alias that was
  // opened for it. A destructor cannot report a failed close, so the status is dropped.
  if (session().used(alias())) (void)session().close(alias());
}

rt::Result<std::unique_ptr<Wbr1doc>> Wbr1doc::make(ui::FormEnv env, rt::Session& session,
                                                   const HostRegistry& hosts, DocViews& views,
                                                   const DocRef& doc, std::string_view options,
                                                   int fnr, std::string name, QWidget* parent) {
  const auto kind = doc_kind_view(doc.fetr);
  if (!kind)
    return rt::Error(rt::err::kAliasNotFound,
                     "Tipul de document nu are fereastra de linii: " + doc.fetr);
  // In a form set the member name doubles as the alias ("shdoc1"); otherwise the alias comes from
  // the document ("vaFA12").
  const std::string alias = fnr > 0 && !name.empty() ? name : doc_alias(doc);
  rt::Status opened;
  // Calling an empty std::function would throw, so a callback that was not supplied is turned into
  // an error on either path.
  if (session.used(alias)) {
    opened = views.requery
                 ? views.requery(alias)
                 : rt::Status(rt::Error(rt::err::kAliasNotFound, "Nu se poate reciti " + alias));
  } else {
    const std::string view = doc_view_name(views, kind->vname);
    opened = views.open
                 ? views.open(view, alias)
                 : rt::Status(rt::Error(rt::err::kAliasNotFound, "Nu se poate deschide " + view));
  }
  if (!opened) return opened.error();
  auto w = std::make_unique<Wbr1doc>(env, session, hosts, doc, *kind, alias, std::move(name), fnr,
                                     parent);
  if (!w->init(options)) return w->init_status().error();
  return w;
}

void Wbr1doc::defaults() {
  p.hlght_list = ",cant,";
  // Left out of the declared columns as well, so that the colour lists count the same
  // columns as the grid.
  p.leave_out = loop_list;
}

void Wbr1doc::readwh() {
  std::string date, value;
  if (rt::WorkArea* area = session().area(alias())) {
    // The record number is saved and restored around the read, so building the title does not move
    // the area's position. With no lines the date and value stay empty, and form FA number 12
    // gives "[FA12]/ ".
    const int32_t at = area->recno();
    if (area->go_top() && !area->eof()) {
      auto t = area->value("tipd");
      if (t && t->is_text()) tipd = t->text();
      if (auto d = area->value("data")) date = ui::display_text(*d, session().settings());
      if (auto v = area->value(kind_.efld)) value = ui::display_text(*v, session().settings());
    }
    (void)area->go(at);
  }
  p.title = doc_title(doc_, tipd, date, value);
  if (!isinfrms()) setWindowTitle(ui::to_q(p.title));
  Wbr1::readwh();
  // The move follows the base call so that it overrides any position set there. A window on its
  // own counts as place 1 and lands at 0, 0.
  move(doc_cascade(fnr_ > 0 ? fnr_ : 1), doc_cascade(fnr_ > 0 ? fnr_ : 1));
}

void Wbr1doc::done(int r) {
  Wbr1::done(r);
  if (released_once_) return;
  // Set before the callback, so that a nested or repeated done() cannot run on_release a second
  // time.
  released_once_ = true;
  if (on_release) on_release();
}

DocWindows::DocWindows(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts,
                       DocViews views, QWidget* parent)
    : env_(std::move(env)),
      session_(session),
      hosts_(hosts),
      views_(std::move(views)),
      parent_(parent) {}

DocWindows::~DocWindows() {
  // An entry is null when Qt has already destroyed the window, for instance through its parent;
  // deleting null does nothing.
  for (auto& [key, w] : windows_) delete w.data();
}

Wbr1doc* DocWindows::find(const DocRef& doc) const {
  auto it = windows_.find(doc_key(doc));
  return it == windows_.end() ? nullptr : it->second.data();
}

rt::Result<Wbr1doc*> DocWindows::shdoc(const DocRef& doc, std::string_view options) {
  // A document already shown is only brought forward: its view is not read again and the options
  // passed here are not used.
  if (Wbr1doc* shown = find(doc)) {
    shown->show();
    shown->raise();
    shown->activateWindow();
    return shown;
  }
  // count + 1 can be in use after a close: with shdoc1 gone and shdoc2 still open, n starts at 2
  // and moves on to 3.
  int n = count() + 1;
  auto taken = [this](int k) {
    for (const auto& [key, w] : windows_)
      if (w && w->name() == "shdoc" + std::to_string(k)) return true;
    return false;
  };
  while (taken(n)) ++n;
  auto made = Wbr1doc::make(env_, session_, hosts_, views_, doc, options, n,
                            "shdoc" + std::to_string(n), parent_.data());
  if (!made) return made.error();
  // From here the window is no longer held by a unique_ptr; on_release, ~DocWindows or a Qt parent
  // deletes it.
  Wbr1doc* w = made->release();
  const std::string key = doc_key(doc);
  windows_[key] = w;
  w->on_release = [this, key, w] {
    auto it = windows_.find(key);
    // The entry is erased only while it still points to this window, so a newer one under the same
    // key stays. Deletion is deferred because done() and this callback, which is a member of w,
    // are still running.
    if (it != windows_.end() && it->second == w) windows_.erase(it);
    w->deleteLater();
  };
  br_fgw_modeless(*w, {});
  w->raise();
  w->activateWindow();
  return w;
}

rt::Result<Wbr1doc*> shdoc(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts,
                           DocViews& views, const DocRef& doc, std::string_view options,
                           QWidget* parent) {
  // Place 0 and an empty name make the window stand on its own under the document's alias.
  auto made = Wbr1doc::make(std::move(env), session, hosts, views, doc, options, 0, {}, parent);
  if (!made) return made.error();
  Wbr1doc* w = made->release();
  w->on_release = [w] { w->deleteLater(); };
  br_fgw_modeless(*w, {});
  w->activateWindow();
  return w;
}

}  // namespace grid
