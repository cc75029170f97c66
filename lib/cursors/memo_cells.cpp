/*
 * Turns a table of keyed text cells into a delimited block and back, and places that block inside
 * a larger memo text. totext builds the block from rows_ into text; fromtext rebuilds rows_ line
 * by line through addcell, so lines with the same key merge and repeated cells drop out. rdmemo
 * and tomemo seek the record under an environment guard and locate the block with stretch; tomemo
 * replaces the field only when the memo text would differ. A block is found again only with the
 * markers and delimiters it was written with.
 */
#include "lib/cursors/memo_cells.h"

#include <fmt/format.h>

#include <algorithm>

#include "lib/values/text_form.h"
#include "runtime/session/env_guard.h"

namespace lib {
namespace {

// Lines are compared without their breaks, so the markers must lose theirs too: "cgrid.end\r\n"
// becomes "cgrid.end".
std::string without_breaks(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
  return s;
}

}  // namespace

// The end marker is searched for after the begin marker, so a stray one earlier is passed over. A
// missing marker gives the same empty text as a block with nothing inside.
std::string CGrid::txt(std::string_view block) const {
  const size_t b = block.find(tb);
  if (b == std::string_view::npos) return {};
  const size_t from = b + tb.size();
  const size_t e = block.find(te, from);
  if (e == std::string_view::npos) return {};
  return std::string(block.substr(from, e - from));
}

void CGrid::totext() {
  std::string body;
  for (const Row& r : rows_) {
    if (r.cells.empty()) continue;
    body += td + r.key + td;
    for (const auto& c : r.cells) body += fs + td + c.second + td;
    body += "\r\n";
  }
  text = body.empty() ? std::string() : tb + body + te;
}

void CGrid::fromtext(std::string_view block) {
  // Nothing to read leaves the table alone, but a block of even one character clears it, whether
  // or not a row can be read.
  if (block.empty()) return;
  rows_.clear();
  const std::string begin = without_breaks(tb), end = without_breaks(te);
  size_t from = 0;
  // CR and LF each end a line, so a CR LF pair yields an empty line in between, which is skipped.
  // At the end stop is the block's size, and from goes one past it to end the loop.
  while (from <= block.size()) {
    size_t stop = block.find_first_of("\r\n", from);
    if (stop == std::string_view::npos) stop = block.size();
    const std::string line(block.substr(from, stop - from));
    from = stop + 1;
    if (line.empty() || line == begin || line == end || td.empty()) continue;
    const size_t k1 = line.find(td);
    if (k1 == std::string::npos) continue;
    const size_t k2 = line.find(td, k1 + td.size());
    if (k2 == std::string::npos) continue;
    const std::string key = line.substr(k1 + td.size(), k2 - k1 - td.size());
    if (key.empty()) continue;
    // Each delimited copy of the key is cut, not just the first: ~1~,~1~,~a~ leaves ,,~a~, which
    // is why a cell equal to its key is lost.
    std::string rest = replace_all(line, td + key + td, "");
    // Each turn takes one cell off the front: from ,~p1~,~c2~ it adds p1 and leaves ,~c2~. A
    // delimiter without a partner or an empty cell ends the line.
    for (;;) {
      const size_t p = rest.find(td);
      if (p == std::string::npos) break;
      const size_t q = rest.find(td, p + td.size());
      if (q == std::string::npos) break;
      const std::string cell = rest.substr(p + td.size(), q - p - td.size());
      if (cell.empty()) break;
      addcell(key, cell);
      // What follows the cell is read next, so a malformed line cannot hold the reading.
      rest = replace_all(rest.substr(q + td.size()), fs + td + cell + td, "");
    }
  }
}

// The pointer leads into rows_ and may go stale when a row is added, so addcell takes a new one
// after its push_back.
CGrid::Row* CGrid::row(std::string_view key) {
  const auto it =
      std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.key == key; });
  return it == rows_.end() ? nullptr : &*it;
}

// Only the first row with the key is looked at, which is enough because addcell looks for a row
// before it adds one.
bool CGrid::found(std::string_view row_key, std::string_view cell_key) const {
  for (const Row& r : rows_)
    if (r.key == row_key)
      return std::any_of(r.cells.begin(), r.cells.end(),
                         [&](const auto& c) { return c.first == cell_key; });
  return false;
}

void CGrid::addcell(std::string_view row_key, std::string_view cell, std::string_view cell_key) {
  Row* r = row(row_key);
  if (!r) {
    rows_.push_back({std::string(row_key), {}});
    r = &rows_.back();
  }
  const std::string k(cell_key.empty() ? cell : cell_key);
  // The check is on the cell key alone: another text under a key already held is ignored and the
  // old text stays.
  if (std::none_of(r->cells.begin(), r->cells.end(), [&](const auto& c) { return c.first == k; }))
    r->cells.emplace_back(k, std::string(cell));
}

bool CGrid::removecell(std::string_view row_key, std::string_view cell, std::string_view cell_key) {
  Row* r = row(row_key);
  if (!r) return false;
  const std::string_view k = cell_key.empty() ? cell : cell_key;
  const auto it =
      std::find_if(r->cells.begin(), r->cells.end(), [&](const auto& c) { return c.first == k; });
  if (it == r->cells.end()) return false;
  // The row stays even when this was its last cell, so a cell added to it later is written at the
  // row's old position.
  r->cells.erase(it);
  return true;
}

// The stretch runs through the end marker's own line break, so a marker that has lost its break in
// the memo is not recognised with the default te.
std::string CGrid::stretch(std::string_view memo) const {
  const size_t b = memo.find(tb);
  if (b == std::string_view::npos) return {};
  const size_t e = memo.find(te, b + tb.size());
  if (e == std::string_view::npos) return {};
  return std::string(memo.substr(b, e + te.size() - b));
}

// A lone CR or LF at the end of the memo is enough as a line break. An empty block returns the
// memo as it is, without a break added.
std::string CGrid::appended(std::string memo, const std::string& block) {
  if (block.empty()) return memo;
  if (!memo.empty() && memo.back() != '\n' && memo.back() != '\r') memo += "\r\n";
  return memo + block;
}

void CGrid::tommemo(std::string& memo) {
  totext();
  memo = appended(std::move(memo), text);
}

namespace {

// Moves `alias` onto the record of `key` under `tag`: false when there is none.
rt::Result<bool> seek_record(rt::Session& session, std::string_view alias, std::string_view tag,
                             const rt::Value& key) {
  auto area = session.find(alias);
  if (!area) return area.error();
  // This changes the area's order and the seek moves its pointer; the callers' guard is there to
  // undo both. An unknown alias or tag is an error, a key not found a plain false.
  if (rt::Status s = (*area)->set_order(tag); !s) return s.error();
  return (*area)->seek(key);
}

// Call it only after seek_record has succeeded: that call turns an unknown alias into an error and
// puts the area on the record read here.
rt::Result<std::string> memo_text(rt::Session& session, std::string_view alias,
                                  std::string_view field) {
  auto v = session.area(alias)->value(field);
  if (!v) return v.error();
  if (!v->is_text())
    return rt::Error(rt::err::kDataTypeMismatch,
                     fmt::format("Field '{}' of '{}' holds no text", field, alias));
  return v->text();
}

}  // namespace

rt::Status CGrid::rdmemo(rt::Session& session, std::string_view alias, std::string_view field,
                         std::string_view tag, const rt::Value& key) {
  rt::EnvGuard env(session, {alias});
  auto at = seek_record(session, alias, tag, key);
  if (!at) return at.error();
  if (!*at) return {};
  auto memo = memo_text(session, alias, field);
  if (!memo) return memo.error();
  std::string block = stretch(*memo);
  if (block.empty()) return {};
  // text changes only once a block is found. fromtext then reads it through a view, so it must not
  // alter text while it works.
  text = std::move(block);
  fromtext(text);
  return {};
}

rt::Status CGrid::tomemo(rt::Session& session, std::string_view alias, std::string_view field,
                         std::string_view tag, const rt::Value& key) {
  rt::EnvGuard env(session, {alias});
  auto at = seek_record(session, alias, tag, key);
  if (!at) return at.error();
  if (!*at) return {};
  auto memo = memo_text(session, alias, field);
  if (!memo) return memo.error();
  totext();
  std::string next;
  if (const std::string old = stretch(*memo); old.empty()) {
    next = appended(*memo, text);
  } else {
    next = *memo;
    // find(old) lands where stretch took the block from, because no begin marker stands earlier in
    // the memo.
    next.replace(next.find(old), old.size(), text);
  }
  if (next == *memo) return {};
  return session.area(alias)->replace({{std::string(field), rt::Value::memo(std::move(next))}});
}

}  // namespace lib
