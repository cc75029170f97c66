#include "runtime/session/row_buffer.h"

#include <iterator>

namespace rt {

BufferedRow* RowBuffer::find(int32_t recno) {
  auto it = rows_.find(recno);
  return it == rows_.end() ? nullptr : &it->second;
}

const BufferedRow* RowBuffer::find(int32_t recno) const {
  auto it = rows_.find(recno);
  return it == rows_.end() ? nullptr : &it->second;
}

BufferedRow& RowBuffer::touch(int32_t recno, const dbf::Record& as_read) {
  auto [it, inserted] = rows_.try_emplace(recno);
  if (inserted) {
    it->second.recno = recno;
    it->second.old = as_read;
    it->second.now = as_read;
  }
  return it->second;
}

BufferedRow& RowBuffer::append(const dbf::Record& blank) {
  const int32_t recno = -(++appended_);
  BufferedRow& row = rows_[recno];
  row.recno = recno;
  row.old = blank;
  row.now = blank;
  row.old.recno = row.now.recno = 0;
  return row;
}

void RowBuffer::erase(int32_t recno) { rows_.erase(recno); }

void RowBuffer::clear() {
  rows_.clear();
  appended_ = 0;
}

std::vector<int32_t> RowBuffer::order() const {
  std::vector<int32_t> out;
  out.reserve(rows_.size());
  for (auto it = rows_.lower_bound(1); it != rows_.end(); ++it) out.push_back(it->first);
  // Appended rows come after the rows on disk, in the order they were added.
  for (auto it = std::make_reverse_iterator(rows_.lower_bound(0)); it != rows_.rend(); ++it)
    out.push_back(it->first);
  return out;
}

int32_t RowBuffer::next_after(int32_t recno) const {
  const std::vector<int32_t> all = order();
  if (recno == 0) return all.empty() ? 0 : all.front();
  // A row that is no longer buffered still has a place: existing rows by number, appended
  // rows after them.
  for (int32_t r : all) {
    const bool after = recno > 0 ? (r < 0 || r > recno) : (r < 0 && r < recno);
    if (after) return r;
  }
  return 0;
}

namespace {

bool null_bit(const dbf::Table& table, const std::string& bytes, int bit) {
  const auto& s = table.structure();
  if (bit < 0 || s.null_flags_field < 0) return false;
  const dbf::Field& nf = s.fields[static_cast<size_t>(s.null_flags_field)];
  const size_t pos = nf.offset + static_cast<size_t>(bit) / 8;
  if (pos >= bytes.size()) return false;
  return (static_cast<uint8_t>(bytes[pos]) >> (bit % 8)) & 1;
}

bool field_differs(const dbf::Table& table, const BufferedRow& row, size_t i) {
  const dbf::Field& f = table.field(i);
  // Field offsets count from the start of the record, the deletion mark included.
  const size_t pos = f.offset;
  if (row.old.bytes.compare(pos, f.width, row.now.bytes, pos, f.width) != 0) return true;
  return null_bit(table, row.old.bytes, f.null_bit) != null_bit(table, row.now.bytes, f.null_bit);
}

}  // namespace

int field_state(const dbf::Table& table, const BufferedRow* row, size_t i) {
  if (row == nullptr) return 1;
  const bool changed = row->memos.count(i) > 0 || field_differs(table, *row, i);
  if (row->appended()) return changed ? 4 : 3;
  return changed ? 2 : 1;
}

int deletion_state(const BufferedRow* row) {
  if (row == nullptr) return 1;
  const bool changed = row->old.deleted() != row->now.deleted();
  if (row->appended()) return changed ? 4 : 3;
  return changed ? 2 : 1;
}

}  // namespace rt
