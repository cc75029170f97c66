/*
 * Builds one SQL statement that lists the drafts with partner and chain level, copies the answer
 * into a local cursor and reads the picked row back from there. For a picked draft, a second
 * statement fetches its lines through an adapter, and they pass through a dbf file that is
 * reopened as a table. Both statements use binary comparisons, so codes that differ only in case,
 * such as va/fa and va/FA, stay apart. The other functions create or remove database objects:
 * views cloned by rewriting their SQL text, procedures, and the drafts table.
 */
#include "flows/drafts/drafts.h"

#include <fmt/format.h>

#include <filesystem>

#include "data/sql/commands/server_probes.h"
#include "data/sql/connection/server_query.h"
#include "data/sql/views/creaview.h"
#include "flows/bound_params.h"
#include "flows/creaproc.h"
#include "flows/generation/generation_adapter.h"
#include "lib/values/local_names.h"
#include "lib/values/text_helpers.h"
#include "runtime/dbc/container.h"
#include "runtime/session/keep_selected.h"
#include "runtime/session/transfer.h"
#include "runtime/value/ascii.h"

namespace flows::drafts {
namespace {

// Decides where replace_table ends a word. Letters, digits, `_` and `$` all belong to it, so
// `ctrank` is compared whole and does not match `ctran`.
bool ident_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$';
}

// The level of a chain's header `x` on the drafts lookup, by the document being entered.
std::string level_case(const Entering& e) {
  struct Step {
    const char* ft;
    const char* fd;  // "" any form; "!BO" any form but BO
    int level;
  };
  std::vector<Step> steps;
  if (e.fetr == "va" && e.fldo == "BO") {
    // The same header can rank differently by what is being entered: va/FA counts 1 here but 4
    // when a va of another form is entered.
    steps = {{"re", "FA", 1}, {"va", "FA", 1}, {"va", "BO", 4}};
  } else if (e.fetr == "va") {
    steps = {{"re", "FA", 1}, {"va", "!BO", 4}};
  } else {
    // Case carries meaning in this list: va/fa gives 3 and va/FA gives 4, which is why the
    // conditions below compare binary.
    steps = {{"re", "FA", 1}, {"cc", "OF", 1}, {"cc", "CD", 2}, {"va", "fa", 3},
             {"to", "av", 3}, {"va", "FA", 4}, {"to", "AV", 4}};
  }
  // For va/FA this yields: case when re/FA then 1 when va with a form other than BO then 4 else 0
  // end. The first matching step wins, and a header outside the list counts 0.
  std::string out = "case";
  for (const Step& s : steps) {
    std::string form;
    if (std::string_view(s.fd) == "!BO") {
      form = "binary x.fldo <> binary 'BO'";
    } else {
      form = fmt::format("binary x.fldo = binary '{}'", s.fd);
    }
    out += fmt::format(" when binary x.fetr = binary '{}' and {} then {}", s.ft, form, s.level);
  }
  return out + " else 0 end";
}

// The drafts a document being entered may use.
std::string kind_condition(const Entering& e) {
  if (e.fetr == "va" && e.fldo == "BO") return " and binary d.fetr = binary 'va'";
  if (e.fetr == "va") return " and binary d.fetr = binary 're'";
  return {};
}

// The draft's kind, with `td` for some kinds, selects the table and the header field that give the
// partner's name. A `to` with td 'c' looks up cli by dest, while one with a null or blank td looks
// up lopa by dest. A lookup without a match gives null, which draft_rows turns into an empty text.
constexpr std::string_view kPartner =
    "case when binary d.fetr = binary 're' or (binary d.fetr = binary 'ti' and trim(h.td) = 'f') "
    "then (select p.denu from fur p where p.codi = h.surs limit 1) "
    "when binary d.fetr in (binary 'cc', binary 'va') or (binary d.fetr in (binary 'to', binary "
    "'ts') and trim(h.td) = 'c') then (select p.denu from cli p where p.codi = h.dest limit 1) "
    "when binary d.fetr = binary 'co' then (select p.denu from scoco p where p.codi = h.dest "
    "limit 1) "
    "when binary d.fetr in (binary 'to', binary 'ti', binary 'ts') and trim(coalesce(h.td, '')) "
    "= '' then (select p.lopa from lopa p where p.lp = h.dest limit 1) else '' end";

// Filter column names are written into the SQL text and cannot be bound like values, so draft_rows
// accepts just these names, in this exact case.
bool known_column(std::string_view c) {
  for (std::string_view k : {"fetr", "fldo", "nrdo", "data", "extern", "level", "link"})
    if (c == k) return true;
  return false;
}

// Brings the forms a number can arrive in to one type, for server rows and cursor fields alike.
// Null becomes 0, a logical 1 or 0, and a text is trimmed and parsed; anything that gives no
// integer is an error and not a silent 0.
rt::Result<int64_t> cell_int(const rt::Value& v) {
  if (v.is_null()) return int64_t{0};
  if (v.type() == rt::Type::Integer) return static_cast<int64_t>(v.as_int());
  long long n = 0;
  if (v.is_number() && v.number().try_int64(n)) return static_cast<int64_t>(n);
  if (v.type() == rt::Type::Logical) return static_cast<int64_t>(v.logical() ? 1 : 0);
  if (v.type() == rt::Type::Character) {
    auto d = rt::Decimal::parse(lib::trimmed(v.text()));
    if (d && d->try_int64(n)) return static_cast<int64_t>(n);
  }
  return rt::Error(rt::err::kDataTypeMismatch, "fddf: a number column holds no number");
}

// A null or a value of another type gives the default date, not an error.
rt::Date cell_date(const rt::Value& v) {
  if (v.type() == rt::Type::Date) return v.date();
  if (v.type() == rt::Type::DateTime) return v.datetime().date();
  return {};
}

// Names must match those used in write_cursor and cursor_row; the 30 characters of `extern` match
// the cut made in the draft_rows query.
constexpr std::string_view kCursorFields =
    "fetr C(2), fldo C(2), nrdo I, data D, extern C(30), level I, link L";

// Lists the same columns in the same order as the select in ca_reva_select; change both together.
constexpr std::string_view kSchema =
    "det L, denumire C(100), pvofer N(14,4), pftva N(14,4), cant N(10,3), artnr N(8), tva N(2), "
    "redu N(5,1), no I, cantit C(10), tcant_ N(10,3), semmi C(1), t_c N(3), t_c1 N(3), "
    "adaosmin N(6,1), adaosmed N(6,1), redu1 N(5,1), prvr N(14,4), prre N(14,4), lpre C(25)";

}  // namespace

// One pass copies literals, separators and words in turn, so text already replaced is not scanned
// again. With ctran to tran, "select ctran.no, a.ctran from `CTRAN`" becomes "select tran.no,
// a.ctran from `tran`"; the back quotes are copied as separators.
std::string replace_table(std::string_view text, std::string_view from, std::string_view to) {
  const std::string wanted = rt::ascii_lower(from);
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\'' || c == '"') {  // a text literal stays as it is
      size_t j = i + 1;
      while (j < text.size() && text[j] != c) j += text[j] == '\\' ? 2 : 1;
      // An unclosed literal, or a backslash as the last character, can leave j at or past the end;
      // the clamp keeps the next position inside the text.
      j = std::min(j + 1, text.size());
      out.append(text.substr(i, j - i));
      i = j;
      continue;
    }
    if (!ident_char(c)) {
      out += c;
      ++i;
      continue;
    }
    size_t j = i;
    while (j < text.size() && ident_char(text[j])) ++j;
    const std::string_view word = text.substr(i, j - i);
    // A name after a dot is a column of a table, not a table.
    size_t before = i;
    // Steps over an opening back quote so that a.`ctran` is recognised as qualified, just like
    // a.ctran.
    if (before > 0 && text[before - 1] == '`') --before;
    const bool qualified = before > 0 && text[before - 1] == '.';
    if (!qualified && rt::ascii_lower(word) == wanted) {
      out.append(to);
    } else {
      out.append(word);
    }
    i = j;
  }
  return out;
}

bool cloneview3(rt::odbc::Connection& connection, const std::string& dbc_path,
                std::string_view vname, lib::Messages& messages) {
  std::string name(vname);
  // Replaces the first "01", so STOC01 gives STOC03. A name without it stays unchanged and ends in
  // false below, either as an existing view or as a missing source.
  if (auto at = name.find("01"); at != std::string::npos) name.replace(at, 2, "03");
  std::error_code ec;
  if (!std::filesystem::exists(dbc_path, ec)) return false;
  auto cat = rt::dbc::read(dbc_path);
  if (!cat) {
    messages.warn(cat.error().message);
    return false;
  }
  if (cat->view(name) != nullptr) return false;
  const rt::dbc::ViewEntry* source = cat->view(vname);
  if (source == nullptr) return false;
  const std::string text = replace_table(source->sql, "ctran", "tran");
  sql::ViewSpec view;
  view.view = name;
  // A source view that names no connection gets cn1 for its copy.
  const std::string connection_name = source->connection.empty() ? "cn1" : source->connection;
  view.connection = connection_name;
  view.sql = text;
  auto made = sql::creaview(connection, dbc_path, view);
  if (!made) {
    messages.warn(made.error().message);
    return false;
  }
  // creaview answers on two levels: an error was shown above, while a plain false means nothing
  // was created and passes without a message.
  if (!*made) return false;
  messages.ww(0.8, "dbc.view [" + name + "] created..");
  return true;
}

int chkdbc(sql::SqcmdEnv& env, rt::odbc::Connection& connection, const std::string& dbc_path,
           int user_level) {
  if (user_level != 1) return 0;
  // Each object is tried on its own; one that fails or already exists adds 0 and does not stop the
  // rest.
  int made = 0;
  for (std::string_view v : {"STOC01", "LPK01"})
    made += cloneview3(connection, dbc_path, v, env.messages) ? 1 : 0;
  for (std::string_view p : {"addfsd20", "addfsd21"}) made += creaproc(env, p) ? 1 : 0;
  return made;
}

rt::Result<std::vector<DraftRow>> draft_rows(rt::odbc::Connection& connection,
                                             const Entering& entering,
                                             const std::vector<QuickFilter>& filters) {
  BoundParams p;
  // Plain equality leaves an index usable, and the binary comparisons then separate codes that
  // differ only in case. Headers whose kind is not in lower case are left out of the chain.
  const std::string chain =
      "x.ft = h.ft and x.fd = h.fd and x.nd = h.nd and binary x.ft = binary h.ft and binary x.fd "
      "= binary h.fd and binary x.fetr = binary lower(x.fetr)";
  // The inner select is wrapped as r so that filters can refer to computed columns such as `level`
  // and `extern`; "where 1 = 1" lets each condition start with "and". A draft without a header, or
  // whose header has a blank ft, gets level 0. If a chain holds re/FA and va/FA while a va/FA is
  // entered, their levels are 1 and 4, and max gives 4.
  std::string sql = fmt::format(
      "select r.* from (select d.id, d.fetr, d.fldo, d.nrdo, d.data, left(coalesce({}, ''), 30) "
      "as `extern`, if(h.fetr is null or trim(coalesce(h.ft, '')) = '', 0, coalesce((select "
      "max({}) from fisdoc x where {}), 0)) as `level`, d.trlink as `link` from fddf d left join "
      "fisdoc h on h.fetr = d.fetr and h.fldo = d.fldo and h.nrdo = d.nrdo and binary h.fetr = "
      "binary d.fetr and binary h.fldo = binary d.fldo where binary d.fetr = binary "
      "lower(d.fetr){}) r where 1 = 1",
      kPartner, level_case(entering), chain, kind_condition(entering));
  for (const QuickFilter& f : filters) {
    if (!known_column(f.column))
      return rt::Error(rt::err::kFieldNotFound, "Coloana " + f.column + " nu exista.");
    // A text is trimmed and compared twice against the same bound parameter, the second time
    // binary, so the filter distinguishes case. Other types need a single comparison.
    if (f.value.type() == rt::Type::Character) {
      const std::string v = p.text(lib::trimmed(f.value.text()));
      sql += fmt::format(" and r.`{0}` = {1} and binary r.`{0}` = binary {1}", f.column, v);
    } else {
      sql += fmt::format(" and r.`{}` = {}", f.column, p.add(f.value));
    }
  }
  sql += " order by r.id";
  auto result = sql::server_query(connection, sql, p.lookup());
  if (!result) return result.error();
  std::vector<DraftRow> rows;
  for (const auto& r : result->rows) {
    // Cells are read by position: 0 is the id, used just for sorting, and 1 to 7 follow the select
    // list from fetr to link.
    if (r.size() < 8) return rt::Error(rt::err::kFieldNotFound, "fddf: columns missing");
    DraftRow row;
    row.fetr = sql::cell_text(r[1]);
    row.fldo = sql::cell_text(r[2]);
    auto nrdo = cell_int(r[3]);
    if (!nrdo) return nrdo.error();
    row.nrdo = *nrdo;
    row.data = cell_date(r[4]);
    row.partner = sql::cell_text(r[5]);
    auto level = cell_int(r[6]);
    if (!level) return level.error();
    row.level = static_cast<int>(*level);
    auto link = cell_int(r[7]);
    if (!link) return link.error();
    row.link = *link != 0;
    rows.push_back(std::move(row));
  }
  return rows;
}

rt::Status write_cursor(rt::Session& session, const std::vector<DraftRow>& rows,
                        const std::string& alias) {
  // Creating or filling the cursor may select another work area; this guard brings the caller's
  // back on every return.
  rt::KeepSelected keep(session);
  // An open cursor is emptied in place: the lookup's grid may be showing it.
  if (auto open = session.find(alias)) {
    if (rt::Status st = (*open)->zap(); !st.is_ok()) return st;
  } else {
    auto c = session.create_cursor(alias, kCursorFields);
    if (!c) return c.error();
  }
  // Records are appended in the order of the rows, so rows[i] becomes record i + 1.
  // DraftsPage::fill depends on this to position the cursor.
  for (const DraftRow& r : rows) {
    rt::Status st = session.insert_into(alias, {{"fetr", rt::Value::character(r.fetr)},
                                                {"fldo", rt::Value::character(r.fldo)},
                                                {"nrdo", rt::Value::integer(int32_t(r.nrdo))},
                                                {"data", rt::Value::date(r.data)},
                                                {"extern", rt::Value::character(r.partner)},
                                                {"level", rt::Value::integer(r.level)},
                                                {"link", rt::Value::logical(r.link)}});
    if (!st.is_ok()) return st;
  }
  if (auto w = session.find(alias)) (void)(*w)->go_top();
  return rt::Status::ok();
}

rt::Result<std::optional<DraftRow>> cursor_row(rt::Session& session, const std::string& alias) {
  auto found = session.find(alias);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  // No current row is a normal answer and gives nullopt, whereas a cursor that is not open has
  // already returned an error above.
  if (w.eof() || w.bof() || w.reccount() == 0) return std::optional<DraftRow>();
  DraftRow row;
  // Character fields are padded to their width, so the text is trimmed before it serves as a key.
  auto text = [&](const char* f) -> rt::Result<std::string> {
    auto v = w.value(f);
    if (!v) return v.error();
    return v->is_null() ? std::string() : lib::trimmed(v->text());
  };
  auto number = [&](const char* f) -> rt::Result<int64_t> {
    auto v = w.value(f);
    if (!v) return v.error();
    return cell_int(*v);
  };
  auto ft = text("fetr");
  if (!ft) return ft.error();
  auto fd = text("fldo");
  if (!fd) return fd.error();
  auto ext = text("extern");
  if (!ext) return ext.error();
  auto nd = number("nrdo");
  if (!nd) return nd.error();
  auto lv = number("level");
  if (!lv) return lv.error();
  auto ln = number("link");
  if (!ln) return ln.error();
  auto dt = w.value("data");
  if (!dt) return dt.error();
  row.fetr = *ft;
  row.fldo = *fd;
  row.partner = *ext;
  row.nrdo = *nd;
  row.level = static_cast<int>(*lv);
  row.link = *ln != 0;
  row.data = cell_date(*dt);
  return std::optional<DraftRow>(row);
}

std::string ca_reva_select() {
  // The inner join with tran gives no rows for a draft without lines, while the left joins keep a
  // line whose article or lpk row is missing, with 0 or an empty text instead. For a receipt line
  // with price 10.10 and prun 8.5, whose article now costs 12.5, pvofer is 10.10, pftva and prvr
  // are 12.5 and prre is 8.5. In a sale draft pftva would be 10.10.
  return "select 0 as det, left(trim(concat(trim(coalesce(f.dema, '')), ' ', "
         "trim(coalesce(f.cath, '')))), 100) as denumire, t.prva as pvofer, if(binary d.fetr = "
         "binary 'va', t.prva, coalesce(f.prva, 0)) as pftva, t.cant as cant, t.artnr as artnr, "
         "if(binary d.fetr = binary 'va', t.tva, coalesce(f.tva, 0)) as tva, 0 as redu, t.no as "
         "no, '' as cantit, t.cant as tcant_, '-' as semmi, 0 as t_c, 0 as t_c1, 0 as adaosmin, "
         "0 as adaosmed, 0 as redu1, coalesce(f.prva, 0) as prvr, t.prun as prre, "
         "coalesce(l.lopa, '') as lpre from fddf d join tran t on t.fetr = d.fetr and t.fldo = "
         "d.fldo and t.nrdo = d.nrdo and binary t.fetr = binary d.fetr and binary t.fldo = binary "
         "d.fldo left join fismat f on f.artnr = t.artnr left join lpk l on l.tl = t.tl and l.lp "
         "= t.lp where d.fetr = ?ft01 and d.fldo = ?fd01 and d.nrdo = ?nd01 and binary d.fetr = "
         "binary ?ft01 and binary d.fldo = binary ?fd01 order by t.no";
}

rt::Status sel(rt::Session& session, sql::SQS& sqs, lib::Messages& messages,
               const std::string& folder, std::string_view hst, const Link& draft) {
  if (hst != "reva_") return rt::Status::ok();
  rt::KeepSelected keep(session);
  // The alias must be free, since both the adapter's cursor and the table opened at the end use
  // it.
  if (session.used("traut")) (void)session.close("traut");
  // The draft's key reaches the statement bound, ahead of the session's own variables.
  rt::Resolver* outer = session.outer();
  lib::LocalNames key(outer);
  key.set("ft01", rt::Value::character(draft.ft));
  key.set("fd01", rt::Value::character(draft.fd));
  key.set("nd01", rt::Value::numeric(rt::Decimal(draft.nd)));
  session.set_outer(&key);
  const std::string path = (std::filesystem::path(folder) / "traut.dbf").string();
  {
    // The inner block ends the adapter's life before the file is opened under the same alias.
    GenerationAdapter ca(sql::AdapterServices{session, sqs, messages}, "traut", ca_reva_select(),
                         std::string(kSchema));
    ca.allowdelete = false;
    const bool filled = ca.fill();
    // The session holds a pointer to the local `key`, so the outer resolver is put back right
    // after the fill, before any return can leave that pointer dangling.
    session.set_outer(outer);
    if (!filled) return rt::Error(rt::err::kOdbc, "Liniile ciornei nu s-au putut citi.");
    rt::WorkArea* w = session.area("traut");
    if (w == nullptr) return rt::Error(rt::err::kAliasNotFound, "traut");
    // Detached, the cursor is a plain one the adapter no longer answers for.
    (void)ca.cdetach();
    // The lines are written to the file while the cursor is still open; the cursor is then closed
    // and the file takes over its alias, so later code works on a table and not on the adapter's
    // result.
    if (auto n = rt::copy_to(*w, path); !n) {
      (void)session.close("traut");
      return n.error();
    }
    (void)session.close("traut");
  }
  rt::UseOptions o;
  o.alias = "traut";
  o.in = 0;
  o.mode = rt::dbf::OpenMode::Exclusive;
  auto opened = session.use(path, o);
  if (!opened) return opened.error();
  (void)(*opened)->go_top();
  return rt::Status::ok();
}

bool delete_drafts(sql::SqcmdEnv& env, int user_level, DeleteScreen& screen) {
  if (user_level != 1 && user_level != 2) return false;
  if (!screen.ask(kAskDelete)) return false;
  // The drop is sent only when the table exists. A missing table and a refused drop share the same
  // message, and both still return true because the double click was handled.
  if (sql::existstable(env, "fddf") && sql::sqcmd(env, "drop table `fddf`").command->ok()) {
    screen.timed("-//-",
                 {"S-a sters fisierul cu ciorne.", "Se va recrea la receptii - listare <Ciorne>"},
                 500);
  } else {
    env.messages.ww(0.5, kNotDone);
  }
  return true;
}

}  // namespace flows::drafts
