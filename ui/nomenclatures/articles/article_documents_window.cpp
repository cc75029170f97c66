/*
 * Shows an article's documents in a modal list and opens the one that is right-clicked. show
 * builds the list and gives it a callback, which hides the form under it, calls show_document and
 * brings the form back. show_document keeps the chosen document in pending_, from which the view
 * callbacks fetch its lines whenever the document windows ask for them.
 */
#include "ui/nomenclatures/articles/article_documents_window.h"

#include <fmt/format.h>

#include <QApplication>
#include <QPointer>

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"
#include "shell/helpers/utilities.h"
#include "ui/base/display/qt_text.h"
#include "ui/grid/grid_widget/grid_model.h"
#include "ui/grid/windows/doc_window.h"

namespace ui {

namespace {

// The columns in bold on receipts.
constexpr std::string_view kBoldList[] = {"data", "fetr", "fldo", "nrdo", "cant", "ext"};

// Blank text counts as 0, and so does text that does not start with a number, as atof gives 0 for
// it.
double number_of(const std::string& text) {
  const std::string t = lib::trimmed(text);
  return t.empty() ? 0.0 : std::atof(t.c_str());
}

}  // namespace

// Only the name is put in capitals: "diblu " and "8mm " give "[DIBLU 8mm] - documente". With empty
// characteristics the blank stays, as in "[DIBLU ] - documente".
std::string article_documents_title(std::string_view dema, std::string_view cath) {
  return "[" + rt::ascii_upper(lib::trimmed(dema)) + " " + lib::trimmed(cath) + "] - documente";
}

ArticleDocumenteWindow::ArticleDocumenteWindow(FormEnv env, rt::Session& session,
                                               const grid::HostRegistry& hosts, std::string title,
                                               QWidget* parent)
    : DocumenteWindow(std::move(env), session, hosts, title, parent),
      export_name_(shell::tofilename(title)) {}

void ArticleDocumenteWindow::readwh() {
  // The base call goes first, as the styles below are set on the model, which may still be missing
  // after it.
  DocumenteWindow::readwh();
  grid::GridModel* m = model();
  if (!m) return;
  for (size_t c = 0; c < declared().size(); ++c) {
    const int i = static_cast<int>(c);
    const std::string& field = declared()[c].field;
    for (std::string_view b : kBoldList)
      if (rt::ascii_iequal(field, b)) m->set_fontbold(i, "fetr='re'");
    // Set on every column, while bold is set only on the listed ones; both conditions look at the
    // row's fetr.
    m->set_fontitalic(i, "!inlist(fetr,'re','va')");
  }
}

QColor ArticleDocumenteWindow::cell_forecolor(int row, int column) const {
  const auto& cols = declared();
  if (column >= 0 && static_cast<size_t>(column) < cols.size() &&
      rt::ascii_iequal(cols[static_cast<size_t>(column)].field, "datamodif")) {
    // A difference wins over the row rules below; equal values fall through to them, so that cell
    // then has the colour of its row.
    const std::string modif = lib::trimmed(row_text(row, "datamodif"));
    if (modif != lib::trimmed(row_text(row, "datacreat"))) return QColor(222, 122, 0);
  }
  // The order of the tests is the precedence: a "to" row with quantity -3 gets the colour for
  // negatives, not that of its kind.
  const double cant = number_of(row_text(row, "cant"));
  if (cant == 0) return QColor(166, 166, 166);
  if (cant < 0) return QColor(222, 66, 11);
  const std::string fldo = row_text(row, "fldo");
  // One small letter is enough: "Ni" differs from "NI".
  if (fldo != rt::ascii_upper(fldo)) return QColor(122, 122, 122);
  const std::string fetr = rt::ascii_lower(lib::trimmed(row_text(row, "fetr")));
  // Only the first two letters count, so a longer fetr that starts with "to" is coloured as "to".
  const std::string kind = fetr.substr(0, 2);
  if (kind == "to" || kind == "ti") return QColor(88, 22, 22);
  if (kind == "ts") return QColor(22, 22, 99);
  if (kind == "co") return QColor(22, 66, 22);
  if (kind == "cc") return QColor(22, 122, 122);
  if (kind == "cf") return QColor(22, 77, 77);
  return {};
}

ArticleDocumentsWindows::ArticleDocumentsWindows(ArticleDocumentsEnv env) : env_(std::move(env)) {}
ArticleDocumentsWindows::~ArticleDocumentsWindows() = default;

void ArticleDocumentsWindows::show(std::string_view alias, std::string_view who) {
  (void)alias;  // the list is always over sqlresult
  std::string title = std::string(who) + " - documente";
  if (env_.names) {
    auto [dema, cath] = env_.names();
    title = article_documents_title(dema, cath);
  }
  // Taken before the list shows, as the list would then be the active modal widget itself. The
  // QPointer turns null if the form is destroyed meanwhile, and each use tests it.
  QPointer<QWidget> form = QApplication::activeModalWidget();
  // The list is read again from the new result each time it shows.
  docs_.reset();
  br1_ = std::make_unique<ArticleDocumenteWindow>(env_.form, env_.session, env_.hosts, title,
                                                  env_.parent ? env_.parent : form.data());
  if (!br1_->init()) return;
  br1_->show_document = [this, form](const nom::ListedDocument& d) {
    if (form) form->hide();
    show_document(d);
    if (form) {
      // The form comes back without activation, so it does not take the focus from the list that
      // show_document has just activated.
      form->setAttribute(Qt::WA_ShowWithoutActivating, true);
      form->show();
      form->setAttribute(Qt::WA_ShowWithoutActivating, false);
    }
  };
  if (on_shown) {
    ArticleDocumenteWindow* w = br1_.get();
    auto hook = on_shown;
    // Queued, so that it runs once show_modal is handling events; with w as context the call is
    // dropped if the window is gone by then.
    QMetaObject::invokeMethod(
        w, [w, hook] { hook(*w); }, Qt::QueuedConnection);
  }
  (void)br1_->show_modal();
}

void ArticleDocumentsWindows::show_document(const nom::ListedDocument& doc) {
  if (!env_.sql) return;
  QWidget* list = br1_.get();
  if (!docs_) {
    grid::DocViews views;
    // Reads pending_ at each call, not when it is created, so the one docs_ serves each later
    // document of this list. For "re" and "ti" the partner is a supplier, for other kinds a
    // client.
    auto lines = [this](std::string_view alias) -> rt::Status {
      const auto view = grid::doc_kind_view(pending_.fetr);
      const nom::PartnerKind kind = pending_.fetr == "re" || pending_.fetr == "ti"
                                        ? nom::PartnerKind::Supplier
                                        : nom::PartnerKind::Client;
      return nom::document_lines(*env_.sql, kind, pending_, view ? view->efld : "denu", alias);
    };
    views.open = [lines](std::string_view, std::string_view alias) { return lines(alias); };
    views.requery = lines;
    docs_ = std::make_unique<grid::DocWindows>(env_.form, env_.session, env_.hosts,
                                               std::move(views), list);
  }
  // Must come before shdoc, whose views read their lines through pending_.
  pending_ = doc;
  const long long artnr = env_.artnr ? env_.artnr() : 0;
  // The filter marks the lines of this article, such as artnr=100; without a number callback it is
  // artnr=0.
  auto shown = docs_->shdoc({doc.fetr, doc.fldo, doc.nrdo}, fmt::format(".dfb='artnr={}'", artnr));
  if (!shown && env_.form.messages) env_.form.messages->warn(shown.error().message);
  if (list) list->activateWindow();
}

}  // namespace ui
