#include "ui/transactions/lines/lines_grid.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>

#include "data/documents/destination_cursors.h"
#include "lib/messages/scripted_messages.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/session.h"
#include "runtime/value/ascii.h"
#include "shell/helpers/main_helpers.h"
#include "ui/base/display/qt_text.h"
#include "ui/grid/query/grid_query_runner.h"
#include "ui/grid/query/grid_sql.h"

namespace ui {
namespace {

// The tables of the picking terminals, which only the server has.
bool is_picking(std::string_view alias) {
  const std::string a = rt::ascii_lower(alias);
  return a == "mg1fd" || a == "mg1tr" || a == "mg1tr_log" || a == "mg3fd" || a == "mg3tr" ||
         a == "mg3tr_log";
}

std::string field_of(std::string_view source) {
  const size_t dot = source.find('.');
  return rt::ascii_lower(dot == std::string_view::npos ? source : source.substr(dot + 1));
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  return s;
}

// The field of a partner-name column "<xcli.denu>" (the names the query joins to the header
// by its partner code and type); empty for any other column.
std::string partner_name_field(std::string_view alias) {
  if (alias.size() < 4 || alias.front() != '<' || alias.back() != '>') return {};
  const std::string inner = rt::ascii_lower(alias.substr(1, alias.size() - 2));
  const size_t dot = inner.find('.');
  if (dot == std::string::npos) return {};
  for (const data::PartnerNameTable& t : data::partner_name_tables())
    if (inner.substr(0, dot) == t.alias) return inner.substr(dot + 1);
  return {};
}

// The fields of the current line that the window reads from its row, whether or not a column
// shows them.
constexpr const char* kLineFields[] = {"fetr", "fldo", "nrdo", "no", "cant", "artnr"};

// A mark's value: a logical, or the 0 / 1 of a server column typed as a number.
bool truthy(const rt::Value& v) {
  if (v.is_null()) return false;
  if (v.type() == rt::Type::Logical) return v.logical();
  long long n = 0;
  return v.whole_number(n) && n != 0;
}

}  // namespace

Frmgt::Frmgt(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
             const grid::ColumnArray& columns, FrmgtSettings settings, FrmgtServices services,
             QWidget* parent)
    : Frmg(env, session, hosts, shell::frmgtr_name(settings.kind), parent),
      settings_(std::move(settings)),
      services_(std::move(services)) {
  grsource_ = grsource = settings_.line_alias;
  if (settings_.issqs && !rt::ascii_iequal(settings_.line_table, settings_.line_alias))
    sql.tables[rt::ascii_lower(settings_.line_alias)] = rt::ascii_lower(settings_.line_table);
  // The partner names of transfers, internal receipts, hand-overs and client orders are local
  // cursors on the local tables; the server reads them from its nomenclatures.
  if (settings_.issqs)
    for (const data::PartnerNameTable& t : data::partner_name_tables())
      sql.tables[std::string(t.alias)] = data::partner_names_select(t);
  if (!settings_.query_folder.empty()) query().set_folder(settings_.query_folder);
  sql.wher_join = true;  // a line without its article or partner still shows
  if (settings_.issqs) server_services = services_.server;
  std::vector<std::pair<std::string, std::string>> declared;
  for (const grid::ColumnRow& row : columns.rows()) {
    grid::ColumnRow r = row;
    // On the server the grid's cursor holds each column once, as the kind's view does: a field
    // the kind's rows name twice (the receipt's VAT-included flag) is shown at its first place.
    if (settings_.issqs) {
      std::pair<std::string, std::string> key{rt::ascii_lower(lib::trimmed(r.alias)),
                                              rt::ascii_lower(lib::trimmed(r.source))};
      if (key.first.empty()) key.first = rt::ascii_lower(settings_.line_alias);
      if (std::find(declared.begin(), declared.end(), key) != declared.end()) continue;
      declared.push_back(std::move(key));
    }
    // The quantity is checked by the form: its edit is a line change, not a cell write.
    if (trans::frmgt_is_quantity(r.source) && r.writable && r.valid.empty() &&
        (r.alias.empty() || rt::ascii_iequal(r.alias, settings_.line_alias)))
      r.valid = ".";
    fillarray(r.alias, r.source, r.caption, r.width, r.writable, r.valid, r.when);
  }
  if (!settings_.title.empty()) tba().setText(ui::to_q(settings_.title));
  set_icon("configicon", true);
  set_icon("refreshicon", true);
  button("CmdConfig")
      ->setStatusTip(QString::fromStdString(shell::frmgt_config_status(settings_.frmgt_dat1)));
  // Seen before the grid: a writable quantity would otherwise open its editor instead.
  grd1().viewport()->installEventFilter(this);
  for (QHeaderView* h : {grd1().horizontalHeader(), grd1().verticalHeader()})
    h->viewport()->installEventFilter(this);
  connect(&grd1(), &QAbstractItemView::clicked, this,
          [this](const QModelIndex& i) { on_current(i.column()); });
  where();
  set_rstype(3);
}

void Frmgt::set_doccurent(bool on, const trans::MarkedDocument& doc) {
  doccurent_ = on;
  doc_ = doc;
  where();
  if (settings_.frmgt_hide) setVisible(trans::frmgt_shown(true, on));
}

std::vector<std::string> Frmgt::hidden_columns() const {
  std::vector<std::string> out;
  if (!settings_.issqs) return out;
  for (const grid::ColumnRow& r : a.rows())
    if (trans::frmgt_hidden_on_server(r.source)) out.push_back(r.source);
  return out;
}

std::string Frmgt::statusbartext(int column) const {
  if (column < 0 || column >= static_cast<int>(columns().size())) return {};
  return trans::frmgt_wachit(settings_.kind, columns()[column].source, settings_.issqs,
                             settings_.use_cstoc)
             ? std::string(trans::kDubluClickAchitari)
             : std::string();
}

void Frmgt::aac(int column, std::string_view) {
  if (column < 0 || column >= static_cast<int>(columns().size())) return;
  // A partner's name reads what the query joined to the row's header, not the expression
  // over the nomenclature's current row.
  const std::string field = partner_name_field(columns()[column].alias);
  if (!field.empty() && rt::ascii_iequal(grsource, cursor_name())) {
    const rt::WorkArea* cursor = session().area(cursor_name());
    if (cursor && cursor->field_index(field)) ccs1(column + 1, cursor_name() + "." + field);
  }
  if (!settings_.issqs) return;
  grd1().setColumnHidden(column, trans::frmgt_hidden_on_server(columns()[column].source));
}

void Frmgt::where() {
  const std::string t = grid::shal(settings_.line_alias);
  sql.params["qp_fetr"] = rt::Value::character(trans::frmgt_column_kind(settings_.kind));
  std::string w = "and " + t + ".fetr=?qp_fetr ";
  if (doccurent_) {
    sql.params["qp_fldo"] = rt::Value::character(doc_.fldo);
    sql.params["qp_nrdo"] = rt::Value::numeric(doc_.nrdo);
    w += "and " + t + ".fldo=?qp_fldo and " + t + ".nrdo=?qp_nrdo ";
  } else if (settings_.issqs && !trimmed(settings_.frmgt_dat1).empty()) {
    const rt::Date from = rt::Date::ctod(settings_.frmgt_dat1, session().settings());
    if (!from.is_empty()) {
      sql.params["qp_dat1"] = rt::Value::date(from);
      w += "and " + grid::shal("fisdoc") + ".data>=?qp_dat1 ";
    }
  }
  sql.cwhere = w;
}

void Frmgt::mksqls() {
  lib::ScriptedMessages quiet;
  lib::Messages& m = messages() ? *messages() : quiet;
  std::vector<grid::SqlColumn> plain, ordered;
  picking_.clear();
  for (const grid::ColumnRow& r : a.rows()) {
    if (is_picking(r.alias)) {
      picking_.push_back(r);
      continue;
    }
    plain.push_back({r.alias, r.source, r.caption});
  }
  const std::string& source = grsource_.empty() ? grsource : grsource_;
  grid::mksqls(sql, plain, source, m, mk);
  if (a_reorder()) {
    for (const grid::ColumnRow& r : b)
      if (!is_picking(r.alias)) ordered.push_back({r.alias, r.source, r.caption});
    sql.cflds = grid::mksqlflds(ordered, source, sql.left_out);
  }
  const std::string t = grid::shal(settings_.line_alias);
  std::string extra;
  for (const char* f : kLineFields) {
    const bool declared = std::any_of(plain.begin(), plain.end(), [&](const grid::SqlColumn& c) {
      return (c.alias.empty() || rt::ascii_iequal(c.alias, source)) && field_of(c.source) == f;
    });
    if (!declared) extra += "," + t + "." + f;
  }
  // The picking columns come from the server's state row of the document and the picking row
  // of the line.
  if (settings_.issqs && settings_.mag1 && !picking_.empty()) {
    bool fd = false, tr = false;
    for (const grid::ColumnRow& r : picking_) {
      const std::string table = rt::ascii_lower(r.alias);
      if (table.ends_with("fd")) {
        fd = true;
      } else if (table.ends_with("tr")) {
        tr = true;
      } else {
        continue;  // the picking log has no single row per line
      }
      extra += "," + table + "." + rt::ascii_lower(r.source);
    }
    const bool hand_over = trans::frmgt_column_kind(settings_.kind) == "to";
    const std::string mf = hand_over ? "mg3fd" : "mg1fd", mt = hand_over ? "mg3tr" : "mg1tr";
    while (!sql.cfrom.empty() && sql.cfrom.back() == ' ') sql.cfrom.pop_back();
    if (fd) sql.cfrom += " left join " + mf + " " + mf + " on " + mf + ".nrdo=" + t + ".nrdo";
    if (tr)
      sql.cfrom += " left join " + mt + " " + mt + " on " + mt + ".nrdo=" + t + ".nrdo and " + mt +
                   ".no_=" + t + ".no";
    sql.cfrom += " ";
  }
  if (!extra.empty()) {
    while (!sql.cflds.empty() && sql.cflds.back() == ' ') sql.cflds.pop_back();
    sql.cflds += extra + " ";
  }
  where();
  if (server_services) set_issqs(ifsqs());
}

std::optional<rt::Value> Frmgt::current(std::string_view field) {
  if (!model()) return std::nullopt;
  const QModelIndex cur = grd1().currentIndex();
  if (!cur.isValid() || !model()->move_to(cur.row())) return std::nullopt;
  rt::WorkArea* w = model()->area();
  if (!w || !w->table().field_index(field)) return std::nullopt;
  auto v = w->value(field);
  if (!v || v->is_null()) return std::nullopt;
  return *v;
}

std::optional<trans::GridLine> Frmgt::current_line() {
  auto fetr = current("fetr"), fldo = current("fldo"), nrdo = current("nrdo"), no = current("no");
  if (!fetr || !fldo || !nrdo || !no) return std::nullopt;
  return trans::GridLine{trimmed(fetr->text()), trimmed(fldo->text()), nrdo->number(),
                         no->number()};
}

bool Frmgt::t_valid(grid::HostCall& c) {
  if (c.column < 0 || c.column >= static_cast<int>(columns().size())) return true;
  if (std::optional<bool> marked = tick(c)) return *marked;
  const std::string f = field_of(columns()[c.column].source);
  if (f == "cant") {
    auto line = current_line();
    if (!services_.edit || !line || c.value.type() != rt::Type::Numeric) return false;
    if (!services_.edit->change_quantity(*line, c.value.number()).written) return false;
    // The line writer wrote the row: the cell's copy in the grid's cursor is no change of its
    // own to send, and the grid shows the line as it is stored.
    QTimer::singleShot(0, this, [this] {
      if (rt::WorkArea* w = model() ? model()->area() : nullptr) (void)w->tablerevert(true);
      refresh();
    });
    return true;
  }
  if (f == "dema1") {
    auto artnr = current("artnr");
    if (!services_.dema1 || !artnr) return false;
    return services_.dema1(artnr->number(), c.value);
  }
  return true;
}

void Frmgt::ck_valid(grid::HostCall& c) {
  if (c.column < 0 || c.column >= static_cast<int>(columns().size())) return;
  const std::optional<bool> written = tick(c);
  if (written && !*written) c.value = rt::Value::logical(!truthy(c.value));  // taken back
}

std::optional<bool> Frmgt::tick(const grid::HostCall& c) {
  const grid::ColumnInfo& col = columns()[c.column];
  const trans::FrmgtMark mark = trans::frmgt_mark(col.alias, col.source);
  if (mark == trans::FrmgtMark::None) return std::nullopt;
  auto line = current_line();
  if (!services_.marks || !line) return false;
  const std::string_view op = trans::frmgt_mark_operation(mark);
  const int oplevel = !op.empty() && services_.proglevel ? services_.proglevel(op) : 0;
  auto r = services_.marks->tick(mark, {line->fetr, line->fldo, line->nrdo}, truthy(c.value),
                                 ulevel().value_or(99), oplevel);
  if (!r && messages()) messages()->ww(-1, r.error().message);
  if (!r || !*r) return false;
  // Every line of the document shows the header's mark: the grid is read again.
  QTimer::singleShot(0, this, [this] { refresh(); });
  return true;
}

bool Frmgt::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
    // The view repaints its rows and headers whenever the window is activated or left, as the
    // lookup lists opened over the document window do at every line; where the active and
    // inactive colours are the same that draws what is already there. The widgets inside the
    // viewport (a cell's editor) are told as the viewport would tell them.
    auto* viewport = qobject_cast<QWidget*>(watched);
    const bool ours = viewport == grd1().viewport() ||
                      viewport == grd1().horizontalHeader()->viewport() ||
                      viewport == grd1().verticalHeader()->viewport();
    // The rows are drawn in the colours of their view, the viewport's parent.
    auto same = [](const QWidget* w) {
      return w->palette().isEqual(QPalette::Active, QPalette::Inactive);
    };
    if (ours && same(viewport) && same(viewport->parentWidget())) {
      for (QObject* o : viewport->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && w->isVisible() && !w->isWindow()) QCoreApplication::sendEvent(w, event);
      }
      return true;
    }
  }
  if (watched == grd1().viewport() && event->type() == QEvent::MouseButtonDblClick) {
    const QModelIndex i = grd1().indexAt(static_cast<QMouseEvent*>(event)->pos());
    if (i.isValid()) {
      grd1().setCurrentIndex(i);
      if (on_double_click(i.column())) return true;
    }
  }
  return Frmg::eventFilter(watched, event);
}

bool Frmgt::on_double_click(int column) {
  if (column < 0 || column >= static_cast<int>(columns().size())) return false;
  if (!services_.wachit || !trans::frmgt_wachit(settings_.kind, columns()[column].source,
                                                settings_.issqs, settings_.use_cstoc))
    return false;
  services_.wachit->wachit("record", *this);
  return true;
}

void Frmgt::on_current(int column) {
  const std::string text = statusbartext(column);
  if (!text.empty() && messages()) messages()->ww(1, text);
}

bool Frmgt::refresh() {
  poz("save");
  where();
  const bool ok = dorefresh();
  poz("go");
  return ok;
}

std::optional<Frmgt::LinesSeen> Frmgt::lines_now() {
  rt::WorkArea* lines = session().area(settings_.line_alias);
  if (!lines) return std::nullopt;
  auto count = lines->table().refresh_count();
  if (!count) return std::nullopt;
  return LinesSeen{lines->dbf(), *count, lines->others_stamp(), query().cache.runs(), 0};
}

void Frmgt::query_starts() { starting_ = lines_now(); }

void Frmgt::query_done(bool ran) {
  if (!ran) return;
  // The count taken before the run: a line that came in while it ran is not trusted.
  seen_ = starting_;
  rt::WorkArea* cursor = session().area(cursor_name());
  if (seen_ && cursor) {
    seen_->run = query().cache.runs();
    seen_->cursor = cursor->opening();
  } else {
    seen_.reset();
  }
  rows_.clear();
  rows_run_ = -1;
}

bool Frmgt::line_recorded(const trans::GridLine& line) {
  if (follow_line(line)) return true;
  return refresh();
}

namespace {

std::string document_key(std::string_view fldo, const rt::Decimal& nrdo) {
  return trimmed(std::string(fldo)) + "/" + nrdo.to_string();
}

}  // namespace

bool Frmgt::index_rows(rt::WorkArea& cursor) {
  rows_.clear();
  rows_run_ = -1;
  rt::dbf::Table& t = cursor.table();
  const auto f_fldo = t.field_index("fldo"), f_nrdo = t.field_index("nrdo"),
             f_no = t.field_index("no");
  if (!f_fldo || !f_nrdo || !f_no) return false;
  const size_t size = t.structure().record_size;
  const uint32_t n = cursor.reccount();
  std::string block;
  for (uint32_t first = 1; first <= n;) {
    auto got = t.read_block(first, std::min<uint32_t>(4096, n - first + 1), block);
    if (!got || *got == 0) return false;
    for (uint32_t i = 0; i < *got; ++i) {
      const std::string_view rec(block.data() + i * size, size);
      auto f = t.value(rec, *f_fldo);
      auto d = t.value(rec, *f_nrdo);
      auto no = t.value(rec, *f_no);
      if (!f || !d || !no) return false;
      if (f->is_null() || d->is_null()) continue;  // no document: never followed
      auto& rows = rows_[document_key(f->text(), d->number())];
      long long k = 0;
      if (rec[0] == '*' || !no->whole_number(k) ||
          !rows.emplace(k, static_cast<int32_t>(first + i)).second)
        rows.emplace(kUnfollowed, 0);
    }
    first += *got;
  }
  rows_run_ = seen_ ? seen_->run : -1;
  return true;
}

bool Frmgt::follow_line(const trans::GridLine& line) {
  if (settings_.issqs || runner || rstype() != 3 || !seen_) return false;
  grid::GridModel* m = model();
  rt::WorkArea* cursor = m ? m->area() : nullptr;
  if (!cursor || !rt::ascii_iequal(cursor->alias(), cursor_name()) ||
      cursor->opening() != seen_->cursor)
    return false;
  // A cursor the user ordered, filtered or is editing is the statement's to make again.
  if (!cursor->order().empty() || !cursor->filter().empty() || cursor->has_changes()) return false;
  // The statement a refresh would run, and the cursor its last run.
  where();
  mksqls();
  if (!sql.cgrby.empty() || !sql.chaving.empty() || !sql.cordeby.empty()) return false;
  if (query().cache.runs() != seen_->run ||
      !query().cache.holds(query_statement(), query().cursor(), sql.params))
    return false;
  // Since that run only the recorded line came into the lines table.
  const std::optional<LinesSeen> now = lines_now();
  if (!now || now->file != seen_->file || now->count != seen_->count + 1) return false;
  // Nor did another station write a line in place (a line changed or removed there).
  if (!now->others || now->others != seen_->others) return false;
  long long recorded = 0;
  if (!rt::Value::numeric(line.no).whole_number(recorded)) return false;
  const std::string fldo = trimmed(line.fldo);

  // The document's lines read again by the same statement.
  grid::SqlParts one = sql;
  const std::string t = grid::shal(settings_.line_alias);
  one.cwhere += "and " + t + ".fldo=?qp_lfldo and " + t + ".nrdo=?qp_lnrdo ";
  one.params["qp_lfldo"] = rt::Value::character(line.fldo);
  one.params["qp_lnrdo"] = rt::Value::numeric(line.nrdo);
  const std::string lines_cursor = query().cursor() + "_l";
  if (messages()) messages()->ww(1, "Asteptati..");
  grid::LocalRunner local(session());
  if (!local.run(grid::statement(one), lines_cursor, one.params)) return false;
  struct Gone {
    rt::Session& s;
    std::string alias, back;
    ~Gone() {
      (void)s.close(alias);
      (void)s.select(back);
    }
  } gone{session(), lines_cursor, cursor_name()};
  rt::WorkArea* read = session().area(lines_cursor);
  if (!read || read->afields().size() != cursor->afields().size()) return false;
  {
    const auto a = read->afields(), b = cursor->afields();
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i].name != b[i].name || a[i].type != b[i].type || a[i].width != b[i].width ||
          a[i].decimals != b[i].decimals || a[i].nullable != b[i].nullable)
        return false;
  }
  std::vector<int64_t> nos;
  std::vector<int32_t> records;
  const auto f_no = read->field_index("no");
  if (!f_no) return false;
  for (uint32_t r = 1; r <= read->reccount(); ++r) {
    if (!read->go(static_cast<int32_t>(r))) return false;
    if (read->deleted()) continue;
    auto no = read->value(*f_no);
    long long k = 0;
    if (!no || !no->whole_number(k)) return false;
    nos.push_back(k);
    records.push_back(static_cast<int32_t>(r));
  }
  // The rows the cursor holds of the document.
  if (rows_run_ != seen_->run && !index_rows(*cursor)) return false;
  std::map<int64_t, int32_t>& shown = rows_[document_key(fldo, line.nrdo)];
  if (shown.count(kUnfollowed) > 0) return false;
  const auto plan = trans::frmgt_rows_plan(shown, nos, recorded);
  if (!plan) return false;
  rt::dbf::Record rec;
  for (const auto& [i, r] : plan->rewrite) {
    if (!cursor->table().read(static_cast<uint32_t>(r), rec) || rec.deleted()) return false;
  }

  // Each line shown is written again where it differs, the recorded one added; the cursor's
  // pointer is put back.
  poz("save");
  const int32_t at = cursor->eof() ? 0 : cursor->recno();
  auto values_of = [&](size_t i) -> std::optional<rt::NameValues> {
    if (!read->go(records[i])) return std::nullopt;
    auto v = read->scatter();
    if (!v) return std::nullopt;
    return std::move(*v);
  };
  bool written = true;
  for (const auto& [i, r] : plan->rewrite) {
    auto fresh = values_of(i);
    written = fresh && cursor->go(r);
    if (!written) break;
    auto held = cursor->scatter();
    bool same = held && held->size() == fresh->size();
    for (size_t k = 0; same && k < fresh->size(); ++k)
      same =
          (*held)[k].first == (*fresh)[k].first && (*held)[k].second.identical((*fresh)[k].second);
    if (!same && !cursor->gather(*fresh)) written = false;
    if (!written) break;
  }
  int32_t added = 0;
  if (written) {
    auto fresh = values_of(plan->append);
    written = fresh && cursor->append_blank() && cursor->gather(*fresh);
    added = cursor->recno();
  }
  (void)(at > 0 ? cursor->go(at) : cursor->go_eof());
  if (!written) return false;
  shown.emplace(recorded, added);
  seen_->count = now->count;
  if (messages()) messages()->ww(0);
  query().state.moved();
  cursor_rewritten();
  poz("go");
  return true;
}

void Frmgt::config() {
  if (services_.config) services_.config(*this);
  button("CmdConfig")
      ->setStatusTip(QString::fromStdString(shell::frmgt_config_status(settings_.frmgt_dat1)));
  (void)refresh();
}

}  // namespace ui
