// ui::ArticleDefinition: the quick article definition as a document window reaches it: the
// service's windows (ArticleWindows), the article's document list and the deletion (nm_ster on
// the server), over the caller's article variables.
//
// The article variables are the current row of `fmdc` when it is the line's article, else a
// blank article with the line's name and characteristics; after the call they hold what the
// form saved. qmatnou(0) is the stock row of an issue without one (the engine asks it while
// it saves the line), qmatnou(1) the article form; `reload_line` runs after the article form
// outside update mode, with whether an article was saved. In update mode the variables are the
// current row of `fmdc`, whichever article the line holds. On the server the article cursors
// (fmdc, fma) are read again after a save.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/sql/commands/sqcmd.h"
#include "nomenclatures/articles/article_service.h"
#include "transactions/document/document_state.h"
#include "ui/grid/grid_widget/host_registry.h"
#include "ui/nomenclatures/articles/article_documents_window.h"
#include "ui/nomenclatures/articles/article_forms.h"

namespace ui {

struct ArticleDefinitionEnv {
  rt::Session& session;
  lib::Messages& messages;
  const grid::HostRegistry& hosts;
  FormEnv form = {};
  int ulevel = 0;
  nom::VatRates3 rates = {};
  nom::ArticleSettings settings = {};
  data::NetworkStatus* status = nullptr;
  // The server (none: local tables).
  std::optional<nom::ArticleServer> server = {};
  sql::SQS* sqs = nullptr;
  bool datacreat = false;
  QWidget* parent = nullptr;
};

class ArticleDefinition {
 public:
  explicit ArticleDefinition(ArticleDefinitionEnv env);
  ~ArticleDefinition();

  bool qmatnou(trans::State& state, int a, bool updatemode = false, std::string_view hali = {},
               std::function<void(bool saved)> reload_line = {});
  // Makes the article `artnr` the current row of `fmdc`, as a change in update mode wants it;
  // false (and the pointer where it was) when `fmdc` has no such article.
  bool stand_on(const rt::Decimal& artnr);

  ArticleWindows& windows() { return *windows_; }
  nom::ArticleRecord& record() { return record_; }

 private:
  bool nm_ster(long long artnr, bool justbrow, std::string_view hali);
  void load_record(const trans::Line& line, bool updatemode);

  ArticleDefinitionEnv env_;
  nom::ArticleRecord record_;
  sql::SqcmdEnv sql_;
  std::unique_ptr<ArticleDocumentsWindows> documents_;
  std::unique_ptr<ArticleWindows> windows_;
};

}  // namespace ui
