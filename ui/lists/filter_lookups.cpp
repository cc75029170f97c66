/*
 * Builds five lookup windows from one column table and feeds the row picked in them to a filter
 * object. FltLookups opens the tables that are not yet open, registers the call-back module and
 * has frmsload create the windows. On activation a window chooses between table and query
 * according to the box that opened it; for a query, mksqls assembles the statement, with
 * subclasses adding conditions and calculated columns through query_parts. Those calculated
 * columns are what the colour rules test, so each pair has to change together. The session, the
 * registry and the filter object are held by reference and must outlive the windows.
 */
#include "ui/lists/filter_lookups.h"

#include <QChildEvent>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <filesystem>

#include "lists/flt/flt_module.h"
#include "runtime/value/ascii.h"
#include "ui/grid/grid_widget/grid_model.h"
#include "ui/grid/grid_widget/quick_order.h"
#include "ui/grid/query/grid_filter.h"
#include "ui/lists/cntn_flt.h"

namespace ui {

namespace {

// Spliced as text into the colour expressions, so it has to stay a valid expression there.
constexpr const char* kGrey = "RGB(122,122,122)";

}  // namespace

// The static vector is built once and lives to the end of the program, which the windows rely on:
// each keeps a reference to its entry. The column order is also the order of the select list and
// of the grid. After the width come below, all, only1 and checked, so {"trase", "Assist", 45, 0,
// false, true} is editable at level 1 only.
const std::vector<KxWindow>& filter_lookup_table() {
  static const std::vector<KxWindow> t = {
      {"frmgklp",
       "lopa",
       "lopa",
       "LOC PASTRARE",
       "upper(lopa)",
       {{"lopa", "LocPastrare", 200, 3}, {"lp", "Cod", 75}}},
      {"frmgkgr",
       "grdic",
       "grdic",
       "GRUPE",
       "upper(den)",
       {{"den", "Grupa", 200, 3}, {"cod", "Cod", 75}}},
      {"frmgkdc",
       "fma",
       "fma",
       "NOMENCLATOR (gri: nu figureaza in stoc)",
       "upper(dema)+cath",
       {{"dema", "Denumire articol", 200, 4},
        {"cath", "Caracteristici", 75, 4},
        {"cutie", "Cutie", 60, 4},
        {"unma", "UMas", 30},
        {"bax", "Bax", 60, 4},
        {"palet", "Palet", 60, 4},
        {"gr1", "Tip", 60, 4},
        {"artnr", "Cod", 60}}},
      {"frmgkcl",
       "dcli",
       "cli",
       "CLIENTI",
       "upper(denu)",
       {{"trase", "Assist", 45, 0, false, true},
        {"denu", "Client", 180},
        {"codf", "CFiscal", 100},
        {"loca", "Localitate", 70, 0, true},
        {"adre", "Adresa", 70, 0, true},
        {"jude", "Judetul", 50, 4},
        {"perc", "P_Contact", 45, 0, true},
        {"disc", "Discount", 45, 3},
        {"dsc_i", "DiscInc", 25, 3},
        {"dtctr", "Dt_Contr", 45, 4},
        {"nrctr", "Nr_Contr", 45, 4},
        {"tplata", "TPlata", 30, 3},
        {"stva", "stva", 10},
        {"reco", "RegCom", 100, 0, true, false, true},
        {"anal", "Obs", 30, 4},
        {"gpret", "GPret", 45, 3},
        {"acod", "acod", 20, 3},
        {"dcod", "Dcod", 20},
        {"blocat", "Blocat", 20},
        {"codi", "Cod", 30},
        {"tred", "tred", 10}}},
      {"frmgkfu",
       "dfur",
       "fur",
       "FURNIZORI (dealeri)",
       "upper(denu)",
       {{"codi", "Cod", 30},
        {"denu", "Furnizor", 180},
        {"codf", "CFiscal", 30},
        {"loca", "Localitate", 70, 4},
        {"adre", "Adresa", 70, 4},
        {"jude", "Judetul", 50, 4, false, false, true},
        {"codp", "Cod postal", 45, 4},
        {"tele", "Telefon", 45, 4},
        {"emai", "Email", 45, 4},
        {"perc", "P_Contact", 45, 4},
        {"faxn", "Fax", 45, 4},
        {"obs", "Obs", 20, 3},
        {"dcod", "DCod", 20},
        {"stva", "Stvai", 20, 4}}},
  };
  return t;
}

// Walks down one name at a time, ignoring case. Each part is sought among all descendants, not
// just direct children, so a path may leave out levels in between, and the first match wins. An
// empty path gives the first form itself.
QObject* ecf1(const Frms* set, const std::string& path) {
  QObject* at = set ? set->form1() : nullptr;
  std::string_view rest = path;
  while (at && !rest.empty()) {
    const size_t dot = rest.find('.');
    const QString part = QString::fromStdString(std::string(rest.substr(0, dot)));
    // Without a further dot this was the last part, and the empty rest ends the loop.
    rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
    QObject* next = nullptr;
    for (QObject* c : at->findChildren<QObject*>()) {
      if (c->objectName().compare(part, Qt::CaseInsensitive) == 0) {
        next = c;
        break;
      }
    }
    // A part that is not found makes this null, which ends the walk with nullptr.
    at = next;
  }
  return at;
}

// Only a reference to w is kept, so it must outlive the window; the entries of filter_lookup_table
// do.
FrmgKx::FrmgKx(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
               const KxWindow& w, QWidget* parent)
    : FrmgK(std::move(env), session, hosts, w.name, parent), w_(w) {
  grsource = w.alias;
  hostproc = "flt";
  keres_ = 2;
  upperk = true;
  fullheight = true;
  fullwidth = true;
  userfont = true;
  noclose = true;
  tba().setText(QString::fromStdString(w.title));
  // Read through this->env(), as the parameter was already moved into the base. An unknown level
  // counts as 9, above every limit in the table, which leaves only the columns marked all
  // editable.
  const int level = this->env().user_level.value_or(9);
  for (const KxColumn& c : w.columns) {
    // The limit itself is excluded: at level 3 a column with below 4 is editable and one with
    // below 3 is not.
    const bool writable = c.all || (c.only1 && level == 1) || (c.below > 0 && level < c.below);
    fillarray("", c.field, c.caption, c.width, writable, c.checked ? "." : "",
              c.checked ? "." : "");
  }
}

// Gives the position in the column table, which can differ from the position in the grid. The
// comparison is case-sensitive.
int FrmgKx::column_of(std::string_view field) const {
  for (size_t i = 0; i < w_.columns.size(); ++i)
    if (w_.columns[i].field == field) return static_cast<int>(i);
  return -1;
}

// The live box is asked first; the stored path serves when there is no box or it has no container.
int FrmgKx::opener_mode() const {
  if (grid::Tbk* box = host_box()) {
    if (grid::Ctbk* c = box->container()) return c->mode();
  }
  // The box's container by the path the box left.
  std::string path = hostobj;
  // Drops the box's own name to reach its container: "a.b.c" becomes "a.b". A path without a dot
  // is used whole.
  if (const size_t dot = path.rfind('.'); dot != std::string::npos) path.erase(dot);
  if (auto* c = dynamic_cast<grid::Ctbk*>(ecf1(formset(), path))) return c->mode();
  return 0;
}

// The subclasses write their prefixes out by hand (nm, cl, fu), so those must agree with what this
// gives for their source tables.
std::string FrmgKx::short_alias() const { return grid::shal(w_.source); }

// The order matters: select list, source and base condition first, then the subclass's parts, and
// the quick filters last, since these are made against the finished statement.
void FrmgKx::mksqls() {
  const std::string a = short_alias();
  // Starts from nothing, so that conditions and bound values of an earlier call do not pile up.
  sql = grid::SqlParts{};
  sql.cflds = "select ";
  for (size_t i = 0; i < w_.columns.size(); ++i)
    sql.cflds += (i ? ", " : "") + a + "." + w_.columns[i].field;
  sql.cfrom = " from " + std::string(w_.source) + " " + a;
  sql.afrom = {{std::string(w_.source) + " " + a, w_.source, true}};
  // An always true condition, so that every later piece can simply begin with "and".
  sql.cwhere = " where .t. ";
  // Called while the select list still ends in its last column, so an override can append ",
  // expression as name".
  query_parts();
  sql.cflds += " ";
  // Has to precede the filters below, because the article window words its name filter according
  // to issqs.
  if (server_services) set_issqs(ifsqs());
  // The columns' quick filters, each over the field its window compares.
  for (int i = 0; i < static_cast<int>(columns().size()); ++i) {
    const grid::ColumnInfo& col = columns()[static_cast<size_t>(i)];
    if (col.flt_op.empty()) continue;
    // Goes by field name, since i counts grid columns. A grid column outside the table, such as a
    // calculated one, gives -1 and is passed over.
    const int declared = column_of(fieldname(i));
    if (declared < 0) continue;
    auto c = grid::filter_condition(quick_filter_field(declared), col.flt_op, col.flt_val,
                                    filter_target(), sql, "flt", env().code_page);
    // A filter that cannot be turned into a condition is reported and left out; the query still
    // runs with the others.
    if (!c) {
      if (messages()) messages()->ww(1.1, c.error().message);
      continue;
    }
    sql.cwhere += *c;
  }
}

std::string FrmgKx::quick_filter_field(int column) const {
  return short_alias() + "." + w_.columns[static_cast<size_t>(column)].field;
}

void FrmgKx::set_hostobj(std::string path) {
  FrmgK::set_hostobj(std::move(path));
  // Each opening by a box runs the whole activation (the query among it), whatever the
  // activation before it was.
  plain_activate = false;
}

void FrmgKx::m2a() {
  // The grid is not drawn while the source changes (hiding it would make the kit take the
  // next activation for a plain one).
  grd1().setUpdatesEnabled(false);
  // A box with search mode 2 asks for kind 3, the query; mode 0 asks for kind 1, the table.
  const int wanted = opener_mode() > 0 ? 3 : 1;
  if (wanted != rstype()) {
    set_rstype(wanted);
    // Back in table mode the table's own alias is made current, as a query may have left another
    // area selected.
    if (wanted == 1) (void)session().select(w_.alias);
  }
  FrmgK::m2a();
  // The empty string also clears the tip left from an earlier query.
  grd1().horizontalHeader()->setToolTip(rstype() == 3 ? kKxHeaderTip : QString());
  // Pulls the window back inside the usable screen without resizing it. With a right limit of
  // 1919, a window 900 wide at x 1200 ends at 2099 and is moved to x 1020.
  if (QWidget* top = window(); top && screen()) {
    const QRect avail = screen()->availableGeometry();
    QRect g = geometry();
    if (g.right() > avail.right()) g.moveRight(avail.right());
    if (g.bottom() > avail.bottom()) g.moveBottom(avail.bottom());
    if (g != geometry()) setGeometry(g);
  }
  grd1().setUpdatesEnabled(true);
  grd1().setFocus();
}

// Runs per column, so hooked_ keeps the event filter and the style sheet to a single setup, while
// the colour rule is set for each column.
void FrmgKx::aac(int column, std::string_view) {
  if (!hooked_) {
    hooked_ = true;
    grd1().viewport()->installEventFilter(this);
    grd1().setStyleSheet(
        "QTableView::item:selected { border-top: 3px solid palette(highlight); "
        "border-bottom: 3px solid palette(highlight); }");
  }
  grd1().viewport()->setToolTip(kKxCellTip);
  if (!model()) return;
  const std::string rule = colour_rule();
  if (!rule.empty()) model()->set_forecolor(column, rule);
}

bool FrmgKx::eventFilter(QObject* watched, QEvent* e) {
  QWidget* viewport = grd1().viewport();
  // The cell editors come and go inside the viewport: each is watched as it comes.
  if (watched == viewport && e->type() == QEvent::ChildAdded) {
    // Qt may report a child before its construction is complete, so only isWidgetType is asked
    // here; the cast to a line edit waits for a later mouse event.
    if (QObject* c = static_cast<QChildEvent*>(e)->child(); c && c->isWidgetType())
      c->installEventFilter(this);
  }
  if (e->type() == QEvent::ContextMenu || e->type() == QEvent::MouseButtonPress) {
    auto* editor = qobject_cast<QLineEdit*>(watched);
    // The cast to a mouse event is reached only for a button press, because the context menu case
    // is settled first.
    const bool right = e->type() == QEvent::ContextMenu ||
                       static_cast<QMouseEvent*>(e)->button() == Qt::RightButton;
    // A right click with part of the cell's text selected: the quick filter screen.
    if (right && editor && editor->parentWidget() == viewport && editor->hasSelectedText()) {
      // One right click can bring both a press and a context menu event. Both are swallowed, but
      // only the second opens the screen, so it does not open twice.
      if (e->type() == QEvent::ContextMenu) {
        QKeyEvent ctrl_enter(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
        (void)preview_key(ctrl_enter);
      }
      return true;
    }
  }
  return FrmgK::eventFilter(watched, e);
}

// The index is built before the base handles the text, so that its search can already use it.
// indexed_ is set on success only: after a failure the next typed text tries again.
void FrmgKx::tba_changed() {
  if (keresmode() && rstype() >= 3 && !indexed_) {
    rt::cdx::TagSpec tag;
    tag.expression = w_.search_key;
    tag.tag = "kx";
    if (index(tag, true)) {
      indexed_ = true;
      ++index_builds_;
    }
  }
  FrmgK::tba_changed();
}

// An article without any stock row counts 0 and gets a false est, which colour_rule paints grey.
void FrmgKdc::query_parts() {
  sql.cflds += ", (select count(*) from stoc st where st.artnr = nm.artnr) > 0 as est";
}

std::string FrmgKx::lacks(const char* column) const {
  // False locally, 0 from the server (which gives the logical column as a number).
  return "EMPTY(" + std::string(column) + ")";
}

// With the name "SURUB" and the characteristics "M8" the filter compares "SURUB M8"; the trim
// removes the padding of the name field. Other columns keep the plain comparison.
std::string FrmgKdc::quick_filter_field(int column) const {
  if (std::string_view(table().columns[static_cast<size_t>(column)].field) != "dema")
    return FrmgKx::quick_filter_field(column);
  // The name column's filter reads the name and the characteristics together.
  return issqs ? "concat(rtrim(nm.dema), ' ', nm.cath)" : "rtrim(nm.dema) + ' ' + nm.cath";
}

// The stock test comes first, so an article of type 1 without stock is grey and not red.
std::string FrmgKdc::colour_rule() const {
  return "IIF(" + lacks("est") + ", " + kGrey +
         ", IIF(gr1 = '1', RGB(122,0,0), IIF(gr1 = '2', RGB(0,122,0), 0)))";
}

FrmgKclxd::FrmgKclxd(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                     const KxWindow& w, QWidget* parent)
    : FrmgKx(std::move(env), session, hosts, w, parent) {
  nomousedelete = true;
  refreshicon_force = true;
}

void FrmgKclxd::query_parts() {
  sql.cwhere += "and cl.deal ";
  // An empty std::function throws when called, so it is tested first; an unset one and one that
  // returns nothing are treated alike.
  const std::optional<KindPeriod> kp = kind_period ? kind_period() : std::nullopt;
  if (!kp) {
    // The column must exist even without a period, because colour_rule reads it in every case.
    sql.cflds += ", .t. as etr";
    return;
  }
  // The values are bound as parameters, and what bind returns is placed in the statement in their
  // stead.
  const std::string fetr = grid::bind(sql, "kx_fetr", rt::Value::character(kp->fetr));
  const std::string d1 = grid::bind(sql, "kx_dat1", rt::Value::date(kp->dat1));
  // Between includes both ends, so documents dated exactly dat1 or dat2 count too.
  const std::string d2 = grid::bind(sql, "kx_dat2", rt::Value::date(kp->dat2));
  // The lines join their document by the document key (on the server: kind, form, number).
  sql.cflds +=
      ", (select count(*) from tran tr join fisdoc fd on "
      "left(tr.fetr,2)+tr.fldo+str(tr.nrdo,7)=left(fd.fetr,2)+fd.fldo+str(fd.nrdo,7) "
      "where tr.tl = 'c' and tr.lp = cl.dcod and fd.fetr = " +
      fetr + " and fd.data between " + d1 + " and " + d2 + ") > 0 as etr";
}

std::string FrmgKclxd::colour_rule() const { return "IIF(" + lacks("etr") + ", " + kGrey + ", 0)"; }

// Keeps only the suppliers marked as dealers; the leading "and" joins the condition mksqls has
// already begun.
void FrmgKfux::query_parts() { sql.cwhere += "and fu.deal "; }

void frmsload(Frms& set, rt::Session& session, const grid::HostRegistry& hosts,
              grid::ServerServices* services) {
  Frm* first = set.form1();
  // Remembered before hiding, so that a form that was hidden beforehand is not shown at the end.
  const bool shown = first && first->isVisible();
  if (first) first->hide();
  for (const KxWindow& w : filter_lookup_table()) {
    const std::string n = w.name;
    std::unique_ptr<FrmgKx> f;
    // Three names need their own class for extra query parts; the place and group windows manage
    // with the plain one.
    if (n == "frmgkdc")
      f = std::make_unique<FrmgKdc>(set.env(), session, hosts, w);
    else if (n == "frmgkcl")
      f = std::make_unique<FrmgKclxd>(set.env(), session, hosts, w);
    else if (n == "frmgkfu")
      f = std::make_unique<FrmgKfux>(set.env(), session, hosts, w);
    else
      f = std::make_unique<FrmgKx>(set.env(), session, hosts, w);
    f->server_services = services;
    // The form set takes ownership, so f is empty after this.
    set.add(std::move(f));
  }
  // Every form after the host's first: all of them when the set had none.
  for (size_t i = first ? 1 : 0; i < set.forms().size(); ++i) {
    if (auto* g = dynamic_cast<grid::Frmg*>(set.forms()[i].get())) {
      g->shrink = true;
      g->set_icon("findicon", true);
    }
  }
  // Put back only once all windows are in the set.
  if (first && shown) first->show();
}

// The handler keeps references to session and o, so both must live as long as the registry can
// call it.
void register_flt_module(grid::HostRegistry& hosts, rt::Session& session, lists::Flt& o) {
  hosts.add("flt", "kbre", [&session, &o](grid::HostCall& call) {
    rt::WorkArea* a = session.current();
    // With no current table, or past its last row, there is nothing to hand over; the call still
    // returns true and the filter object is left unchanged.
    if (!a || a->eof()) return true;
    (void)lists::kbre(o, call.name, [a](std::string_view field) -> std::optional<rt::Value> {
      // Fields are read from the current row when kbre asks for them, and one that cannot be read
      // is given as no value.
      auto v = a->value(field);
      if (!v) return std::nullopt;
      return *v;
    });
    return true;
  });
}

FltLookups::FltLookups(FormEnv env, rt::Session& session, lists::Flt& o, const std::string& dpath,
                       grid::ServerServices* services)
    : session_(session), set_(std::move(env)) {
  // An empty dpath opens no local tables at all.
  if (!dpath.empty()) {
    for (auto [table, alias] : {std::pair{"fismat", "fma"},
                                {"cli", "dcli"},
                                {"fur", "dfur"},
                                {"lopa", "lopa"},
                                {"grdic", "grdic"},
                                {"stoc", "stoc"}}) {
      // An alias already in use is taken as it is and not noted, so the destructor leaves it open.
      if (session.used(alias)) continue;
      // The name is joined directly, so dpath must end with a separator: "x/" and "cli" give
      // "x/cli.dbf", opened as dcli.
      const std::string path = dpath + table + ".dbf";
      if (!std::filesystem::exists(path)) continue;
      rt::UseOptions u;
      u.alias = alias;
      u.in = 0;
      u.again = true;
      u.mode = rt::dbf::OpenMode::Shared;
      // Only successful openings are noted for closing; a failed one is passed over without a
      // message.
      if (session.use(path, u)) opened_.push_back(alias);
    }
  }
  // The module is in place before the windows are made with this registry.
  register_flt_module(hosts_, session, o);
  frmsload(set_, session, hosts_, services);
}

// Closes just the aliases opened here, so tables the session already had stay open.
FltLookups::~FltLookups() {
  for (const std::string& a : opened_) (void)session_.close(a);
}

// Ignores case and skips forms of other classes; an unknown name gives nullptr.
FrmgKx* FltLookups::find(std::string_view name) const {
  for (const auto& f : set_.forms())
    if (auto* k = dynamic_cast<FrmgKx*>(f.get()); k && rt::ascii_iequal(k->name(), name)) return k;
  return nullptr;
}

FrmgKclxd* FltLookups::clients() const { return dynamic_cast<FrmgKclxd*>(find("frmgkcl")); }

void FltLookups::attach(CntnFlt& container) {
  // The container keeps a function that refers to this object, so the lookups must not go while
  // its boxes can still ask for a window.
  container.set_lookups([this](std::string_view name) -> grid::FrmgK* { return find(name); });
}

void FltLookups::set_query_folder(const std::string& folder) {
  // Reaches the windows present in the set at the time of the call.
  for (const auto& f : set_.forms())
    if (auto* k = dynamic_cast<FrmgKx*>(f.get())) k->query().set_folder(folder);
}

}  // namespace ui
