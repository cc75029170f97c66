/*
 * Writes and removes the header record of the document held in the shared state, in a local table
 * or, when `server_` is set, in `fisdoc` on the server. updfsd() fills the derived fields, then
 * rewrites the header found under kind, type and number or inserts a new one, with an extension
 * row for the kinds fc and rx. Keys of inserted headers collect in `inserted_`, by which
 * new_header() tells this writer's own header from somebody else's. new_header() belongs before
 * the first line, and remove_new_header() takes its header back when that line is not kept.
 */
#include "transactions/document_writer/header_writer.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "data/documents/keys.h"
#include "data/records/record_insert.h"
#include "data/sql/statement_text/names.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"
#include "transactions/document/kind_set.h"
#include "transactions/document_writer/area_place.h"
#include "transactions/document_writer/live_header.h"
#include "transactions/line_writer/server_exec.h"
#include "transactions/line_writer/table_locks.h"

namespace trans {
namespace {

using lib::trimmed;

// Fields the header writer never takes from the state on a rewrite: the transfer mark belongs
// to the accounting transfer, the creation date stays what it was.
bool kept_on_rewrite(const std::string& name) { return name == "dflag" || name == "datacreat"; }

// The state's `dflag` is the line's; a new header starts untransferred.
bool from_state(const std::string& name) { return name != "dflag"; }

// The empty value of a server column of type `t`.
rt::Value blank_of(char t) {
  // Used for columns the state has no value for, so that an insert can name them too. A type not
  // listed here gets empty text.
  switch (t) {
    case 'N':
    case 'F':
    case 'I':
    case 'Y':
    case 'B':
      return rt::Value::numeric(0);
    case 'D':
      return rt::Value::date(rt::Date{});
    case 'T':
      return rt::Value::datetime(rt::DateTime{});
    case 'L':
      return rt::Value::logical(false);
    default:
      return rt::Value::character("");
  }
}

}  // namespace

// With 12 and 13 the text reads "Numarul 12 a fost folosit intre timp! Documentul primeste numarul
// 13."
std::string renumbered_text(const rt::Decimal& was, const rt::Decimal& now) {
  return fmt::format("Numarul {} a fost folosit intre timp! Documentul primeste numarul {}.",
                     was.to_string(0), now.to_string(0));
}

HeaderWriter::HeaderWriter(rt::Session& session, lib::Messages& messages, State& state,
                           Numbering& numbering, HeaderSettings settings)
    : session_(session),
      messages_(messages),
      state_(state),
      numbering_(numbering),
      settings_(std::move(settings)) {}

// A function in the settings replaces the system date when one is given.
rt::Date HeaderWriter::today() const {
  return settings_.today ? settings_.today() : rt::Date::today();
}

// Runs before each write, so the state itself is changed and a rewrite stores the derived values
// too. For example, a "va" document with `flpl` "BO", `vtftva` 25 and `vttva` 4.75 gets `supl`
// 29.75; with another `flpl` than BO or CR the value in the state stays.
void HeaderWriter::fdmems() {
  Document& d = state_.doc;
  if (is_kind(d.fetr, {"re", "rp", "ti"})) d.dest = 0;
  if (is_kind(d.fetr, {"va", "to", "co"})) d.surs = 0;
  if (is_kind(d.fetr, {"va", "vr"})) {
    const std::string flpl = trimmed(d.flpl);
    if (flpl == "BO" || flpl == "CR") d.supl = (d.vtftva + d.vttva).round(2);
    if (trimmed(d.fldo) == "FA") d.srdo = settings_.seriafa;
  }
}

rt::Result<bool> HeaderWriter::exists() {
  return numbering_.enrdo(state_.doc.fetr, state_.doc.fldo, state_.doc.nrdo);
}

// False without an error means that the write was refused. The flow's page is asked only about an
// inserted header, never about a rewritten one.
rt::Result<bool> HeaderWriter::updfsd() {
  fdmems();
  state_.doc.docuser = settings_.docuser;
  bool inserted = false;
  auto written = server_ ? write_server(inserted) : write_local(inserted);
  if (!written) return written.error();
  if (!*written) return false;
  if (inserted && frames_ && frames_->shows_page2()) {
    // The second action runs only if the first agreed; a refusal by either undoes the insert.
    if (!frames_->of2f_("addfsd1") || !frames_->of2f_("addfsd2")) {
      // The flow refused the new document: the header it was written for goes again.
      if (auto st = server_ ? remove_server(false) : remove_local(); !st) return st.error();
      // Removing the header leaves the fdfc or fisdrx row alone, so that row has to be taken out
      // as well.
      if (auto st = remove_extension_rows(); !st) return st.error();
      return false;
    }
  }
  // A header written from new_header() is not remembered, since the line that follows decides
  // whether it stays.
  if (inserted && !in_new_header_) {
    DocumentKey key{state_.doc.fetr, state_.doc.fldo, state_.doc.nrdo};
    if (std::find(inserted_.begin(), inserted_.end(), key) == inserted_.end())
      inserted_.push_back(std::move(key));
  }
  return true;
}

// Hands over the keys collected so far and leaves the list empty, so a second call does not report
// them again.
std::vector<DocumentKey> HeaderWriter::take_inserted() { return std::exchange(inserted_, {}); }

// Kind fc is matched by kind, type and number, kind rx by number alone, and other kinds have
// nothing to remove. Finding no row counts as success.
rt::Status HeaderWriter::remove_extension_rows() {
  const Document& d = state_.doc;
  const bool fc = is_kind(d.fetr, {"fc"});
  if (!fc && !is_kind(d.fetr, {"rx"})) return {};
  if (server_) {
    auto r = fc ? server_exec(*server_,
                              "delete from `fdfc` where binary `fetr` = ?p0 and binary `fldo` = "
                              "?p1 and `nrdo` = ?p2",
                              {rt::Value::character(trimmed(d.fetr)),
                               rt::Value::character(trimmed(d.fldo)), rt::Value::numeric(d.nrdo)})
                : server_exec(*server_, "delete from `fisdrx` where `nrdo` = ?p0",
                              {rt::Value::numeric(d.nrdo)});
    if (!r) return r.error();
    if (auto c = server_commit(*server_); !c) return c.error();
    return {};
  }
  rt::KeepSelected keep(session_);
  rt::WorkArea* a = session_.area(fc ? settings_.fdfc_alias : settings_.fisdrx_alias);
  if (!a) return {};
  const int32_t here = place_of(*a);
  // The search sits in a lambda so that every early return, errors included, still passes through
  // go_back() below.
  rt::Status done = [&]() -> rt::Status {
    const uint32_t n = a->reccount();
    // The search runs from the last record back, because the row to remove was appended recently.
    // It stops at the first live match, and an empty table skips the loop.
    for (uint32_t r = n; r >= 1; --r) {
      if (auto st = a->go(static_cast<int32_t>(r)); !st) return st;
      if (a->deleted()) continue;
      auto nrdo = a->value("nrdo");
      if (!nrdo) return nrdo.error();
      if (!nrdo->is_number() || nrdo->number() != d.nrdo) continue;
      if (fc) {
        auto k = a->value("fetr");
        auto f = a->value("fldo");
        if (!k) return k.error();
        if (!f) return f.error();
        if (trimmed(k->is_text() ? k->text() : "") != trimmed(d.fetr) ||
            trimmed(f->is_text() ? f->text() : "") != trimmed(d.fldo))
          continue;
      }
      // The lock lives until the function returns, so the record is marked deleted while it is
      // held.
      RecordLock lock(*a, static_cast<int32_t>(r));
      if (auto st = lock.take(); !st) return st;
      return a->delete_records();
    }
    return {};
  }();
  go_back(*a, here);
  return done;
}

// A live header gets only the fields the state knows, while a new one gets a value for each field
// of the table. `inserted` is set only in the second case.
rt::Result<bool> HeaderWriter::write_local(bool& inserted) {
  LiveHeader header(session_);
  auto found = header.seek(settings_.header_alias, settings_.header_tag, state_.doc.fetr,
                           state_.doc.fldo, state_.doc.nrdo);
  if (!found) return found.error();
  rt::WorkArea* a = &header.area();
  // Only a new header gets a creation date, and a date already in the state is kept.
  if (!*found && state_.doc.datacreat.is_empty()) state_.doc.datacreat = today();
  const rt::dbf::Table& t = a->table();
  rt::NameValues values;
  // The blank record supplies the empty value, in the field's own type, for fields the state does
  // not know and for `dflag`.
  const rt::dbf::Record blank = t.blank();
  for (size_t i = 0; i < t.field_count(); ++i) {
    const std::string name = rt::ascii_lower(t.field(i).name);
    std::optional<rt::Value> v = from_state(name) ? state_.get(name) : std::nullopt;
    if (*found) {
      // Skipped fields keep what the record holds; writing a blank here would wipe data that the
      // state does not carry.
      if (kept_on_rewrite(name) || !v) continue;
    } else if (!v) {
      auto b = t.value(blank, i);
      if (!b) return b.error();
      v = *b;
    }
    values.emplace_back(name, *v);
  }
  if (*found) {
    RecordLock lock(*a, a->recno());
    if (auto st = lock.take(); !st) return st.error();
    if (auto st = a->replace(values); !st) return st.error();
    return true;
  }
  // Appended whole: a station stopped half-way leaves no header without its kind and number.
  if (auto st = data::append_whole(*a, values); !st) return st.error();
  inserted = true;
  // When the extension row fails, the new header is removed again and the first error is the one
  // returned.
  if (auto st = extension_rows_local(); !st) {
    (void)remove_local();
    return st.error();
  }
  return true;
}

// An extension table that is not open is passed over without an error, and the document then has
// only its header.
rt::Status HeaderWriter::extension_rows_local() {
  const Document& d = state_.doc;
  if (is_kind(d.fetr, {"fc"}) && session_.area(settings_.fdfc_alias)) {
    return session_.insert_into(settings_.fdfc_alias, {{"fetr", rt::Value::character(d.fetr)},
                                                       {"fldo", rt::Value::character(d.fldo)},
                                                       {"nrdo", rt::Value::numeric(d.nrdo)}});
  }
  if (is_kind(d.fetr, {"rx"}) && session_.area(settings_.fisdrx_alias)) {
    return session_.insert_into(settings_.fisdrx_alias, {{"nrdo", rt::Value::numeric(d.nrdo)}});
  }
  return {};
}

// Counts the headers under the key first, then updates or inserts. The column list comes from the
// structure catalogue, so without an entry for FISDOC nothing is written.
rt::Result<bool> HeaderWriter::write_server(bool& inserted) {
  const sql::VZ_ACTSTRU* t = server_->catalogue.get("FISDOC");
  if (!t) return rt::Error(rt::err::kNoTableInUse, "fisdoc is not in the structure catalogue");
  const Document& d = state_.doc;
  const std::vector<rt::Value> key = {rt::Value::character(trimmed(d.fetr)),
                                      rt::Value::character(trimmed(d.fldo)),
                                      rt::Value::numeric(d.nrdo)};
  // `binary` compares byte by byte, so "re" and "RE" differ and trailing blanks count; this is why
  // the key parts are trimmed.
  const std::string where = "binary `fetr` = ?p0 and binary `fldo` = ?p1 and `nrdo` = ?p2";
  auto n = server_exec(*server_, "select count(*) from `fisdoc` where " + where, key);
  if (!n) return n.error();
  long long count = 0;
  if (auto v = first_value(*n); v) (void)v->whole_number(count);
  if (count > 0) {
    std::string set;
    // The list starts with the three key values, which the condition uses as ?p0 to ?p2, so the
    // first column to set becomes ?p3. Changing this order would break the numbering of the
    // placeholders.
    std::vector<rt::Value> values = key;
    for (const lib::DB_FIELD& field : t->fields.fields()) {
      // The server numbers an autoincrement column itself.
      if (field.autoinc) continue;
      const std::string name = rt::ascii_lower(field.name);
      if (kept_on_rewrite(name) || !from_state(name)) continue;
      std::optional<rt::Value> v = state_.get(name);
      if (!v) continue;
      auto col = sql::backquoted(field.name);
      if (!col) return col.error();
      set += fmt::format("{}{} = ?p{}", set.empty() ? "" : ", ", *col, values.size());
      values.push_back(*v);
    }
    auto r = server_exec(*server_, "update `fisdoc` set " + set + " where " + where, values);
    if (!r) return r.error();
  } else {
    if (state_.doc.datacreat.is_empty()) state_.doc.datacreat = today();
    std::string cols, marks;
    // Here the list starts empty, so the first column is ?p0 and the names, marks and values grow
    // in step.
    std::vector<rt::Value> values;
    for (const lib::DB_FIELD& field : t->fields.fields()) {
      if (field.autoinc) continue;
      const std::string name = rt::ascii_lower(field.name);
      std::optional<rt::Value> v = from_state(name) ? state_.get(name) : std::nullopt;
      if (!v) v = blank_of(field.ftype);
      auto col = sql::backquoted(field.name);
      if (!col) return col.error();
      cols += (cols.empty() ? "" : ", ") + *col;
      marks += fmt::format("{}?p{}", marks.empty() ? "" : ", ", values.size());
      values.push_back(*v);
    }
    auto added =
        server_exec(*server_, "insert into `fisdoc` (" + cols + ") values (" + marks + ")", values);
    if (!added) return added.error();
    inserted = true;
    // A failed extension row takes the header just inserted with it, whether or not lines exist.
    if (auto st = extension_rows_server(); !st) {
      (void)remove_server(false);
      return st.error();
    }
  }
  // The commit comes after the extension row, so it covers both the header and that row.
  if (auto c = server_commit(*server_); !c) return c.error();
  return true;
}

rt::Status HeaderWriter::extension_rows_server() {
  const Document& d = state_.doc;
  if (is_kind(d.fetr, {"fc"})) {
    auto r = server_exec(
        *server_,
        "insert into `fdfc` (`fetr`, `fldo`, `nrdo`, `clivr`, `cert`, `ah`) values (?p0, ?p1, "
        "?p2, '', '', 0)",
        {rt::Value::character(trimmed(d.fetr)), rt::Value::character(trimmed(d.fldo)),
         rt::Value::numeric(d.nrdo)});
    if (!r) return r.error();
  } else if (is_kind(d.fetr, {"rx"})) {
    auto r = server_exec(*server_, "insert into `fisdrx` (`nrdo`) values (?p0)",
                         {rt::Value::numeric(d.nrdo)});
    if (!r) return r.error();
  }
  return {};
}

// Writes the header ahead of the first line, under a new number if somebody else has taken the
// proposed one. With 12 taken and 13 the next free number, the state changes to 13, the user is
// told, and the header is written as 13.
rt::Result<bool> HeaderWriter::new_header() {
  auto taken = exists();
  if (!taken) return taken.error();
  // A header this writer put in ahead of the first line (the note's) is the document's own.
  const DocumentKey key{state_.doc.fetr, state_.doc.fldo, state_.doc.nrdo};
  bool by_other = *taken;
  // The key is used up here: the header is recognized as the writer's own once, keeps its number
  // and is then rewritten by updfsd() instead of inserted.
  if (by_other && std::erase(inserted_, key) > 0) by_other = false;
  if (by_other) {
    const rt::Decimal was = state_.doc.nrdo;
    auto next = numbering_.next_free();
    if (!next) return next.error();
    state_.doc.nrdo = *next;
    messages_.ww(-1, renumbered_text(was, *next));
  }
  // The first line that follows keeps this header or takes it away.
  in_new_header_ = true;
  // The result is held until the flag is lowered, so a failed write does not leave the flag set
  // for later calls.
  auto written = updfsd();
  in_new_header_ = false;
  return written;
}

// On the server the header goes only while no line belongs to it; the local removal makes no such
// check.
rt::Status HeaderWriter::remove_new_header() {
  return server_ ? remove_server(true) : remove_local();
}

// A header that is not there counts as removed.
rt::Status HeaderWriter::remove_local() {
  LiveHeader header(session_);
  auto found = header.seek(settings_.header_alias, settings_.header_tag, state_.doc.fetr,
                           state_.doc.fldo, state_.doc.nrdo);
  if (!found) return found.error();
  if (!*found) return {};
  rt::WorkArea* a = &header.area();
  RecordLock lock(*a, a->recno());
  if (auto st = lock.take(); !st) return st;
  // The kind is put in upper case before the record is marked, for example "re" to "RE", so the
  // deleted record no longer carries the key of a live document and the number can be used again.
  if (auto st = a->replace({{"fetr", rt::Value::character(rt::ascii_upper(state_.doc.fetr))}}); !st)
    return st;
  return a->delete_records();
}

// With `only_without_lines` the test for lines is part of the delete statement itself, so no
// separate query has to be trusted to be still true. The condition uses the same three parameters
// a second time.
rt::Status HeaderWriter::remove_server(bool only_without_lines) {
  const Document& d = state_.doc;
  std::string sql =
      "delete from `fisdoc` where binary `fetr` = ?p0 and binary `fldo` = ?p1 and `nrdo` = ?p2";
  if (only_without_lines) {
    sql +=
        " and not exists (select 1 from `tran` t where t.`fetr` = ?p0 and t.`fldo` = ?p1 and "
        "t.`nrdo` = ?p2)";
  }
  auto r = server_exec(*server_, sql,
                       {rt::Value::character(trimmed(d.fetr)),
                        rt::Value::character(trimmed(d.fldo)), rt::Value::numeric(d.nrdo)});
  if (!r) return r.error();
  if (auto c = server_commit(*server_); !c) return c.error();
  return {};
}

}  // namespace trans
