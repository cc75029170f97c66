/*
 * Runs the article lookup: it builds a query grouped by article, declares and dresses the grid's
 * columns, and seeks the article while the user types. The mode in rstype() steers most of it:
 * from 3 up the form works on a query result, below that on the local tables. hide_zero_stock and
 * cautsur are the two switches the user flips by key, and the query, the captions and the seek
 * read them. The SQL text has to be built in a fixed order, because the grouping step overwrites
 * parts set before it.
 */
#include "ui/grid/lookups/article_lookup.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cctype>

#include "runtime/value/ascii.h"
#include "ui/grid/grid_widget/column_lookup.h"
#include "ui/grid/lookups/article_lookup_rules.h"
#include "ui/grid/query/grid_filter.h"

namespace grid {
namespace {

std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The items of a field list, split at the commas outside parentheses and quotes.
std::vector<std::string> items(std::string_view list) {
  std::vector<std::string> out;
  std::string cur;
  int depth = 0;
  char quote = 0;
  for (char c : list) {
    // Inside quotes only the same quote character ends the text, so commas and parentheses there
    // split nothing.
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    } else if (c == ',' && depth == 0) {
      // For example a,round(b,2) gives two items, because the second comma stands at depth 1.
      out.push_back(cur);
      cur.clear();
      continue;
    }
    cur += c;
  }
  // The last item has no comma after it. An empty list therefore gives one empty item, which
  // article_query_fields skips.
  out.push_back(cur);
  return out;
}

std::string trim(std::string s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

}  // namespace

// Rewrites the fields that differ between the stock lines of one article, since the query groups
// by article. Stock is summed, lopa becomes a count and the lot fields become blanks. The price is
// weighted by stock: 10 pieces at 2 and 30 at 4 give 140 / 40 = 3.5; with a zero sum the plain
// average avoids the division. A leading select in any case is dropped and written anew, and the
// result ends with a space so that the next clause can follow.
std::string article_query_fields(std::string_view cflds) {
  std::string_view body = cflds;
  const std::string head = lowered(body.substr(0, std::min<size_t>(7, body.size())));
  if (head == "select ") body.remove_prefix(7);
  std::string out = "select ";
  bool first = true;
  for (const std::string& raw : items(body)) {
    const std::string item = trim(raw);
    if (item.empty()) continue;
    const std::string l = lowered(item);
    std::string rewritten = item;
    // The whole item is compared, so a field that already has an alias or stands in an expression
    // passes unchanged.
    if (l == "st.stoc") {
      rewritten = "cast(sum(st.stoc) as decimal(14,3)) as stoc";
    } else if (l == "lpk.lopa") {
      rewritten = "count(*) as lopa";
    } else if (l == "st.lot" || l == "st.prvp" || l == "st.dtre") {
      // Dropping the three characters of the st. prefix leaves the column's name, so the result
      // still has a column called lot, prvp or dtre.
      rewritten = "'   ' as " + l.substr(3);
    } else if (l == "st.prun") {
      // Cast to a width a cursor field holds: the server widens the decimals of a sum.
      rewritten =
          "cast(round(iif(sum(st.stoc)#0,sum(st.stoc*st.prun)/sum(st.stoc),avg(st.prun)),4) "
          "as decimal(14,4)) as prun";
    }
    if (!first) out += ",";
    out += rewritten;
    first = false;
  }
  out += " ";
  return out;
}

std::vector<std::string> article_mksqls(SqlParts& parts, const std::vector<SqlColumn>& a,
                                        bool hide_zero_stock, lib::Messages& messages,
                                        std::string_view mk) {
  parts.wher_join = true;
  std::vector<std::string> left = mksqls(parts, a, "fmdc", messages, mk);
  // Must follow mksqls, whose field list it rewrites.
  article_grouping(parts, hide_zero_stock);
  return left;
}

// Replaces cwhere instead of adding to it, so further conditions have to be appended after this
// call. The text begins with "and" because it continues conditions that stand before it.
void article_grouping(SqlParts& parts, bool hide_zero_stock) {
  parts.cflds = article_query_fields(parts.cflds);
  parts.cwhere = hide_zero_stock ? "and st.stoc#0 " : "";
  parts.cgrby = "group by nm.artnr ";
  parts.cordeby = "orde by nm.dema,nm.cath ";
}

std::string article_stock_caption(bool hide_zero_stock) {
  return hide_zero_stock ? "STOC <> 0 " : "STOC";
}

FrmgKdex::FrmgKdex(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts,
                   QWidget* parent)
    : FrmgK(std::move(env), session, hosts, "FRMGKDEX", parent) {
  keres_ = 2;
  grsource = "fmdc";
  fullheight = true;
  fullwidth = true;
  userfont = true;
  noclose = false;
  hostobjfocus = true;
  plain_activate = false;
  tba().setText(QString::fromStdString(std::string(kArticleLookupTitle)));
  tba().setToolTip(
      "CTRL+H: afiseaza/ascunde stocurile zero la tranzactii tip iesire CTRL+K: cautare "
      "caracteristici in cadrul denumirii ");
  look_ = new ArticleCellLook(grd1());
  // The callbacks ask the form at the time of drawing, so a change of font size or search mode
  // needs no new setup of the delegate.
  look_->row_points = [this](int row) { return row_points(row); };
  look_->combo_on = [this] { return keres() == 0; };
  grd1().setItemDelegate(look_);
}

// The settings decide which columns exist, while level only changes the last argument of some
// calls: at level 3 below4 is true and below3 false, at level 4 both are false.
void FrmgKdex::declare_columns(const ArticleLookupSettings& s, int level) {
  const bool below4 = level < 4;
  const bool below3 = level < 3;
  if (s.surubdb) fillarray("surub", "din", "din", 50);
  fillarray("", "dema", "Denumire articol", 200, below4);
  fillarray("", "cath", "Caracteristici", 75, below4);
  if (s.islot) fillarray("stoc", "lot", "Lot", 75);
  fillarray("stoc", "prun", "PretGest", 95);
  fillarray("stoc", "stoc", "Stoc", 85);
  if (!s.lppalet) fillarray("stoc", "dtre", "dt_rec", 85);
  fillarray("", "masa", "Masa", 60, below4);
  fillarray("", "volum", "Volum", 30, below4);
  fillarray("", "unma", "UMas", 30);
  fillarray("", "prva", "PretVanz", 95, below3);
  fillarray("", "vvta", "valuta", 35, below3);
  fillarray("", "prv1", "PretV1", 75, below3);
  fillarray("", "v1vta", "v1vta", 30, below3);
  fillarray("lpk", "lopa", "LocPas", 60);
  fillarray("", "cutie", "Cutie", 60, below4);
  fillarray("", "bax", "Bax", 60, below4);
  fillarray("", "palet", "Palet", 60, below4);
  fillarray("", "gr1", "Tip", 60, below4);
  fillarray("", "dema1", "Den_alternativa", 60);
  fillarray("", "artnr", "Cod", 60);
  if (s.pvar == "ik") fillarray("", "ret", "Ret", 60);
  if (s.pvar == "ia") fillarray("stoc", "prvp", "prvp", 60);
  if (s.codart) fillarray("", "codart", "codart", 60);
  fillarray("", "codbar", "barcod", 60);
  if (s.bravon) {
    fillarray("", "umsec", "umsec", 60);
    fillarray("", "umcoef", "umcoef", 60);
  }
}

void FrmgKdex::build_query() { mksqls(); }

void FrmgKdex::mksqls() {
  sql.wher_join = true;
  Frmg::mksqls();
  article_grouping(sql, hide_zero_stock);
  // The quick filters and the condition below must come after the grouping, which would otherwise
  // wipe them from cwhere.
  append_quick_filters();
  if (hide_zero_stock && surubdb) sql.cwhere += "and lpvalid(lpk.lopa) ";
  stock_caption();
}

void FrmgKdex::stock_caption() {
  if (!shows_query()) return;
  for (int i = 0; i < model()->columns(); ++i) {
    // Compares the declared caption, not the header shown. Only the header is changed here, so the
    // column is still found after it reads "STOC <> 0 ".
    if (lowered(columns()[static_cast<size_t>(i)].caption) != "stoc") continue;
    model()->column(i).header = article_stock_caption(hide_zero_stock);
    model()->headers_changed();
  }
}

void FrmgKdex::m2a() {
  const bool server = lines_on_server && lines_on_server();
  // The mode is switched before the base class runs, so that it and the header tooltip below work
  // with the new one.
  if (auto mode = article_mode_switch(rstype(), server)) set_rstype(*mode);
  FrmgK::m2a();
  grd1().horizontalHeader()->setToolTip(QString::fromStdString(article_header_tooltip(rstype())));
  QFont f = tba().font();
  f.setItalic(title_italic());
  tba().setFont(f);
  grd1().setFocus();
}

void FrmgKdex::readwh() {
  FrmgK::readwh();
  if (!model()) return;
  for (int i = 0; i < model()->columns(); ++i) {
    if (lowered(columns()[static_cast<size_t>(i)].caption) != "stoc") continue;
    const QColor b = grd1().palette().color(QPalette::Base);
    // Packs the grid's background with red in the lowest byte, shifts it by 35 and unpacks it in
    // the same order, so that the stock column stands out in a shade derived from the grid's own.
    const int64_t lighter = color_add_offset(b.red() + b.green() * 256 + b.blue() * 65536, 35);
    look_->backs[i] =
        QColor(static_cast<int>(lighter & 0xFF), static_cast<int>((lighter >> 8) & 0xFF),
               static_cast<int>((lighter >> 16) & 0xFF));
  }
}

void FrmgKdex::aac(int column, std::string_view caption) {
  // Column 0 starts a new round of columns; without the reset, column numbers from the previous
  // layout would keep their special look.
  if (column == 0) {
    look_->follows.clear();
    look_->combo_column = -1;
  }
  // The columns are built for the source the grid shows (the mode may change after them).
  const bool query = shows_query();
  if (!query && article_font_follows_row(caption)) look_->follows.insert(column);
  if (caption == "stoc") {
    model()->set_forecolor(column, article_stock_color_rule(query));
    if (query) model()->column(column).header = article_stock_caption(hide_zero_stock);
  }
  if (article_type_coloured(caption)) model()->set_forecolor(column, article_type_color_rule(""));
  if (caption == "tip") {
    look_->combo_column = column;
    look_->combo_items = gr1_array;
  }
}

void FrmgKdex::set_tooltips() { look_->cell_tooltip = std::string(kArticleColumnTooltip); }

// Tells whether the grid is bound to the query's cursor, which can differ from what rstype() says
// while a mode change is under way.
bool FrmgKdex::shows_query() const {
  return model() && rt::ascii_iequal(model()->alias(), cursor_name());
}

bool FrmgKdex::title_italic() const { return cautsur == 1; }

// Gives the font size for a row: 2 points when the stoc record reached from it is not the one
// stnoskip stands on, else the user's size. To find out for a row other than the current one, it
// moves the area there, lets the relations carry stoc along, compares and moves back. Because this
// runs for each cell drawn, answers are kept per record in points_.
int FrmgKdex::row_points(int row) {
  rt::WorkArea* area = model() ? model()->area() : nullptr;
  rt::WorkArea* stoc = session().area("stoc");
  rt::WorkArea* first = session().area("stnoskip");
  if (shows_query() || !area || !stoc || !first) return usfntsize;
  const int32_t rec = model()->recno_of(row);
  if (rec <= 0) return usfntsize;
  const bool eof = area->eof();
  const int32_t at = area->recno();
  // The current row needs no move, as stoc already stands where the relation put it.
  if (rec == at) return stoc->recno() != first->recno() ? 2 : usfntsize;
  // Drawing never moves off a row that holds changes not yet written.
  if (area->has_changes()) return usfntsize;
  // What the answer depends on besides the record: kept answers hold while it stays.
  const std::array<uint64_t, 4> basis = {static_cast<uint64_t>(usfntsize),
                                         static_cast<uint64_t>(first->recno()),
                                         area->write_generation(), stoc->write_generation()};
  // A new font size, another stnoskip record or a write to either table makes the kept answers
  // stale.
  if (basis != points_basis_) points_.clear();
  points_basis_ = basis;
  if (auto known = points_.find(rec); known != points_.end()) return known->second;
  // A failed move counts as not further, so the row keeps the normal size.
  const bool moved = area->go(rec).is_ok();
  const bool further = moved && stoc->recno() != first->recno();
  (void)(eof ? area->go_eof() : area->go(at));
  // The relations stay as they are while one paint asks for the row's cells.
  if (points_.empty()) QTimer::singleShot(0, this, [this] { points_.clear(); });
  return points_[rec] = further ? 2 : usfntsize;
}

void FrmgKdex::chbkstz() {
  // Flipped before the host calls and the new query, so that both see the new state.
  hide_zero_stock = !hide_zero_stock;
  HostCall call;
  call.form = this;
  call.name = name();
  (void)hosts().call(hostproc, "chbkstz", call);
  // Below mode 3 the host's filter on the tables is enough and the grid is only reloaded; from 3
  // up the query itself is run again below.
  if (rstype() < 3) {
    (void)hosts().call(hostproc, "sfltstzero", call);
    if (model()) {
      model()->reload();
      grd1().sync_to_pointer();
    }
    return;
  }
  showait();
  // Name and characteristics identify the article across the two results; the record number is
  // only a fallback, because the new result may number its rows differently.
  std::string key;
  int32_t rec = 0;
  if (rt::WorkArea* area = model() ? model()->area() : nullptr; area && !area->eof()) {
    rec = area->recno();
    auto d = area->value("dema");
    auto c = area->value("cath");
    if (d && c && d->is_text() && c->is_text()) key = d->text() + c->text();
  }
  dorstype();
  // The area is fetched again, since dorstype() may have put another one in place.
  if (rt::WorkArea* area = model() ? model()->area() : nullptr) {
    bool found = false;
    if (!key.empty()) {
      const std::string cond = "dema+cath==" + expression_literal(rt::Value::character(key));
      found = area->locate(cond) && area->found();
    }
    // Without a match the old position is used, if the new result is long enough to have it.
    if (!found && rec > 0 && static_cast<uint32_t>(rec) <= area->reccount()) (void)area->go(rec);
    model()->reload();
    grd1().sync_to_pointer();
  }
  stock_caption();
  showait(0);
  grd1().setFocus();
}

void FrmgKdex::chksur() {
  // A value other than 1 turns into 1. The host is told after the flip, and the title goes italic
  // while the switch is on.
  cautsur = cautsur == 1 ? 0 : 1;
  HostCall call;
  call.form = this;
  call.name = name();
  (void)hosts().call(hostproc, "chksur", call);
  QFont f = tba().font();
  f.setItalic(title_italic());
  tba().setFont(f);
}

bool FrmgKdex::preview_key(QKeyEvent& e) {
  if (FrmgK::preview_key(e)) return true;
  // Masking leaves out modifiers such as the keypad flag, so only Ctrl alone passes; Ctrl+Shift+H
  // is not taken.
  const auto mods = e.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  if (mods != Qt::ControlModifier) return false;
  switch (e.key()) {
    case Qt::Key_H:
      chbkstz();
      return true;
    case Qt::Key_K:
      chksur();
      return true;
    case Qt::Key_Space:
      if (isVisible()) {
        norefresh = !norefresh;
        grd1().setFocus();
      }
      // The key counts as handled even when the form is hidden and nothing was toggled.
      return true;
    default:
      return false;
  }
}

void FrmgKdex::on_cins() {
  // The form's former noclose is put back afterwards, so a form that was already held open stays
  // so.
  if (!change_article) return;
  // The change's form takes the activation: the lookup must not close meanwhile.
  const bool held = noclose;
  noclose = true;
  change_article(*this);
  noclose = held;
}

// Seeks the typed text in the source table and brings the grid to the record found. Nothing
// happens outside search mode, without the source table or when no index expression is known,
// because the seek value depends on that expression.
void FrmgKdex::tba_changed() {
  if (!keresmode()) return;
  // In query mode this callback runs first, before the area and its order are read below.
  if (frmgkde_index && rstype() >= 3) frmgkde_index(*this);
  set_ich(true);
  rt::WorkArea* area = session().area(grsource);
  if (!area) return;
  std::string& ciexpr = query().state.ciexpr;
  if (ciexpr.empty()) {
    // An expression already present wins; the current order's key is read only to fill an empty
    // one.
    if (auto* order = area->current_order()) ciexpr = order->key_expression();
  }
  if (ciexpr.empty()) return;
  // An index on upper-case text needs an upper-case search value; the prefix test also accepts the
  // shortened function name.
  if (lowered(ciexpr).rfind("uppe", 0) == 0) upperk = true;
  ArticleSeek in;
  in.query_mode = rstype() >= 3;
  in.cautsur = cautsur;
  in.hostobj = hostobj;
  in.dema = dema;
  in.upperk = upperk;
  // kolumn1 counts from 1, hence the check above 0 and the step back by one.
  if (const int name = kolumn1("Denumire articol"); name > 0) {
    const ColumnInfo& c = columns()[static_cast<size_t>(name - 1)];
    if (!c.flt_op.empty() && c.flt_val.is_text()) in.name_filter = c.flt_val.text();
  }
  // 0 marks that there was no record to return to.
  const int32_t before = area->eof() ? 0 : area->recno();
  auto found = area->seek(rt::Value::character(article_seek_value(in, tba().text().toStdString())));
  // A miss that ends past the last record goes back to the earlier one; a miss that stopped on a
  // record stays there.
  if ((!found || !*found) && area->eof() && before > 0) (void)area->go(before);
  if (!norefresh && model()) {
    const std::string order = area->order();
    // Rows change places only when the order does, so a plain search just moves the grid's
    // pointer.
    if (order != seek_order_) {
      model()->reload();
      seek_order_ = order;
    }
    grd1().sync_to_pointer();
  }
}

void FrmgKdex::set_hostobj(std::string path) {
  const std::string l = lowered(path);
  // The control the search comes from picks the sort order: by name for the two name boxes, by
  // characteristics for the other two. Other controls leave the order alone, and the path is
  // stored in its own case.
  if (l == "txtdema91" || l == "ctbkdema.tb1") (void)corder("fmdc.dema", 1);
  if (l == "txtcath92" || l == "ctbkcath.tb1") (void)corder("fmdc.cath", 1);
  hostobj = std::move(path);
}

}  // namespace grid
