// grid::Wbr1doc (`WBR1DOC`): a read-only window on one document's lines, a browse window
// (Wbr1) over the kind's view of lines with their header (doc_window_rules.h), and
// grid::DocWindows (`shdocs`), the documents a form set shows, with `shdoc`.
//
// - The view is opened under the window's alias through DocViews: requeried when the alias
//   is open already, otherwise opened; in a private data session the view's name is
//   qualified by the firm's database container ("<container>!<view>").
// - The grid leaves out the header's columns (`loop_list`) and highlights `cant`; the title
//   box (and the title bar of a window on its own) reads "[" + form + tipd + number + "]/" +
//   date + " " + the title column, from the first line shown.
// - Inside a form set a window starts hidden, takes its place `fnr` (1 for the first shown),
//   the caption "#" + place, and stands (fnr - 1) x 22 pixels from the top and the left.
// - Closing releases the window: its alias is closed and the document leaves the form set's
//   list (the next shdoc of it opens a new window).
// An unknown kind or a view that cannot be opened is an error naming the kind or the view;
// no window is made then.
#pragma once

#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ui/grid/windows/browse_window.h"
#include "ui/grid/windows/doc_window_rules.h"

namespace grid {

// How the window reaches the per-kind views.
struct DocViews {
  // Opens `view` under `alias` (selected).
  std::function<rt::Status(std::string_view view, std::string_view alias)> open;
  // Requeries the view open as `alias`.
  std::function<rt::Status(std::string_view alias)> requery;
  // The firm's database container (sqs.dbc) that qualifies the view in a private data session.
  std::string dbc;
  bool private_session = false;
};

// The view's name as the window opens it: qualified by the container in a private session.
std::string doc_view_name(const DocViews& views, std::string_view vname);

class Wbr1doc : public Wbr1 {
 public:
  // Use make(): the view must be open before the browse window binds to it.
  Wbr1doc(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts, DocRef doc,
          DocKindView kind, std::string alias, std::string name, int fnr, QWidget* parent);
  ~Wbr1doc() override;

  // creation: the window on `doc` (fnr 0: on its own), its view opened, the browse window
  // built with `options`.
  static rt::Result<std::unique_ptr<Wbr1doc>> make(ui::FormEnv env, rt::Session& session,
                                                   const HostRegistry& hosts, DocViews& views,
                                                   const DocRef& doc, std::string_view options,
                                                   int fnr = 0, std::string name = {},
                                                   QWidget* parent = nullptr);

  const DocRef& doc() const { return doc_; }
  const DocKindView& kind() const { return kind_; }
  std::string tipd;  // read from the first line shown
  bool isinfrms() const { return fnr_ > 0; }
  int fnr() const { return fnr_; }
  static constexpr int hoffs = 22;
  static constexpr int voffs = 22;
  // What closing the window does besides its own clean-up (the form set's list drops it).
  std::function<void()> on_release;
  // Every close ends here (the release of the grid form): on_release runs once.
  void done(int r) override;

 protected:
  void defaults() override;
  void readwh() override;

 private:
  DocRef doc_;
  DocKindView kind_;
  int fnr_ = 0;
  bool released_once_ = false;
};

// shdocs: the documents a form set shows, keyed by document; the list owns its windows.
class DocWindows {
 public:
  DocWindows(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts, DocViews views,
             QWidget* parent = nullptr);
  ~DocWindows();

  // shdoc within the form set: the document's window activated again when it is shown, else
  // a new one, member "shdoc<n>" (n = count + 1, or the next number no shown window has),
  // shown and activated.
  rt::Result<Wbr1doc*> shdoc(const DocRef& doc, std::string_view options = {});
  int count() const { return static_cast<int>(windows_.size()); }
  Wbr1doc* find(const DocRef& doc) const;

 private:
  ui::FormEnv env_;
  rt::Session& session_;
  const HostRegistry& hosts_;
  DocViews views_;
  QPointer<QWidget> parent_;
  std::map<std::string, QPointer<Wbr1doc>> windows_;
};

// shdoc without a form set: a window on its own, shown; it is deleted when it closes.
rt::Result<Wbr1doc*> shdoc(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts,
                           DocViews& views, const DocRef& doc, std::string_view options = {},
                           QWidget* parent = nullptr);

}  // namespace grid
