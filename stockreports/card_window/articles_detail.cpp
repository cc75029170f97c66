/*
 * Fills a cursor with the articles' stock rows by walking local tables. run publishes the
 * selection as named values, lets filter_ narrow fmdc to it and calls walk, which seeks each
 * article's rows in stoc and, per stock row, the matching rows of kstoc and lpk. These steps move
 * the session's shared work areas, so guards put rows and the selected area back, and once fmdc is
 * found run undoes the filter whether or not the walk succeeded. The filter's index file belongs
 * to the object, and the destructor deletes it.
 */
#include "stockreports/card_window/articles_detail.h"

#include <fmt/format.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <vector>

#include "lists/dialogs/caller_scope.h"
#include "runtime/expr/expression.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"

namespace stock {

namespace {

// Where a column of the detail comes from.
enum class From { kArticle, kStock, kInitial, kPlace };

// name is the cursor's column and can differ from the source field: stoci is read from the field
// stoc of kstoc.
struct DetailColumn {
  std::string name;
  From from;
  std::string field;  // in its table
};

// The order is that of the local level 0 columns in articles_sql, so a column added or moved there
// needs the same change here. rep, the last one, is added by walk.
std::vector<DetailColumn> detail_columns(bool ia) {
  std::vector<DetailColumn> c = {{"codart", From::kArticle, "codart"},
                                 {"dema", From::kArticle, "dema"},
                                 {"cath", From::kArticle, "cath"},
                                 {"prun", From::kStock, "prun"}};
  if (ia) c.push_back({"prvp", From::kStock, "prvp"});
  for (DetailColumn d : std::vector<DetailColumn>{{"stoc", From::kStock, "stoc"},
                                                  {"dtre", From::kStock, "dtre"},
                                                  {"stoci", From::kInitial, "stoc"},
                                                  {"unma", From::kArticle, "unma"},
                                                  {"lopa", From::kPlace, "lopa"},
                                                  {"grup", From::kArticle, "grup"},
                                                  {"codbar", From::kArticle, "codbar"},
                                                  {"lot", From::kStock, "lot"}})
    c.push_back(std::move(d));
  for (const char* f :
       {"gr1", "masa", "volum", "prva", "vvta", "prv1", "v1vta", "cutie", "bax", "palet", "artnr"})
    c.push_back({f, From::kArticle, f});
  c.push_back({"tl", From::kStock, "tl"});
  c.push_back({"lp", From::kStock, "lp"});
  return c;
}

// Field names are compared without regard to case; no match gives an empty result, which the
// callers handle themselves.
std::optional<rt::FieldInfo> info(const rt::WorkArea& a, std::string_view name) {
  for (rt::FieldInfo& f : a.afields())
    if (rt::ascii_iequal(f.name, name)) return std::move(f);
  return std::nullopt;
}

// A key expression over the fields of `area`, bound once for every row of a walk.
rt::Result<rt::BoundExpression> key_of(rt::Session& s, rt::WorkArea& area,
                                       const std::string& text) {
  auto e = rt::Expression::compile(text, s.settings());
  if (!e) return e.error();
  // The area is selected before binding so that the bare field names in the text refer to it. The
  // selection stays changed on return; the guard in walk puts it back.
  if (rt::Status st = s.select(area.alias()); !st) return st.error();
  return e->bind(s);
}

// A seek without the nearest row; whether it found one.
bool found(rt::Session& s, rt::WorkArea& area, const rt::Value& key) {
  rt::Settings& st = s.settings();
  const bool near = st.near;
  // With near on, a missed seek would stop on a following row instead of at the end. The session's
  // own setting is put back before the result is looked at, so a failed seek restores it too.
  st.near = false;
  auto r = area.seek(key);
  st.near = near;
  // A seek that fails with an error counts as not found and is not reported.
  return r && *r && !area.eof();
}

// Puts an area back on the row it stood on.
class KeepRow {
 public:
  // Accepts a null area, for which nothing is done. An area at its end has no row to return to, so
  // that state is remembered apart and restored with go_eof.
  explicit KeepRow(rt::WorkArea* a)
      : a_(a), at_(a && !a->eof() ? a->recno() : 0), eof_(a && a->eof()) {}
  ~KeepRow() {
    if (!a_) return;
    if (eof_ || at_ == 0)
      (void)a_->go_eof();
    else
      (void)a_->go(at_);
  }
  KeepRow(const KeepRow&) = delete;
  KeepRow& operator=(const KeepRow&) = delete;

 private:
  rt::WorkArea* a_;
  int32_t at_;
  bool eof_;
};

// The process id keeps processes apart and the counter keeps windows of one process apart: in
// process 4211 the first two files are fmdc_flt_4211_1.cdx and fmdc_flt_4211_2.cdx. The counter is
// atomic, so two threads cannot draw the same number.
std::filesystem::path own_index_file(const std::filesystem::path& folder) {
  static std::atomic<int> made{0};
  return folder / fmt::format("fmdc_flt_{}_{}.cdx", static_cast<long>(getpid()), ++made);
}

}  // namespace

ArticlesDetail::ArticlesDetail(rt::Session& session, std::string k1, std::string k,
                               const std::filesystem::path& index_folder, lib::Messages* messages)
    : s_(session),
      k1_(std::move(k1)),
      k_(std::move(k)),
      names_(session.outer()),
      // The stock conditions are the walk's: the filter narrows the articles alone.
      filter_(
          session, "upper(dema)+upper(cath)",
          [] { return ArticlesFilterSwitches{.nstz = false, .fullnm = true, .pg1mode = 0}; },
          messages),
      index_file_(own_index_file(index_folder)) {
  filter_.ifnm = index_file_.string();
  // The filter gets the names of the values, not the values: run sets these card_ names in names_
  // before each use, so the names here and there must match.
  filter_.tadd("gr", "m.card_ntg", "m.card_grup");
  filter_.tadd("dc", "m.card_ntdema", "m.card_dema", "m.card_cath");
}

// fmdc is looked up again, as it may have been closed in the meantime. The index files are closed
// before the file is deleted, and remove takes an error code so that nothing is thrown from a
// destructor; a file that was never made is no error.
ArticlesDetail::~ArticlesDetail() {
  if (rt::WorkArea* fmdc = s_.area("fmdc")) {
    fmdc->clear_key();
    (void)fmdc->set_filter({});
    (void)fmdc->set_order("dc");
    (void)fmdc->close_index_files();
  }
  std::error_code ec;
  std::filesystem::remove(index_file_, ec);
}

rt::Status ArticlesDetail::run(const ArticlesQueryOptions& o, const ArticlesSelection& sel,
                               int flt_mode, std::string_view cursor) {
  rt::WorkArea* fmdc = s_.area("fmdc");
  if (!fmdc) return rt::Error(rt::err::kAliasNotFound, "fmdc");
  // The name as far as the selection reaches: padded to its width when characteristics
  // follow, so that the name is then compared whole.
  std::string dema = sel.dema;
  while (!dema.empty() && dema.back() == ' ') dema.pop_back();
  std::string cath = sel.cath;
  while (!cath.empty() && cath.back() == ' ') cath.pop_back();
  if (!cath.empty()) {
    const auto f = info(*fmdc, "dema");
    const size_t width = f ? static_cast<size_t>(f->width) : dema.size();
    // Only lengthens: a name already as wide as the field, or a table without the field dema,
    // leaves the text as it is.
    if (dema.size() < width) dema.resize(width, ' ');
  }
  names_.set("card_ntg", rt::Value::logical(sel.ntg));
  names_.set("card_grup", rt::Value::numeric(sel.grup));
  names_.set("card_ntdema", rt::Value::logical(sel.ntdema));
  names_.set("card_dema", rt::Value::character(dema));
  names_.set("card_cath", rt::Value::character(cath));
  rt::Status st;
  {
    rt::KeepSelected keep(s_);
    // The filter's expressions name the selection: they are read while the walk runs.
    lists::CallerScope scope(s_, names_);
    fmdc->clear_key();
    // A failure here skips the walk but not the clean-up after the block, and is then returned.
    st = filter_.run(flt_mode);
    if (st) st = walk(o, cursor);
  }
  // The articles are given back in their name order, without the selection's filter or key
  // range, whose expressions name values that live only here.
  fmdc->clear_key();
  (void)fmdc->set_filter({});
  (void)fmdc->set_order("dc");
  return st;
}

// Any error ends the walk at once, and rows already added stay in the cursor. Articles come in the
// order and range the filter left on fmdc, so run must have applied it first.
rt::Status ArticlesDetail::walk(const ArticlesQueryOptions& o, std::string_view cursor) {
  rt::KeepSelected keep(s_);
  rt::WorkArea* fmdc = s_.area("fmdc");
  rt::WorkArea* stoc = s_.area("stoc");
  rt::WorkArea* kstoc = s_.area("kstoc");
  rt::WorkArea* lpk = s_.area("lpk");
  for (auto [area, alias] :
       {std::pair{fmdc, "fmdc"}, {stoc, "stoc"}, {kstoc, "kstoc"}, {lpk, "lpk"}})
    if (!area) return rt::Error(rt::err::kAliasNotFound, alias);
  // The rows are sought in the orders the card opens them in.
  for (rt::WorkArea* area : {stoc, kstoc, lpk})
    if (area->order().empty())
      return rt::Error(rt::err::kTagNotFound, fmt::format("Tabela {} nu are ordinea cheii ei",
                                                          rt::ascii_lower(area->alias())));
  // Their destructors run on every return below, so the rows are put back after an error as well.
  KeepRow keep_article(fmdc), keep_stock(stoc), keep_initial(kstoc), keep_place(lpk);

  const std::vector<DetailColumn> columns = detail_columns(o.ia);
  std::vector<rt::dbf::FieldSpec> specs;
  for (const DetailColumn& c : columns) {
    rt::WorkArea* from = c.from == From::kArticle   ? fmdc
                         : c.from == From::kStock   ? stoc
                         : c.from == From::kInitial ? kstoc
                                                    : lpk;
    // Type and width come from the source table, so the values fit the cursor without conversion.
    const auto f = info(*from, c.field);
    if (!f)
      return rt::Error(rt::err::kFieldNotFound,
                       fmt::format("{} nu are campul {}", from->alias(), c.field));
    rt::dbf::FieldSpec spec;
    spec.name = c.name;
    spec.type = f->type;
    spec.width = f->width;
    spec.decimals = f->decimals;
    // Stock, initial stock and place can each be missing for a row and are then null; the
    // article's own columns always have a source row.
    spec.nullable = c.from != From::kArticle;
    specs.push_back(spec);
  }
  specs.push_back({.name = "rep", .type = 'N', .width = 1});
  (void)s_.close(cursor);
  auto made = s_.create_cursor(cursor, specs);
  if (!made) return made.error();
  rt::WorkArea* out = *made;

  // Each key is computed from one table and sought in another: k1 over fmdc finds stock rows in
  // stoc, k over stoc finds the initial stock in kstoc, and the third finds the place in lpk.
  auto article_key = key_of(s_, *fmdc, k1_);
  if (!article_key) return article_key.error();
  auto stock_key = key_of(s_, *stoc, k_);
  if (!stock_key) return stock_key.error();
  // str pads on the left, so place number 7 becomes four blanks and a 7 after the type, and the
  // text must match lpk's key order.
  auto place_key = key_of(s_, *stoc, "tl+str(lp,5)");
  if (!place_key) return place_key.error();
  const rt::Settings& settings = s_.settings();

  // Adds one row from the rows the areas stand on. It seeks in kstoc and lpk but does not move
  // stoc itself, so the loop below can go on from its stock row. Without stock neither seek is
  // made, and both flags stay empty, which reads as no row.
  auto add = [&](bool with_stock) -> rt::Status {
    rt::NameValues row;
    std::optional<bool> initial, place;
    if (with_stock) {
      auto key = stock_key->eval(settings);
      if (!key) return key.error();
      initial = found(s_, *kstoc, *key);
      auto at = place_key->eval(settings);
      if (!at) return at.error();
      place = found(s_, *lpk, *at);
    }
    for (size_t i = 0; i < columns.size(); ++i) {
      const DetailColumn& c = columns[i];
      rt::WorkArea* from = nullptr;
      switch (c.from) {
        case From::kArticle:
          from = fmdc;
          break;
        case From::kStock:
          from = with_stock ? stoc : nullptr;
          break;
        case From::kInitial:
          from = initial.value_or(false) ? kstoc : nullptr;
          break;
        case From::kPlace:
          from = place.value_or(false) ? lpk : nullptr;
          break;
      }
      if (!from) {
        row.push_back({c.name, rt::Value::null()});
        continue;
      }
      auto v = from->value(c.field);
      if (!v) return v.error();
      row.push_back({c.name, *v});
    }
    row.push_back({"rep", rt::Value::numeric(0)});
    return s_.insert_into(cursor, row);
  };

  if (rt::Status st = fmdc->go_top(); !st) return st;
  while (!fmdc->eof()) {
    auto artnr = fmdc->value("artnr");
    if (!artnr) return artnr.error();
    auto key = article_key->eval(settings);
    if (!key) return key.error();
    bool any = false;
    if (found(s_, *stoc, *key)) {
      while (!stoc->eof()) {
        auto of = stoc->value("artnr");
        if (!of) return of.error();
        // The key order keeps an article's stock rows together, so the first row of another
        // article ends the run.
        if (!of->identical(*artnr)) break;
        any = true;
        auto q = stoc->value("stoc");
        if (!q) return q.error();
        // A null quantity is not zero: with nstz on, stock rows of 0, 5 and null give two rows,
        // the 5 and the null.
        const bool zero = !q->is_null() && q->is_number() && q->number() == rt::Decimal(0);
        if (!(o.nstz && zero)) {
          if (rt::Status st = add(true); !st) return st;
        }
        if (rt::Status st = stoc->skip(1); !st) return st;
      }
    }
    // Reached with any still false only when the article has no stock row. With nstz it is left
    // out even if fullnm is on.
    if (!any && o.fullnm && !o.nstz) {
      if (rt::Status st = add(false); !st) return st;
    }
    if (rt::Status st = fmdc->skip(1); !st) return st;
  }
  (void)out->go_top();
  return mark_repeated_articles(*out);
}

}  // namespace stock
