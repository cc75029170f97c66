/*
 * Keeps named blocks of row and value pairs in memory and moves them to and from a memo text,
 * where a block stands between a line `name\` and a line `name/`. addcell() fills the blocks and
 * sets the two flags that write_memo() and append_to() both require before they change a memo.
 * read_memo() merges a memo's blocks into the list, clear_memo() cuts the listed blocks out of
 * one, and translate() turns the marks into headings for reading. Reading, replacing and cutting
 * find a block through the same span_of().
 */
#include "shell/rights/override_log.h"

#include <algorithm>

#include "shell/helpers/properties.h"

namespace shell {
namespace {

constexpr std::string_view kCrLf = "\r\n";

// Codes the characters that would break a row: "~" and "," frame the cells, and CR and LF end the
// line. "%" has to be coded too, so that a value containing the text %7E comes back as that text
// and not as "~".
std::string escape(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '%':
        out += "%25";
        break;
      case '~':
        out += "%7E";
        break;
      case ',':
        out += "%2C";
        break;
      case '\r':
        out += "%0D";
        break;
      case '\n':
        out += "%0A";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The value of a hex digit in either case, or -1 for any other character.
int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Only the codes escape() writes are read back; any other "%" stays as written, so logs of
// older versions read as they were.
std::string unescape(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // A code needs two characters after the "%", so one at the very end stays as it is. %41 stays
    // too, since "A" is not a coded character. %257E gives %7E: the decoded "%" is not looked at
    // again.
    if (s[i] == '%' && i + 2 < s.size()) {
      const int hi = hex(s[i + 1]), lo = hex(s[i + 2]);
      const int c = hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
      if (c == '%' || c == '~' || c == ',' || c == '\r' || c == '\n') {
        out += static_cast<char>(c);
        i += 2;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// Position of `mark` at the start of a line of `text`, from `from`; npos when none.
size_t find_at_line_start(std::string_view text, std::string_view mark, size_t from = 0) {
  // Hits inside a line are passed over. The end mark of a block `a` is also found within that of a
  // block `ba`, and only the line start tells them apart.
  for (size_t p = text.find(mark, from); p != std::string_view::npos; p = text.find(mark, p + 1))
    if (p == 0 || text[p - 1] == '\n') return p;
  return std::string_view::npos;
}

// The line break is part of both marks, so a name and its sign followed by more text on the line
// are not taken for one.
std::string begin_mark(std::string_view name) { return std::string(name) + "\\" + "\r\n"; }
std::string end_mark(std::string_view name) { return std::string(name) + "/" + "\r\n"; }

// The span [begin, end) of a block's text in the memo, end mark included.
std::optional<std::pair<size_t, size_t>> span_of(std::string_view memo, std::string_view name) {
  const size_t b = find_at_line_start(memo, begin_mark(name));
  if (b == std::string_view::npos) return std::nullopt;
  const std::string em = end_mark(name);
  // The search starts behind the begin mark. A block whose end mark is missing has no span, so its
  // text is neither read, replaced nor cut.
  const size_t e = find_at_line_start(memo, em, b + begin_mark(name).size());
  if (e == std::string_view::npos) return std::nullopt;
  return std::make_pair(b, e + em.size());
}

}  // namespace

// Gives the block name for an operation: a fixed one for a few, else the name without slashes,
// dots, blanks and quotes, so it holds no "/" like the one that closes a block. The two TRPB1V
// names are compared as passed in, so their case must match.
std::string OverrideLog::nm(std::string_view operation) {
  const std::string low = lower_name(operation);
  if (low == "lisfv_tplata") return "Scadenta";
  if (low.size() >= 12 && low.ends_with(".tbdisc.valid")) return "Discount";
  if (low == "adglobal" || low == "detok_ag") return "AdGlobal";
  if (operation == "TRPB1V/1" || operation == "TRPB1V/3") return "Admic_poz";
  std::string out;
  for (char c : low)
    if (c != '/' && c != '.' && c != ' ' && c != '"') out += c;
  return out;
}

void OverrideLog::clear() {
  blocks_.clear();
  // info goes back in first, because notempty() looks at the front block and counts a lone info
  // without rows as empty.
  blocks_.push_back({"info", {}});
}

const OverrideLog::Block* OverrideLog::block(std::string_view name) const {
  for (const Block& b : blocks_)
    if (b.name == name) return &b;
  return nullptr;
}

// Both callers are done with the returned reference before the next ensure(), which may grow the
// list.
OverrideLog::Block& OverrideLog::ensure(std::string_view name) {
  for (Block& b : blocks_)
    if (b.name == name) return b;
  blocks_.push_back({std::string(name), {}});
  return blocks_.back();
}

// Sets a cell, overwriting an earlier value, so a row occurs once in its block. The row vtfac sets
// updated but not savedpass: a total on its own does not get the log written.
void OverrideLog::addcell(std::string_view block, std::string_view row, std::string_view value) {
  Block& b = ensure(block);
  auto it =
      std::find_if(b.rows.begin(), b.rows.end(), [&](const auto& r) { return r.first == row; });
  if (it == b.rows.end())
    b.rows.emplace_back(std::string(row), std::string(value));
  else
    it->second = std::string(value);
  updated = true;
  if (row != "vtfac") savedpass = true;
}

// nullopt means that the block or row is absent, which differs from a cell holding empty text;
// info() gives "" for both.
std::optional<std::string> OverrideLog::cell(std::string_view block, std::string_view row) const {
  // The parameter hides the method of the same name, hence `this->`.
  const Block* b = this->block(block);
  if (!b) return std::nullopt;
  for (const auto& [r, v] : b->rows)
    if (r == row) return v;
  return std::nullopt;
}

void OverrideLog::uinfo_total(const rt::Decimal& total) {
  addcell("info", "vtfac", total.to_string(2));
}

std::string OverrideLog::info() const { return cell("info", "vtfac").value_or(""); }

bool OverrideLog::notempty() const { return blocks_.size() > 1 || !blocks_.front().rows.empty(); }

std::string OverrideLog::block_text(const Block& b) {
  // A block without rows gives no text, not even marks, so the writers skip it and a block of that
  // name already in the memo stays.
  if (b.rows.empty()) return {};
  std::string out = begin_mark(b.name);
  for (const auto& [row, value] : b.rows) {
    out += "~" + escape(row) + "~,~" + escape(value) + "~";
    out += kCrLf;
  }
  out += end_mark(b.name);
  return out;
}

// Collects the block names first, then reads the rows of each. A value from the memo replaces the
// one held for the same row, and rows the memo lacks are kept. Neither flag is set, so reading
// alone does not ask for a write.
void OverrideLog::read_memo(std::string_view memo) {
  // Block names are those of begin marks: a line ending in a backslash.
  std::vector<std::string> names;
  for (size_t start = 0; start < memo.size();) {
    size_t end = memo.find(kCrLf, start);
    if (end == std::string_view::npos) break;
    std::string_view line = memo.substr(start, end - start);
    // A line starting with "~" holds cells, so it is no begin mark even if it ends in a backslash.
    if (line.size() > 1 && line.back() == '\\' && line.front() != '~')
      names.emplace_back(line.substr(0, line.size() - 1));
    start = end + 2;
  }
  for (const std::string& name : names) {
    const auto span = span_of(memo, name);
    if (!span) continue;
    Block& b = ensure(name);
    // The span includes both marks, which are cut off here. For info with the single row
    // ~vtfac~,~12.50~ the span is 31 long and each mark 7, which leaves 17: the row's 15
    // characters and its line break.
    std::string_view body =
        memo.substr(span->first + begin_mark(name).size(),
                    span->second - span->first - begin_mark(name).size() - end_mark(name).size());
    for (size_t start = 0; start < body.size();) {
      size_t end = body.find(kCrLf, start);
      if (end == std::string_view::npos) end = body.size();
      std::string_view line = body.substr(start, end - start);
      start = end + 2;
      // ~row~,~cell~[,~cell~...]: the row, then each value between a pair of "~".
      std::vector<std::string> parts;
      // In ~vtfac~,~12.50~ the pairs stand at 0 and 6, then 8 and 14, giving vtfac and 12.50. A
      // "~" within a value was coded by escape(), so it cannot end the value early.
      for (size_t p = line.find('~'); p != std::string_view::npos;) {
        const size_t q = line.find('~', p + 1);
        if (q == std::string_view::npos) break;
        parts.push_back(unescape(line.substr(p + 1, q - p - 1)));
        p = line.find('~', q + 1);
      }
      if (parts.empty()) continue;
      // Only the first value of a row is kept; a row without one gets empty text.
      const std::string value = parts.size() > 1 ? parts[1] : std::string();
      auto it = std::find_if(b.rows.begin(), b.rows.end(),
                             [&](const auto& r) { return r.first == parts[0]; });
      if (it == b.rows.end())
        b.rows.emplace_back(parts[0], value);
      else
        it->second = value;
    }
  }
}

// Replaces a block where it stands, or adds it at the end when the memo has none of that name.
// Text around the blocks is kept.
std::string OverrideLog::write_memo(std::string memo) const {
  if (!(updated && savedpass)) return memo;
  for (const Block& b : blocks_) {
    const std::string text = block_text(b);
    if (text.empty()) continue;
    if (const auto span = span_of(memo, b.name))
      memo.replace(span->first, span->second - span->first, text);
    else {
      // Marks count only at the start of a line, so an unfinished last line is closed before the
      // block is added.
      if (!memo.empty() && !memo.ends_with("\n")) memo += kCrLf;
      memo += text;
    }
  }
  return memo;
}

// Works under the same flags as write_memo() but does not look for earlier blocks, so a memo can
// come to hold several of one name.
std::string OverrideLog::append_to(std::string memo) const {
  if (!(updated && savedpass)) return memo;
  for (const Block& b : blocks_) {
    const std::string text = block_text(b);
    if (text.empty()) continue;
    if (!memo.empty() && !memo.ends_with("\n")) memo += kCrLf;
    memo += text;
  }
  return memo;
}

// Because append_to() can leave several blocks of one name, each name is searched again until none
// is left. Blocks whose names are not in the list stay.
std::string OverrideLog::clear_memo(std::string memo) const {
  for (const Block& b : blocks_)
    while (const auto span = span_of(memo, b.name))
      memo.erase(span->first, span->second - span->first);
  return memo;
}

// Turns each listed block's begin mark into its name above a line of dashes and drops its end
// mark. The rows keep their "~" and their codes.
std::string OverrideLog::translate(std::string_view text) const {
  size_t width = 0;
  for (const Block& b : blocks_) {
    if (b.rows.empty()) continue;
    for (const auto& row : b.rows)
      width = std::max(width, b.rows.front().first.size() + row.second.size() + 8);
  }
  std::string out(text);
  for (const Block& b : blocks_) {
    const std::string bm = begin_mark(b.name), em = end_mark(b.name);
    const std::string heading = b.name + "\r\n" + std::string(width, '-') + "\r\n";
    for (size_t p = find_at_line_start(out, bm); p != std::string::npos;
         p = find_at_line_start(out, bm, p + heading.size()))
      out.replace(p, bm.size(), heading);
    // After an erase the following text has moved up to p, so the search resumes at p itself; the
    // loop above has to step over the heading it put in.
    for (size_t p = find_at_line_start(out, em); p != std::string::npos;
         p = find_at_line_start(out, em, p))
      out.erase(p, em.size());
  }
  return out;
}

}  // namespace shell
