// ui::Pgf: the base page frame, a row of pages (ui::Page) of which one is shown. Pages are
// named Page1, Page2 ... in order; activating a page runs its on_activate (the page's set-up
// on every visit), as the pages of the document windows need.
#pragma once

#include <QTabWidget>
#include <functional>
#include <string>

namespace ui {

class Page : public QWidget {
 public:
  explicit Page(QWidget* parent = nullptr) : QWidget(parent) {}
  std::function<void()> on_activate;
};

class Pgf : public QTabWidget {
 public:
  explicit Pgf(QWidget* parent = nullptr);
  // Adds a page with the caption ("\<Antet": Alt+A); the page frame owns it.
  Page* add_page(const std::string& caption);
  Page* page(int n) const;  // 1-based; nullptr when there is no such page
  int pagecount() const { return count(); }
  int activepage() const { return currentIndex() + 1; }
  void set_activepage(int n) { setCurrentIndex(n - 1); }
  // Pages switched by the program, not by the user: no tabs, and Tab passes the frame by to
  // the boxes of its page.
  void hide_tabs();
};

}  // namespace ui
