// The list of an article's documents (`DOCUMENTE`) as nom::nm_ster shows it, and the windows
// that serve nm_ster's view.
//
// ui::ArticleDocumenteWindow, over `sqlresult`: titled "[" + the name in capitals + " " + the
// characteristics + "] - documente", its export name that title made a file name. The text of
// a row, first rule that holds: quantity 0 grey (166,166,166); below 0 (222,66,11); a form in
// small letters (122,122,122); kinds to, ti (88,22,22); ts (22,22,99); co (22,66,22);
// cc (22,122,122); cf (22,77,77). `datamodif` shows in (222,122,0) where it differs from
// `datacreat`. The columns data, fetr, fldo, nrdo, cant, ext are bold on receipts; rows of kinds
// other than re and va are in italics. The grid's tip is "click dreapta: vizualizare document";
// a right click on a row opens that document (the partner list's behaviour).
//
// ui::ArticleDocumentsWindows (nom::ArticleDocumentsView): the list window is made once, as
// member `br1`, and later calls show the same window again over the new result. A right click
// hides the article form, shows the document with the article's lines in bold in a window of the
// list's form set (shdoc), and shows the form again.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "nomenclatures/articles/article_deletion.h"
#include "ui/nomenclatures/partners/partner_documents_window.h"

namespace grid {
class DocWindows;
}

namespace ui {

// "[DEMA cath] - documente".
std::string article_documents_title(std::string_view dema, std::string_view cath);

class ArticleDocumenteWindow : public DocumenteWindow {
 public:
  ArticleDocumenteWindow(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                         std::string title, QWidget* parent = nullptr);
  QColor cell_forecolor(int row, int column) const override;
  const std::string& export_name() const { return export_name_; }

 protected:
  void readwh() override;

 private:
  std::string export_name_;
};

struct ArticleDocumentsEnv {
  FormEnv form;
  rt::Session& session;
  const grid::HostRegistry& hosts;
  sql::SqcmdEnv* sql = nullptr;  // for the lines of a document shown; none: no document
  // The article's name and characteristics, and its number (the lines shown in bold).
  std::function<std::pair<std::string, std::string>()> names = {};
  std::function<long long()> artnr = {};
  QWidget* parent = nullptr;
};

class ArticleDocumentsWindows : public nom::ArticleDocumentsView {
 public:
  explicit ArticleDocumentsWindows(ArticleDocumentsEnv env);
  ~ArticleDocumentsWindows() override;
  void show(std::string_view alias, std::string_view title) override;

  ArticleDocumenteWindow* br1() const { return br1_.get(); }
  // Shows one listed document (what a right click on the list does).
  void show_document(const nom::ListedDocument& doc);
  // Runs once the list shows (tests script it there); without it the list waits for its close.
  std::function<void(ArticleDocumenteWindow&)> on_shown;

 private:
  ArticleDocumentsEnv env_;
  std::unique_ptr<ArticleDocumenteWindow> br1_;
  std::unique_ptr<grid::DocWindows> docs_;
  nom::ListedDocument pending_;
};

}  // namespace ui
