/*
 * Splits clipboard text into lines and tab-separated cells, loads them into a cursor and writes
 * that cursor's rows into tables. The constructor only parses; mkcursor has to succeed before
 * pasting, because the paste and column calls return success without doing anything while
 * iscursor_ is false. A first line made of "[name type]" cells gives typed columns, any other text
 * gives character columns f1, f2 and so on, with an optional computed column at the end. Choosing
 * a column may fill hidden_ with the records that hold no number there, and dbpaste, dbpaste_with
 * and dbins pass over those records.
 */
#include "lib/browse/clip_paste.h"

#include <fmt/format.h>

#include <algorithm>

#include "lib/values/text_form.h"
#include "runtime/session/env_guard.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"
#include "runtime/value/format.h"

namespace lib {
namespace {

std::string trim(std::string_view s) {
  const size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  const size_t e = s.find_last_not_of(" \t");
  return std::string(s.substr(b, e - b + 1));
}

// Accepts a letter or underscore followed by letters, digits or underscores, up to 128 characters
// in all.
bool field_name(std::string_view n) {
  const auto letter = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  };
  if (n.empty() || n.size() > 128 || !letter(n[0])) return false;
  return std::all_of(n.begin(), n.end(),
                     [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

std::optional<int> small_number(std::string_view s) {
  const std::string t = trim(s);
  // Three digits at most keeps the sum far from overflow; signs and points are refused as
  // non-digits.
  if (t.empty() || t.size() > 3) return std::nullopt;
  int n = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// "N(12,4)" as a field of that type, or nullopt when the type or its widths are not ones a
// cursor column can have.
std::optional<rt::dbf::FieldSpec> header_type(std::string_view name, std::string_view type) {
  const std::string t = trim(type);
  // Six characters is the shortest valid form, as in "C(1,0)".
  if (t.size() < 6 || t[1] != '(' || t.back() != ')') return std::nullopt;
  const size_t comma = t.find(',');
  // Without a comma this text keeps the closing bracket and is refused as a width, so the missing
  // comma needs no test of its own.
  const auto w = small_number(std::string_view(t).substr(2, comma - 2));
  const auto d = small_number(std::string_view(t).substr(comma + 1, t.size() - comma - 2));
  if (!w || !d) return std::nullopt;
  const char letter = rt::ascii_upper(t[0]);
  switch (letter) {
    case 'C':
      if (*w < 1 || *w > 254 || *d != 0) return std::nullopt;
      break;
    case 'N':
    case 'F':
      // Decimals need two places of the width for the point and a digit before it: N(12,4) passes,
      // N(5,4) does not because 4 > 3.
      if (*w < 1 || *w > 20 || *d > 18 || (*d > 0 && *d > *w - 2)) return std::nullopt;
      break;
    default:
      return std::nullopt;
  }
  return rt::dbf::FieldSpec{std::string(name), letter, *w, *d};
}

std::string decimal_text(const rt::Decimal& d) {
  std::string s = d.to_string();
  // Zeros are cut only after a point: "1.50" becomes "1.5" and "2.00" becomes "2", but "100" has
  // to stay.
  if (s.find('.') != std::string::npos) {
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

}  // namespace

// Reads a cell as a number with either a point or a comma as the decimal mark, so "-12,5" gives
// -12.5. A second mark is refused, so "1.234,50" with a thousands mark is no number; neither is a
// blank cell or a lone sign.
std::optional<rt::Decimal> clip_number(std::string_view cell) {
  std::string t = trim(cell);
  size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
  bool digit = false, separator = false;
  for (size_t j = i; j < t.size(); ++j) {
    if (t[j] >= '0' && t[j] <= '9') {
      digit = true;
    } else if ((t[j] == '.' || t[j] == ',') && !separator) {
      separator = true;
      t[j] = '.';
    } else {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  if (t[0] == '+') t.erase(0, 1);
  return rt::Decimal::parse(t);
}

ClpBoard::ClpBoard(lib::Messages& messages, std::string_view clipboard, Options options)
    : messages_(messages), options_(std::move(options)) {
  read(clipboard);
}

// Clears everything taken from an earlier text first, then cuts the text to the limit, splits it
// and tests for a typed header last, since that test needs the finished cells.
void ClpBoard::read(std::string_view clipboard) {
  cells_.clear();
  cols_ = 0;
  istbl_ = false;
  flds_.clear();
  schema_.clear();
  hidden_.clear();
  // Cut after the maxlines-th line break.
  int breaks = 0;
  // With maxlines 2, "a\nb\nc" stays whole because no break follows the second one, while
  // "a\nb\nc\n" is cut to "a\nb\n" with a warning. A limit of zero or less never equals the count,
  // so nothing is cut.
  size_t cut = clipboard.size();
  for (size_t i = 0; i < clipboard.size(); ++i) {
    if (clipboard[i] == '\r' || clipboard[i] == '\n') {
      // A carriage return with its line feed counts as one break; either character alone is a
      // break too.
      if (clipboard[i] == '\r' && i + 1 < clipboard.size() && clipboard[i + 1] == '\n') ++i;
      if (++breaks == options_.maxlines) {
        cut = i + 1;
        break;
      }
    }
  }
  // Only a text with more breaks than the limit is cut; the limit's own last line stays.
  if (cut < clipboard.size() && clipboard.find_first_of("\r\n", cut) != std::string_view::npos)
    messages_.ww(-1, fmt::format("Clipboard limitat la {} linii", options_.maxlines));
  else
    cut = clipboard.size();
  text_ = std::string(clipboard.substr(0, cut));

  std::string line;
  // Splits the collected line at its tabs and keeps empty cells, so "a\t\tb" has three and an
  // empty line has one. cols_ grows to the widest row; shorter rows are not filled up.
  const auto end_line = [&] {
    std::vector<std::string> row;
    size_t from = 0;
    for (;;) {
      const size_t tab = line.find('\t', from);
      row.push_back(line.substr(from, tab == std::string::npos ? tab : tab - from));
      if (tab == std::string::npos) break;
      from = tab + 1;
    }
    cols_ = std::max(cols_, static_cast<int>(row.size()));
    cells_.push_back(std::move(row));
    line.clear();
  };
  for (size_t i = 0; i < text_.size(); ++i) {
    const char c = text_[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n') ++i;
      end_line();
    } else {
      line += c;
    }
  }
  // A last line without a break still counts, while a break at the very end adds no empty row.
  if (!line.empty()) end_line();
  istbl_ = is_tbl();
}

// Needs a header and at least one data line. It tests only the brackets and the single comma of
// each header cell; names and types are checked later by typed_header. On success it also fills
// flds_ and schema_.
bool ClpBoard::is_tbl() {
  if (lines() < 2 || cols_ == 0) return false;
  for (const std::string& raw : cells_[0]) {
    std::string cell = raw;
    cell.erase(cell.find_last_not_of(' ') + 1);
    if (cell.size() < 2 || cell.front() != '[' || cell.back() != ']' ||
        std::count(cell.begin(), cell.end(), ',') != 1)
      return false;
  }
  for (int i = 1; i <= static_cast<int>(cells_[0].size()); ++i) {
    flds_ += (i > 1 ? "," : "") + fldi(i);
    // For "[denu C(30,0)]" and "[cant N(12,2)]" flds_ becomes "denu,cant" and schema_ "denu
    // C(30,0),cant N(12,2)".
    schema_ += (i > 1 ? "," : "") + fldi(i) + " " + typi(i);
  }
  return true;
}

// Takes the text between the opening bracket and the first blank, "cant" from "[cant N(12,4)]".
// Columns count from 1, and a number out of range gives an empty text.
std::string ClpBoard::fldi(int i) const {
  if (cells_.empty() || i < 1 || i > static_cast<int>(cells_[0].size())) return {};
  const std::string& c = cells_[0][static_cast<size_t>(i - 1)];
  const size_t blank = c.find(' ');
  return c.substr(1, blank == std::string::npos ? std::string::npos : blank - 1);
}

std::string ClpBoard::typi(int i) const {
  if (cells_.empty() || i < 1 || i > static_cast<int>(cells_[0].size())) return {};
  std::string c = cells_[0][static_cast<size_t>(i - 1)];
  c.erase(c.find_last_not_of(' ') + 1);
  const size_t blank = c.find(' ');
  if (blank == std::string::npos || c.size() < blank + 2) return {};
  // The 2 stands for the blank and the closing bracket: "[cant N(12,4)]" has 14 characters with
  // the blank at index 5, so 7 are taken, "N(12,4)".
  return c.substr(blank + 1, c.size() - blank - 2);
}

// Longest cell of the column in bytes, capped at 254, the same limit header_type sets for a C
// column. Rows too short to have the column are passed over.
int ClpBoard::mxlen(int col) const {
  size_t n = 0;
  for (const auto& row : cells_)
    if (col >= 1 && static_cast<size_t>(col) <= row.size())
      n = std::max(n, row[static_cast<size_t>(col - 1)].size());
  return static_cast<int>(std::min<size_t>(n, 254));
}

// Turns the header cells into field definitions and stops at the first one with a bad name, a name
// already used in any letter case, or a bad type; that cell goes to bad_cell for the message. It
// reads cells_[0] untested, so call it only when istbl_ is set.
std::optional<std::vector<ClpBoard::HeaderField>> ClpBoard::typed_header(
    std::string& bad_cell) const {
  std::vector<HeaderField> out;
  for (int i = 1; i <= static_cast<int>(cells_[0].size()); ++i) {
    const std::string name = fldi(i);
    const bool repeated = std::any_of(out.begin(), out.end(), [&](const HeaderField& f) {
      return rt::ascii_iequal(f.name, name);
    });
    const auto spec = field_name(name) && !repeated ? header_type(name, typi(i)) : std::nullopt;
    if (!spec) {
      bad_cell = trim(cells_[0][static_cast<size_t>(i - 1)]);
      return std::nullopt;
    }
    out.push_back({rt::ascii_lower(name), *spec});
  }
  return out;
}

// Drops the previous cursor and its state before building the new one. Empty text is no error: it
// returns success with iscursor_ still false.
rt::Status ClpBoard::mkcursor(rt::Session& session) {
  if (session.used(kCursor)) (void)session.close(kCursor);
  iscursor_ = false;
  captions_.clear();
  hidden_.clear();
  if (lines() == 0 || cols_ == 0) return {};
  rt::KeepSelected keep(session);
  // Closes the partly filled cursor, so that a refused text leaves no rows behind, then shows the
  // message and returns it as the error.
  const auto refuse = [&](std::string text, int number) -> rt::Status {
    if (session.used(kCursor)) (void)session.close(kCursor);
    captions_.clear();
    messages_.ww(-1, text);
    return rt::Error(number, std::move(text));
  };

  if (istbl_) {
    std::string bad;
    const auto header = typed_header(bad);
    if (!header)
      return refuse(fmt::format("Antet invalid in clipboard: {}", bad), rt::err::kSyntax);
    std::vector<rt::dbf::FieldSpec> specs;
    for (const HeaderField& f : *header) {
      specs.push_back(f.spec);
      captions_.push_back(f.name);
    }
    if (auto c = session.create_cursor(kCursor, specs); !c) return c.error();
    for (size_t line = 1; line < cells_.size(); ++line) {
      rt::NameValues values;
      // Cells beyond the header's columns are dropped, and a row with too few cells gives no value
      // for the rest.
      for (size_t j = 0; j < header->size() && j < cells_[line].size(); ++j) {
        const HeaderField& f = (*header)[j];
        const std::string& cell = cells_[line][j];
        if (f.spec.type == 'C') {
          values.push_back({f.name, rt::Value::character(cell)});
          continue;
        }
        // A blank cell in a numeric column is accepted with the default Decimal, while any other
        // text that is no number refuses the whole clipboard.
        const std::optional<rt::Decimal> n =
            trim(cell).empty() ? std::optional(rt::Decimal()) : clip_number(cell);
        if (!n)
          return refuse(fmt::format("Valoarea [{}] din linia {} nu este un numar ({})", cell,
                                    line + 1, f.name),
                        rt::err::kDataTypeMismatch);
        values.push_back({f.name, rt::Value::numeric(*n)});
      }
      if (rt::Status s = session.insert_into(kCursor, values); !s)
        return refuse(fmt::format("{} (linia {})", s.error().message, line + 1), s.error().number);
    }
  } else {
    std::vector<rt::dbf::FieldSpec> specs;
    for (int j = 1; j <= cols_; ++j) {
      captions_.push_back(fmt::format("f{}", j));
      // The lower limit of 1 is for a column whose cells are all empty, which would otherwise get
      // width 0.
      specs.push_back({captions_.back(), 'C', std::max(mxlen(j), 1), 0});
    }
    if (options_.iscc) {
      // The computed column comes after the pasted ones, f4 after three of them, and is as wide as
      // the format its results are written in.
      captions_.push_back(fmt::format("f{}", cols_ + 1));
      specs.push_back(
          {captions_.back(), 'C', std::clamp(static_cast<int>(options_.format.size()), 1, 254), 0});
    }
    if (auto c = session.create_cursor(kCursor, specs); !c) return c.error();
    for (const auto& row : cells_) {
      rt::NameValues values;
      for (size_t j = 0; j < row.size(); ++j)
        values.push_back({fmt::format("f{}", j + 1), rt::Value::character(row[j])});
      if (rt::Status s = session.insert_into(kCursor, values); !s)
        return refuse(s.error().message, s.error().number);
    }
  }
  // Has to be set before the column calls below, which do nothing without it, and only after every
  // row went in.
  iscursor_ = true;
  if (rt::Status s = session.area(kCursor)->go_top(); !s) return s;
  inscolumn_ = calcolumn_ = 1;
  // The first column is computed and the computed column, the last one, becomes the column to
  // insert.
  if (options_.iscc && !istbl_) {
    if (rt::Status s = set_calcolumn(session, 1); !s) return s;
    return set_inscolumn(session, static_cast<int>(captions_.size()));
  }
  return set_inscolumn(session, 1);
}

// Rebuilds hidden_ with the record numbers whose text in this column is no number, blank cells
// included; columns that are not text hide nothing. It moves the cursor's record pointer, which is
// why the callers set up an EnvGuard first.
rt::Status ClpBoard::hide_non_numbers(rt::Session& session, int col) {
  hidden_.clear();
  rt::WorkArea* c = session.area(kCursor);
  for (uint32_t r = 1; r <= c->reccount(); ++r) {
    if (rt::Status s = c->go(static_cast<int32_t>(r)); !s) return s;
    auto v = c->value(static_cast<size_t>(col - 1));
    if (!v) return v.error();
    if (v->is_text() && !clip_number(v->text())) hidden_.insert(static_cast<int32_t>(r));
  }
  return {};
}

rt::Status ClpBoard::set_inscolumn(rt::Session& session, int n) {
  if (!iscursor_) return {};
  if (n < 1 || n > static_cast<int>(captions_.size()))
    return rt::Error(rt::err::kFunctionArgument, fmt::format("clipboard: no column {}", n));
  // With a computed column the hidden rows follow the column it is computed from, so set_calcolumn
  // marks them and this call leaves them as they are.
  if (!options_.iscc && options_.instype == 'N') {
    rt::EnvGuard env(session, {kCursor});
    if (rt::Status s = hide_non_numbers(session, n); !s) return s;
  }
  inscolumn_ = n;
  return {};
}

rt::Status ClpBoard::set_calcolumn(rt::Session& session, int n) {
  if (!iscursor_ || !options_.iscc || istbl_) return {};
  // The last column is the computed one itself and cannot be its own source, hence >= here where
  // set_inscolumn has >.
  if (n < 1 || n >= static_cast<int>(captions_.size()))
    return rt::Error(rt::err::kFunctionArgument, fmt::format("clipboard: no column {}", n));
  // The caption shows the formula, "F2*1.5" for column 2 times 1.50. Only the caption changes; the
  // cursor's field keeps its name, so the two differ from here on.
  captions_.back() = fmt::format("F{}{}{}", n, options_.op, decimal_text(options_.coef));
  if (options_.instype == 'N') {
    rt::EnvGuard env(session, {kCursor});
    if (rt::Status s = hide_non_numbers(session, n); !s) return s;
  }
  calcolumn_ = n;
  return compute(session);
}

rt::Status ClpBoard::set_op(rt::Session& session, char op) {
  // Anything else has to be stopped here, because compute treats every sign other than +, - and *
  // as a division.
  if (std::string_view("+-*/").find(op) == std::string_view::npos)
    return rt::Error(rt::err::kFunctionArgument, fmt::format("clipboard: no operation {}", op));
  options_.op = op;
  return set_calcolumn(session, calcolumn_);
}

rt::Status ClpBoard::set_coef(rt::Session& session, rt::Decimal coef) {
  options_.coef = coef;
  return set_calcolumn(session, calcolumn_);
}

// Recalculates the last column for every record, hidden ones included. A source that is no number
// writes an empty text, which also wipes the result of an earlier calculation.
rt::Status ClpBoard::compute(rt::Session& session) {
  if (!iscursor_ || !options_.iscc || istbl_) return {};
  rt::EnvGuard env(session, {kCursor});
  rt::WorkArea* c = session.area(kCursor);
  const size_t last = captions_.size() - 1;
  // The name is read from the cursor because captions_ holds the formula for this column.
  const std::string target = c->field(last);
  bool by_zero = false, too_big = false;
  for (uint32_t r = 1; r <= c->reccount(); ++r) {
    if (rt::Status s = c->go(static_cast<int32_t>(r)); !s) return s;
    auto v = c->value(static_cast<size_t>(calcolumn_ - 1));
    if (!v) return v.error();
    std::string out;
    if (const auto n = clip_number(v->text())) {
      const rt::Decimal& k = options_.coef;
      try {
        rt::Decimal result;
        switch (options_.op) {
          case '+':
            result = *n + k;
            break;
          case '-':
            result = *n - k;
            break;
          case '*':
            result = *n * k;
            break;
          default:
            if (k.is_zero()) {
              by_zero = true;
              break;
            }
            result = *n / k;
        }
        // The break above leaves only the switch, so the zero test is repeated to keep the
        // untouched result from being written as a value.
        if (!(options_.op == '/' && k.is_zero())) {
          out = rt::transform(rt::Value::numeric(result), options_.format, session.settings());
          // Asterisks mark a result too wide for the format; the cell is left empty so that they
          // are never pasted as data.
          if (out.find('*') != std::string::npos) {
            too_big = true;
            out.clear();
          }
        }
      } catch (const rt::Exception&) {
        too_big = true;
      }
    }
    if (rt::Status s = c->replace({{target, rt::Value::character(out)}}); !s) return s;
  }
  // The flags are tested after the loop so that each message appears once and not for every row.
  if (by_zero) messages_.ww(3, "Impartire la zero: coloana calculata ramane goala");
  if (too_big)
    messages_.ww(3, fmt::format("Valoare prea mare pentru formatul {}: celula ramane goala",
                                options_.format));
  return {};
}

// Gives the value to paste: a number for insert type N, otherwise text without its trailing
// blanks. An unknown value tells dbpaste_with to leave the target row as it is.
rt::Result<rt::Value> ClpBoard::cell_value(rt::WorkArea& cursor, int col) {
  auto v = cursor.value(static_cast<size_t>(col - 1));
  if (!v) return v.error();
  if (options_.instype == 'N') {
    if (v->is_number()) return *v;
    if (const auto n = clip_number(v->is_text() ? v->text() : std::string()))
      return rt::Value::numeric(*n);
    return rt::Value();  // no number: the target row keeps its value
  }
  std::string t = text_form(*v);
  t.erase(t.find_last_not_of(' ') + 1);
  return rt::Value::character(std::move(t));
}

rt::Status ClpBoard::dbpaste(rt::Session& session, std::string_view alias, std::string_view field,
                             const std::function<rt::Status(const rt::Value&)>& on_cell) {
  // on_cell runs only after the field was replaced; an error from it ends the paste, and the rows
  // already written are not undone here.
  return dbpaste_with(session, alias, [&](rt::WorkArea& t, const rt::Value& v) -> rt::Status {
    if (rt::Status s = t.replace({{std::string(field), v}}); !s) return s;
    return on_cell ? on_cell(v) : rt::Status();
  });
}

// Pairs the cursor's visible rows, from its top, with the target's rows from its current record
// on, and stops when either side ends, so position the target first. Hidden rows use up no target
// row: with 5, x and 7 where x is hidden, two target rows get 5 and 7.
rt::Status ClpBoard::dbpaste_with(rt::Session& session, std::string_view alias,
                                  const CellWriter& write) {
  if (!iscursor_) return {};
  rt::KeepSelected keep(session);
  rt::WorkArea* c = session.area(kCursor);
  auto target = session.find(alias);
  if (!target) return target.error();
  if (rt::Status s = session.select(alias); !s) return s;
  rt::WorkArea* t = *target;
  if (rt::Status s = c->go_top(); !s) return s;
  // Runs before the first row and after every step, as several hidden rows may follow each other.
  const auto skip_hidden = [&]() -> rt::Status {
    while (!c->eof() && hidden(c->recno()))
      if (rt::Status s = c->skip(1); !s) return s;
    return {};
  };
  if (rt::Status s = skip_hidden(); !s) return s;
  while (!t->eof() && !c->eof()) {
    auto v = cell_value(*c, inscolumn_);
    if (!v) return v.error();
    if (!v->is_unknown())
      if (rt::Status s = write(*t, *v); !s) return s;
    // The target moves on even when the value was unknown and nothing was written, which keeps the
    // later rows paired.
    if (rt::Status s = t->skip(1); !s) return s;
    if (rt::Status s = c->skip(1); !s) return s;
    if (rt::Status s = skip_hidden(); !s) return s;
  }
  return {};
}

// Adds one record to the target for each visible cursor row, matching columns by name. Cursor
// columns the target does not have are left out, and an empty inscolumns means all columns.
rt::Status ClpBoard::dbins(rt::Session& session, std::string_view alias,
                           std::string_view inscolumns) {
  if (!iscursor_) return {};
  rt::KeepSelected keep(session);
  rt::WorkArea* c = session.area(kCursor);
  auto target = session.find(alias);
  if (!target) return target.error();
  // The commas on both ends make whole names match, so "cant" is not found inside "cantit". Names
  // must be written without blanks around them.
  const std::string wanted = "," + rt::ascii_lower(inscolumns) + ",";
  std::vector<std::pair<size_t, std::string>> columns;  // cursor column, target field
  std::vector<char> types;
  const auto fields = (*target)->afields();
  for (size_t j = 0; j < captions_.size(); ++j) {
    const std::string name = rt::ascii_lower(c->field(j));
    if (!inscolumns.empty() && wanted.find("," + name + ",") == std::string::npos) continue;
    if (const auto i = (*target)->field_index(rt::ascii_upper(name))) {
      columns.push_back({j, name});
      // types runs parallel to columns, so both are filled together and share the index k below.
      types.push_back(fields[*i].type);
    }
  }
  for (uint32_t r = 1; r <= c->reccount(); ++r) {
    if (hidden(static_cast<int32_t>(r))) continue;
    if (rt::Status s = c->go(static_cast<int32_t>(r)); !s) return s;
    rt::NameValues values;
    for (size_t k = 0; k < columns.size(); ++k) {
      auto v = c->value(columns[k].first);
      if (!v) return v.error();
      if (v->is_text() && std::string_view("NFYIB").find(types[k]) != std::string_view::npos) {
        const auto n = clip_number(v->text());
        // A text that is no number leaves only this field out; the record is still added with its
        // other values.
        if (!n) continue;
        values.push_back({columns[k].second, rt::Value::numeric(*n)});
      } else {
        values.push_back({columns[k].second, *v});
      }
    }
    if (rt::Status s = session.insert_into(alias, values); !s) return s;
  }
  return {};
}

}  // namespace lib
