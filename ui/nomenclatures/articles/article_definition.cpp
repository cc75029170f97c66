/*
 * Joins the article service, its windows, the document list and the deletion around one shared
 * article record. qmatnou fills record_ from the current row or the line, then runs the service on
 * it; the callbacks given to the windows read the same record_ when they are called, so they see
 * the article in hand.
 */
#include "ui/nomenclatures/articles/article_definition.h"

#include "data/sql/views/firm_views.h"
#include "nomenclatures/articles/area_scopes.h"
#include "nomenclatures/articles/article_deletion.h"
#include "runtime/remote/remote_cursor.h"
#include "runtime/value/ascii.h"

namespace ui {

ArticleDefinition::ArticleDefinition(ArticleDefinitionEnv env)
    : env_(std::move(env)), sql_{env_.session, env_.messages, env_.sqs} {
  ArticleDocumentsEnv d{env_.form, env_.session, env_.hosts};
  // Without a server connection the list gets no command environment, and show_document then
  // returns at once. The pointer is to a member declared before documents_, so it outlives the
  // windows that use it.
  d.sql = env_.sqs ? &sql_ : nullptr;
  d.names = [this] { return std::pair{record_.text("dema"), record_.text("cath")}; };
  d.artnr = [this] { return record_.number("artnr").to_int64(); };
  documents_ = std::make_unique<ArticleDocumentsWindows>(std::move(d));
  ArticleWindowsEnv w{env_.session, env_.messages,           env_.form,
                      env_.ulevel,  env_.server.has_value(), env_.rates};
  w.parent = env_.parent;
  w.nm_ster = [this](long long artnr, bool justbrow, std::string_view hali) {
    return nm_ster(artnr, justbrow, hali);
  };
  windows_ = std::make_unique<ArticleWindows>(std::move(w));
}

ArticleDefinition::~ArticleDefinition() = default;

void ArticleDefinition::load_record(const trans::Line& line, bool updatemode) {
  rt::WorkArea* fmdc = env_.session.area(env_.settings.fmdc);
  if (!fmdc) return;
  record_ = nom::ArticleRecord::blank(fmdc->afields());
  // In update mode the artnr comparison is skipped; at end of file there is no row to copy, so
  // even update mode falls to the blank record below.
  if (!fmdc->eof() && (updatemode || fmdc->value("artnr")->number() == line.artnr)) {
    for (const rt::FieldInfo& f : fmdc->afields()) {
      const std::string name = rt::ascii_lower(f.name);
      if (auto v = fmdc->value(name)) record_.set(name, *v);
    }
    return;
  }
  // Padded to the field's width, as the box sizes its input by the value it shows: a shorter
  // value would cut the names typed for the next articles of the same opening.
  std::string dema = line.dema;
  const size_t width = record_.get("dema").text().size();
  // With a field 10 wide, "diblu" gets five blanks; a name already as long as the field is left as
  // it is.
  if (dema.size() < width) dema.resize(width, ' ');
  record_.set("dema", rt::Value::character(std::move(dema)));
}

bool ArticleDefinition::qmatnou(trans::State& state, int a, bool updatemode, std::string_view hali,
                                std::function<void(bool)> reload_line) {
  // Update mode counts only for the article form: with a = 0 the current row is used only when it
  // is the line's article.
  load_record(state.line, a == 1 && updatemode);
  nom::ArticleEnv e{env_.session, env_.messages, *windows_, env_.status,
                    env_.server ? &*env_.server : nullptr};
  e.settings = env_.settings;
  e.hooks.reload_line = std::move(reload_line);
  // On the server the article cursors are the server's rows read when they opened: after a
  // save they are read again, so that they hold the new article.
  if (env_.server) {
    e.hooks.requery = [this] {
      for (const std::string& alias : {env_.settings.fmdc, env_.settings.fma}) {
        rt::WorkArea* area = env_.session.area(alias);
        // An alias that is not open, or whose area is no remote cursor, is passed over.
        if (rt::remote::RemoteCursor* cursor = area ? sql::remote_cursor(*area) : nullptr)
          (void)cursor->requery();
      }
    };
  }
  nom::ArticleService service(e, record_, state.line, state.doc.fetr);
  return service.qmatnou(a, updatemode, hali);
}

// Tries the cheapest way first: the current row, then a seek by artnr, then a scan from the top.
bool ArticleDefinition::stand_on(const rt::Decimal& artnr) {
  rt::WorkArea* fmdc = env_.session.area(env_.settings.fmdc);
  if (!fmdc) return false;
  auto on = [&] {
    if (fmdc->eof()) return false;
    auto v = fmdc->value("artnr");
    return v && v->is_number() && v->number() == artnr;
  };
  if (on()) return true;
  // 0 marks a start at end of file, where there is no row to go back to.
  const int32_t was = fmdc->eof() ? 0 : fmdc->recno();
  {
    // The block ends the life of order before the scan and the return to the old row.
    nom::KeepOrder order(*fmdc, "artnr");
    if (order.ok()) {
      auto hit = fmdc->seek(rt::Value::numeric(artnr));
      // The row found is checked again with on(), so a hit counts only if its number is equal.
      if (hit && *hit && on()) return true;
    }
  }
  // Reached when the order could not be set or the seek gave no match; a failing move ends the
  // loop as end of file does.
  for (rt::Status st = fmdc->go_top(); st.is_ok() && !fmdc->eof(); st = fmdc->skip())
    if (on()) return true;
  if (was > 0) (void)fmdc->go(was);
  return false;
}

bool ArticleDefinition::nm_ster(long long artnr, bool justbrow, std::string_view hali) {
  nom::ArticleDeletionEnv d{sql_, env_.messages, *documents_, env_.server.has_value(),
                            env_.datacreat};
  return nom::nm_ster(d, "tran", artnr, justbrow, hali, record_.text("dema"), record_.text("cath"));
}

}  // namespace ui
