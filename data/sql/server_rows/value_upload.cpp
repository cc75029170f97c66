/*
 * Sends values computed from the rows of the selected cursor to the server in batches of multi-row
 * inserts. senduvalg() fills the temporary table u_, which it makes first, and sendival() an
 * existing table. Both describe the job in an Upload, have prepare() compile the expressions, and
 * pass it to upload(), which scans the cursor, collects rows in an UploadBatch and calls send()
 * when the batch is full. The statement text carries only parameter names; BatchValues, standing
 * in as the session's outer resolver, supplies their values while the statement runs.
 */
#include "data/sql/server_rows/value_upload.h"

#include <fmt/format.h>

#include <map>
#include <optional>

#include "data/sql/statement_text/names.h"
#include "lib/collections/list_procs.h"
#include "lib/values/text_form.h"
#include "runtime/expr/expression.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace sql {
namespace {

// The bound parameters of a batch are the variables u__v1, u__v2, ... of the session while the
// batch runs; every other name goes on to the resolver the session had.
constexpr std::string_view kParameter = "u__v";

// Registers its own address with the session, so it cannot be copied, and it must be destroyed
// before the resolver it replaced, to which it hands the place back. Slots have to mean one thing
// to the caller although they come from two sources, so entries_ records for each number whether
// it is a batch value or a slot of the previous resolver.
class BatchValues : public rt::Resolver {
 public:
  explicit BatchValues(rt::Session& session) : session_(session), previous_(session.outer()) {
    session_.set_outer(this);
  }
  ~BatchValues() override { session_.set_outer(previous_); }
  BatchValues(const BatchValues&) = delete;
  BatchValues& operator=(const BatchValues&) = delete;

  // Slots already given out stay valid and read the new batch, but pointers obtained from peek()
  // into the old values do not survive this.
  void set(std::vector<rt::Value> values) { values_ = std::move(values); }

  rt::Result<rt::Slot> bind(const rt::NameRef& ref) override {
    if (ref.alias.empty() && ref.name.starts_with(kParameter)) {
      const std::string_view digits = ref.name.substr(kParameter.size());
      // u__v3 becomes index 2. The upper limit is not tested here but in value(), because the
      // number of values changes with each batch. A name such as u__v0 or u__vx is not a parameter
      // and goes on to the previous resolver.
      size_t n = 0;
      bool ok = !digits.empty();
      for (char c : digits) {
        if (c < '0' || c > '9') ok = false;
        n = n * 10 + static_cast<size_t>(c - '0');
      }
      if (ok && n >= 1) return slot({true, static_cast<rt::Slot>(n - 1)});
    }
    if (!previous_)
      return rt::Error(rt::err::kVariableNotFound,
                       fmt::format("Variable '{}' is not found", ref.name));
    auto s = previous_->bind(ref);
    if (!s) return s;
    return slot({false, *s});
  }
  rt::Result<rt::Value> value(rt::Slot slot) override {
    const Entry& e = entries_[static_cast<size_t>(slot)];
    // An entry that is not own was made by a successful bind() of the previous resolver, so that
    // resolver is not null here.
    if (!e.own) return previous_->value(e.slot);
    const size_t i = static_cast<size_t>(e.slot);
    if (i >= values_.size())
      return rt::Error(rt::err::kVariableNotFound,
                       fmt::format("Variable '{}{}' is not found", kParameter, i + 1));
    return values_[i];
  }
  const rt::Value* peek(rt::Slot slot) override {
    const Entry& e = entries_[static_cast<size_t>(slot)];
    if (!e.own) return previous_->peek(e.slot);
    const size_t i = static_cast<size_t>(e.slot);
    return i < values_.size() ? &values_[i] : nullptr;
  }
  bool is_array(std::string_view name) override { return previous_ && previous_->is_array(name); }
  rt::Result<rt::Value> array_element(std::string_view name, int row, int col) override {
    return previous_ ? previous_->array_element(name, row, col)
                     : Resolver::array_element(name, row, col);
  }
  rt::Array* array(std::string_view name) override {
    return previous_ ? previous_->array(name) : nullptr;
  }
  rt::Result<rt::Array*> declare_array(std::string_view name) override {
    return previous_ ? previous_->declare_array(name) : Resolver::declare_array(name);
  }
  std::optional<rt::Result<rt::Value>> call(const rt::ExternalCall& c) override {
    return previous_ ? previous_->call(c) : std::nullopt;
  }

 private:
  struct Entry {
    bool own = false;
    rt::Slot slot = 0;
    bool operator<(const Entry& o) const { return std::tie(own, slot) < std::tie(o.own, o.slot); }
  };
  // The same entry gets the same number each time, and entries_ only grows, so a number once given
  // keeps its meaning. Batch value 0 and slot 0 of the previous resolver are different keys and
  // get different numbers.
  rt::Slot slot(Entry e) {
    auto [it, added] = index_.try_emplace(e, static_cast<rt::Slot>(entries_.size()));
    if (added) entries_.push_back(e);
    return it->second;
  }

  rt::Session& session_;
  rt::Resolver* previous_;
  std::vector<rt::Value> values_;
  std::vector<Entry> entries_;
  std::map<Entry, rt::Slot> index_;
};

// The caller's date format, put back when the scan ends however it ends.
class DateFormatGuard {
 public:
  // The old settings are saved in the initialisers, before the body sets year-month-day with a
  // four-digit year and '-' between the parts.
  explicit DateFormatGuard(rt::Settings& s)
      : s_(s), order_(s.date_order), century_(s.century), mark_(s.mark) {
    s_.date_order = rt::DateOrder::Ymd;
    s_.century = true;
    s_.mark = '-';
  }
  ~DateFormatGuard() {
    s_.date_order = order_;
    s_.century = century_;
    s_.mark = mark_;
  }
  DateFormatGuard(const DateFormatGuard&) = delete;
  DateFormatGuard& operator=(const DateFormatGuard&) = delete;

 private:
  rt::Settings& s_;
  rt::DateOrder order_;
  bool century_;
  char mark_;
};

// Pieces are trimmed and empty ones dropped. They are views, so the text must outlive them. The
// delimiter must not be empty, or the search would not move forward. Parentheses and quotes are
// not considered: "str(a,2)" split at "," gives two pieces.
std::vector<std::string_view> split(std::string_view text, std::string_view delimiter) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t next = text.find(delimiter, start);
    if (next == std::string_view::npos) next = text.size();
    const std::string_view piece = rt::trim_blanks(text.substr(start, next - start));
    if (!piece.empty()) out.push_back(piece);
    start = next + delimiter.size();
  }
  return out;
}

rt::Result<std::string> column_list(std::string_view fields) {
  // Turns "a, b" into "`a`,`b`". A list with nothing but blanks and commas is refused, as an
  // insert needs at least one column.
  std::string out;
  for (std::string_view f : split(fields, ",")) {
    if (!is_plain_name(f))
      return rt::Error(rt::err::kSyntax,
                       fmt::format("column \"{}\" of \"{}\" is not a name", f, fields));
    auto q = backquoted(f);
    if (!q) return q.error();
    if (!out.empty()) out += ",";
    out += *q;
  }
  if (out.empty())
    return rt::Error(rt::err::kSyntax, fmt::format("\"{}\" names no column", fields));
  return out;
}

// `like <table>` with the table back-quoted, or a column list whose first parenthesis closes at
// the end, so that nothing can follow the definition.
rt::Result<std::string> table_schema(std::string_view schema) {
  const std::string_view s = rt::trim_blanks(schema);
  const auto refused = [&] {
    return rt::Error(rt::err::kSyntax, fmt::format("\"{}\" is not a table schema", schema));
  };
  // "like art" becomes "like `art`"; everything after the keyword is taken as one table name, so
  // further clauses cannot follow it.
  if (s.size() > 5 && rt::ascii_lower(s.substr(0, 5)) == "like ") {
    auto t = backquoted(rt::trim_blanks(s.substr(5)));
    if (!t) return refused();
    return "like " + *t;
  }
  if (s.size() < 2 || s.front() != '(') return refused();
  // depth counts the open parentheses outside quotes. "(a decimal(6,0))" goes 1, 2, 1, 0 and
  // reaches 0 on its last character; "(a int) x" reaches 0 too early and is refused.
  int depth = 0;
  char quote = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (quote) {
      if (c == '\\') {
        ++i;
      } else if (c == quote) {
        quote = 0;
      }
      continue;
    }
    // Inside quotes, semicolons and comment signs are plain text, so a quoted default may contain
    // them; outside they are refused.
    if (c == '\'' || c == '"' || c == '`') {
      quote = c;
    } else if (c == ';' || c == '#' || (c == '-' && i + 1 < s.size() && s[i + 1] == '-') ||
               (c == '/' && i + 1 < s.size() && s[i + 1] == '*')) {
      return refused();
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (--depth == 0 && i + 1 != s.size()) return refused();
    }
  }
  if (depth != 0 || quote) return refused();
  return std::string(s);
}

// An empty date or datetime is a value locally but goes to the server as null. The type is kept on
// the null.
rt::Value sendable(rt::Value v) {
  if (v.type() == rt::Type::Date && !v.is_null() && v.date().is_empty())
    return rt::Value::null(rt::Type::Date);
  if (v.type() == rt::Type::DateTime && !v.is_null() && v.datetime().is_empty())
    return rt::Value::null(rt::Type::DateTime);
  return v;
}

// One job, filled by the two entry functions and completed by prepare(), which adds exprs. The
// head sent and the head measured are different texts, so head_length must not be taken from
// head.size().
struct Upload {
  std::string head;        // "insert into `t` (`a`,`b`) values "
  size_t head_length = 0;  // of the head as the dialect writes it, for the batch measure
  size_t threshold = 0;
  std::string values;
  std::string delimiter = ",";
  std::string condition;
  size_t columns = 0;
  std::vector<rt::Expression> exprs;
};

// Numbers the values straight through the rows: two rows of two columns give
// (?m.u__v1,?m.u__v2),(?m.u__v3,?m.u__v4). The values must be set before sqcmd(), which looks the
// names up. The batch must hold a row, otherwise the text would end after "values".
void send(SqcmdEnv& env, BatchValues& params, const Upload& u, const UploadBatch& batch) {
  std::string text = u.head;
  std::vector<rt::Value> flat;
  for (size_t r = 0; r < batch.rows().size(); ++r) {
    text += r ? ",(" : "(";
    for (size_t c = 0; c < batch.rows()[r].size(); ++c) {
      flat.push_back(batch.rows()[r][c]);
      text += fmt::format("{}?m.{}{}", c ? "," : "", kParameter, flat.size());
    }
    text += ")";
  }
  params.set(std::move(flat));
  sqcmd(env, text);
}

// The value expressions compiled, checked against the columns, before anything is sent.
rt::Status prepare(SqcmdEnv& env, Upload& u) {
  if (!env.session.current())
    return rt::Error(rt::err::kNoTableInUse, "No table is open in the selected area");
  for (std::string_view e : split(u.values, u.delimiter)) {
    auto x = rt::Expression::compile(e, env.session.settings());
    if (!x) return x.error();
    u.exprs.push_back(std::move(*x));
  }
  // A mismatch, for example values "a" for columns "a,b", is caught before any statement is sent.
  if (u.exprs.size() != u.columns)
    return rt::Error(rt::err::kSyntax, fmt::format("\"{}\" gives {} values for {} columns",
                                                   u.values, u.exprs.size(), u.columns));
  return rt::Status::ok();
}

rt::Result<long long> upload(SqcmdEnv& env, const Upload& u) {
  // prepare() has already refused the case of no open table, so it must have run before this.
  rt::WorkArea* cursor = env.session.current();
  const std::string cond = rt::ascii_lower(rt::trim_blanks(u.condition));
  rt::Scope scope = rt::Scope::all();
  // A blank condition or ".t." leaves the scope at all rows.
  if (!cond.empty() && cond != ".t.") scope.for_(std::string(rt::trim_blanks(u.condition)));

  BatchValues params(env.session);
  UploadBatch batch(u.head_length, u.threshold);
  long long count = 0;
  rt::Status scanned = cursor->scan(scope, [&]() -> rt::Result<bool> {
    std::vector<rt::Value> row;
    size_t length = 0;
    for (const rt::Expression& x : u.exprs) {
      auto v = x.eval(env.session, env.session.settings());
      if (!v) return v.error();
      // One for the comma between values: lengths 3 and 4 give 3 + 1 + 4 = 8.
      if (!row.empty()) ++length;
      // Measured before the value is moved from on the next line.
      length += literal_length(*v);
      row.push_back(sendable(std::move(*v)));
    }
    ++count;
    // The row is already in the batch when add() reports it full, so it goes out with this batch
    // and not with the next.
    if (batch.add(std::move(row), length)) {
      send(env, params, u, batch);
      batch.clear();
    }
    return true;
  });
  // After a failed scan the rows still waiting are not sent, while batches already sent remain
  // sent.
  if (!scanned) return scanned.error();
  // The remainder that did not fill a batch; the test also keeps a scan without rows from sending
  // an empty statement.
  if (!batch.empty()) send(env, params, u, batch);
  return count;
}

}  // namespace

std::string fldsfromschema(std::string_view schema) {
  std::string text(schema);
  // Parenthesised parts go first because their commas would split a column: "codi decimal(6,0),
  // name varchar(20)" becomes "codi decimal, name varchar" and then "codi,name". The definitions
  // must come without parentheses around the whole list, as those would be cut out as well.
  for (size_t open = text.find('('); open != std::string::npos; open = text.find('(')) {
    const size_t close = text.find(')', open);
    if (close == std::string::npos) break;
    text.erase(open, close - open + 1);
  }
  std::string out;
  for (std::string_view piece : split(text, ",")) {
    const size_t blank = piece.find_first_of(" \t");
    if (!out.empty()) out += ",";
    out += std::string(piece.substr(0, blank));
  }
  return out;
}

// The length that a value counts for in the batch measure, although it is sent as a parameter. An
// empty date counts the same as a null, in line with sendable(). Text counts with its quotes and
// whatever the quoting adds.
size_t literal_length(const rt::Value& v) {
  if (v.is_null()) return 4;
  if (v.is_text()) return lib::sql_quote(v.text()).size();
  if (v.type() == rt::Type::Date) return v.date().is_empty() ? 4 : 12;
  if (v.type() == rt::Type::DateTime) return v.datetime().is_empty() ? 4 : 21;
  if (v.is_number()) return v.number().to_string().size();
  return lib::text_form(v).size();
}

UploadBatch::UploadBatch(size_t head_length, size_t threshold)
    : head_length_(head_length), threshold_(threshold), length_(head_length) {}

// A row adds its values' length plus 4: with a head of 25 and values of 8 the length becomes 37.
// The batch is full only above the threshold, not on reaching it, so one long row is still
// accepted and then reported as full.
bool UploadBatch::add(std::vector<rt::Value> row, size_t values_length) {
  length_ += 1 + 1 + values_length + 2;
  rows_.push_back(std::move(row));
  return length_ > threshold_;
}

void UploadBatch::clear() {
  rows_.clear();
  // Back to the head's length and not to 0, since the next statement repeats the head.
  length_ = head_length_;
}

// The schema, the columns and the expressions are checked before the first statement, so a refused
// call leaves an existing u_ untouched. The create is tried only if the drop succeeded.
rt::Result<long long> senduvalg(SqcmdEnv& env, std::string_view schema, std::string_view fields,
                                std::string_view values, std::string_view condition,
                                std::string_view delimiter) {
  auto definition = table_schema(schema);
  if (!definition) return definition.error();
  auto columns = column_list(fields);
  if (!columns) return columns.error();
  Upload u;
  u.head = "insert into `u_` (" + *columns + ") values ";
  // Measured from a text of its own with the fields as the caller wrote them: "a,b" gives 25.
  // Backquotes do not count.
  u.head_length = fmt::format("inse into u_ ({}) values", fields).size();
  u.threshold = kSenduvalgBatch;
  u.values = std::string(values);
  // An empty delimiter must not reach split(), so it becomes a comma.
  u.delimiter = delimiter.empty() ? std::string(",") : std::string(delimiter);
  u.condition = std::string(condition);
  u.columns = split(fields, ",").size();
  if (auto ok = prepare(env, u); !ok) return ok.error();
  // Only this connection's own table is dropped: a permanent `u_` may be another station's.
  if (!sqcmd(env, "drop temporary table if exists `u_`").command->ok() ||
      !sqcmd(env, "create temporary table if not exists `u_` " + *definition).command->ok())
    return rt::Error(rt::err::kOdbc,
                     fmt::format("The work table u_ could not be made as \"{}\"", schema));
  return upload(env, u);
}

rt::Result<long long> sendival(SqcmdEnv& env, std::string_view table, std::string_view fields,
                               std::string_view values, std::string_view condition, bool replace) {
  auto target = backquoted(table);
  if (!target) return target.error();
  auto columns = column_list(fields);
  if (!columns) return columns.error();
  const std::string_view verb = replace ? "replace into " : "insert into ";
  Upload u;
  u.head = std::string(verb) + *target + " (" + *columns + ") values ";
  u.head_length = fmt::format("{}{} ({}) values", verb, table, fields).size();
  u.threshold = kSendivalBatch;
  // Without values the column names serve as the expressions, so each column takes what that name
  // yields on the current row.
  u.values = std::string(values.empty() ? fields : values);
  u.condition = std::string(condition);
  u.columns = split(fields, ",").size();
  if (auto ok = prepare(env, u); !ok) return ok.error();
  // Holds until upload() has returned, so expressions that turn dates into text while the rows are
  // scanned write them as year-month-day.
  DateFormatGuard ymd(env.session.settings());
  return upload(env, u);
}

}  // namespace sql
