/*
 * Turns a grid's column declarations into the column list of a select statement, and gathers on
 * the way the tables to join and the names of logical fields. Every declaration goes through
 * Builder::row, which sends it either to a plain table field or to a computed column. Names and
 * expressions are checked before they are added, because they go into the statement as plain text.
 * The join set is completed last, when all columns have named their tables.
 */
#include "data/sql/catalogue/a2sqls.h"

#include <fmt/format.h>

#include "data/sql/catalogue/vztru.h"
#include "data/sql/statement_text/catalogue_names.h"
#include "runtime/value/ascii.h"

namespace sql {

namespace {

// The three parts of `iif(cond, a, b)`: a text that begins with iif( (any case), holds
// exactly two commas and ends with ")".
struct Iif {
  std::string cond, cif, cnot;
};

// Positions are found in the lowered copy and used on the trimmed original, which keeps its case.
// "iif(a=1,x.b,y.c)" has commas at 7 and 11 and the bracket at 15, giving "a=1", "x.b" and "y.c".
// A comma inside the condition or a branch makes three, and the text is then not taken as an iif.
std::optional<Iif> split_iif(std::string_view text) {
  const std::string low = rt::ascii_lower(trimmed(text));
  if (low.rfind("iif(", 0) != 0 || low.back() != ')') return std::nullopt;
  const size_t first = low.find(',');
  if (first == std::string::npos) return std::nullopt;
  const size_t second = low.find(',', first + 1);
  if (second == std::string::npos || low.find(',', second + 1) != std::string::npos) {
    return std::nullopt;
  }
  const std::string t = trimmed(text);
  size_t close = t.find(')', second);
  return Iif{t.substr(4, first - 4), t.substr(first + 1, second - first - 1),
             t.substr(second + 1, close - second - 1)};
}

// An expression that may reach the statement: names, numbers, literals without backslashes,
// blanks, parentheses, commas and operators; nothing that ends a statement, opens a comment
// or quotes a name.
rt::Status check_expression(std::string_view expr, std::string_view what) {
  // Holds the quote character of the open literal, or 0 outside one. Only the same character
  // closes it, so a " inside '...' is plain text; a doubled quote closes the literal and opens it
  // again at once.
  char quote = 0;
  for (size_t i = 0; i < expr.size(); ++i) {
    const char c = expr[i];
    // A backslash is refused even inside a literal, since MySQL may read it as escaping the
    // closing quote, and the tracking here would then disagree with the server. The other marks
    // are refused only outside literals; a single minus or slash passes as an operator.
    const bool bad =
        c == '\\' || (quote == 0 && (c == ';' || c == '#' || c == '`' ||
                                     (c == '-' && i + 1 < expr.size() && expr[i + 1] == '-') ||
                                     (c == '/' && i + 1 < expr.size() && expr[i + 1] == '*')));
    if (bad) {
      return rt::Error(
          rt::err::kSyntax,
          fmt::format("{}: expression \"{}\" holds \"{}\" at position {}", what, expr, c, i + 1));
    }
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    }
  }
  // An open literal would swallow the rest of the statement, including the columns added after
  // this one.
  if (quote != 0) {
    return rt::Error(rt::err::kSyntax,
                     fmt::format("{}: expression \"{}\" leaves a text open", what, expr));
  }
  return {};
}

// `iif(` written `if(` wherever it opens a call.
std::string iif_to_if(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A letter, digit, underscore or dot just before means the letters belong to a longer or
    // qualified name, so "xiif(" stays as it is.
    const bool at_name = i == 0 || !(std::isalnum(static_cast<unsigned char>(text[i - 1])) ||
                                     text[i - 1] == '_' || text[i - 1] == '.');
    if (at_name && i + 4 <= text.size() && rt::ascii_iequal(text.substr(i, 4), "iif(")) {
      out += "if(";
      // Together with the loop's own step this skips the 4 characters of "iif(".
      i += 3;
      continue;
    }
    out += text[i];
  }
  return out;
}

// The table part of `table.field`, empty when the text is not one.
std::string table_of(std::string_view item) {
  // Splits at the first dot: "nm.den" gives "nm", while a branch such as 0 has no dot and gives an
  // empty text.
  const std::string t = trimmed(item);
  const size_t dot = t.find('.');
  if (dot == std::string::npos) return {};
  const std::string table = t.substr(0, dot);
  return is_identifier(table) ? table : std::string();
}

// Collects the column list for one page. It holds references to the caller's page and logicals
// list, which must outlive it, and changes both while rows are added. After a failed row, tables
// and logical names already noted stay there.
class Builder {
 public:
  Builder(const Vztru& catalogue, GridQuery& page, std::vector<std::string>& logicals)
      : cat_(catalogue), page_(page), logicals_(logicals) {}

  // The names clid and lopad are first replaced by cli and lopa as qualifiers, so the later steps
  // see only the latter. The number n serves the error texts alone.
  rt::Status row(const ColumnDecl& d, size_t n) {
    const std::string what = fmt::format("grid column {} ({}, {})", n, d.alias, d.expr);
    std::string expr = replace_qualifier(d.expr, "clid", "cli");
    expr = replace_qualifier(expr, "lopad", "lopa");
    // An empty alias means the main table of the join set and is taken as it stands; only a
    // written alias goes through the choice in line_table.
    const std::string alias = d.alias.empty() ? page_.cjoin.al() : line_table(d.alias);
    if (!alias.empty() && alias.front() == '<') return computed(alias, expr, what);
    return field(alias, trimmed(expr), what);
  }

  std::string columns() const { return cflds_; }

 private:
  // Only the name tran is redirected, in any case of letters. The flags are tried in this order
  // and the first one set wins.
  std::string line_table(const std::string& alias) const {
    if (!rt::ascii_iequal(alias, "tran")) return alias;
    if (page_.ectran) return "ctran";
    if (page_.eftran) return "ftran";
    if (page_.etranrx) return "tran_rx";
    return "tran";
  }

  // The column name stands between the first dot and the next ">" of the alias: "<x.total>" gives
  // "total". A missing mark leaves the name empty for the identifier check.
  rt::Status computed(const std::string& alias, const std::string& expr, const std::string& what) {
    const size_t dot = alias.find('.');
    const size_t close = alias.find('>', dot == std::string::npos ? 0 : dot);
    const std::string name = dot == std::string::npos || close == std::string::npos
                                 ? std::string()
                                 : alias.substr(dot + 1, close - dot - 1);
    if (auto s = check_identifier(name, what + ": computed column name"); !s) return s;
    if (const auto iif = split_iif(expr)) {
      // Has to stand before the add below, which puts the expression into the statement as text.
      if (auto s = check_expression(expr, what); !s) return s;
      // The main table stands under the join set's alias, which need not be its own.
      const std::string main =
          replace_qualifier(trimmed(expr), page_.cjoin.al(), page_.cjoin.sal());
      add(iif_to_if(cat_.to_shal(main)) + " as " + name);
      // Only the two branches name tables to join here. A branch that is a literal, a number or a
      // table not in the catalogue is passed over without an error.
      for (const std::string& branch : {iif->cif, iif->cnot}) {
        const std::string table = table_of(branch);
        if (table.empty() || cat_.get(table) == nullptr) continue;
        if (auto s = page_.cjoin.add1(table); !s) return s;
      }
      return {};
    }
    // Here the name in the alias is checked but not written out: the column is added as a plain
    // field, without "as".
    const std::string t = trimmed(expr);
    const size_t point = t.find('.');
    if (point == std::string::npos) {
      return rt::Error(
          rt::err::kSyntax,
          fmt::format("{}: computed column is neither iif(...) nor table.field", what));
    }
    // The written table goes through line_table too, so "tran.nrdo" becomes ctran.nrdo when
    // page_.ectran is set.
    return field(line_table(t.substr(0, point)), t.substr(point + 1), what);
  }

  rt::Status field(const std::string& table, const std::string& name, const std::string& what) {
    if (auto s = check_identifier(table, what + ": table"); !s) return s;
    if (auto s = check_identifier(name, what + ": field"); !s) return s;
    // The table joins the set under its full name before the qualifier is chosen, so no column is
    // added for a table the join set refuses.
    if (auto s = page_.cjoin.add1(table); !s) return s;
    const VZ_ACTSTRU* t = cat_.get(table);
    std::string qualifier = table;
    // The main table always takes the join set's alias, even when the catalogue has a short alias
    // for it. Any other table takes its catalogue alias, or its own name when it has none or is
    // not in the catalogue.
    if (rt::ascii_iequal(table, page_.cjoin.al())) {
      qualifier = page_.cjoin.sal();
    } else if (t != nullptr && !t->shal.empty()) {
      qualifier = t->shal;
    }
    add(qualifier + "." + name);
    if (t != nullptr) {
      const lib::DB_FIELD* f = t->fields.find(name);
      // Type L marks a logical field; its name goes to the caller's list without a qualifier.
      if (f != nullptr && f->ftype == 'L') note_logical(name);
    }
    return {};
  }

  void note_logical(const std::string& name) {
    // Compared without regard to case, so fields of the same name in two tables give one entry.
    for (const std::string& l : logicals_) {
      if (rt::ascii_iequal(l, name)) return;
    }
    logicals_.push_back(name);
  }

  void add(const std::string& column) {
    if (!cflds_.empty()) cflds_ += ',';
    cflds_ += column;
  }

  const Vztru& cat_;
  GridQuery& page_;
  std::vector<std::string>& logicals_;
  std::string cflds_;
};

}  // namespace

rt::Result<std::string> a2sqls(const Vztru& catalogue, GridQuery& page,
                               std::vector<std::string>& logicals, lib::Messages* messages) {
  Builder b(catalogue, page, logicals);
  for (size_t i = 0; i < page.a.size(); ++i) {
    // Columns are numbered from 1 in error texts. The first failing column ends the work, and
    // page.cflds then keeps its former value.
    if (auto s = b.row(page.a[i], i + 1); !s) return s.error();
  }
  page.cflds = b.columns();
  // Runs after all rows because only then does the join set hold every table the columns need; its
  // result is the result of the whole call.
  return page.cjoin.autofill(catalogue, messages);
}

}  // namespace sql
