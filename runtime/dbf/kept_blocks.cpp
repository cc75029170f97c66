#include "runtime/dbf/kept_blocks.h"

#include <algorithm>

namespace rt::dbf {

std::atomic<size_t> KeptBlocks::in_process_{0};

void KeptBlocks::set_record_size(size_t record_size) {
  clear();
  record_size_ = std::max<size_t>(record_size, 1);
  per_block_ = static_cast<uint32_t>(std::max<size_t>(kBlockBytes / record_size_, 1));
}

bool KeptBlocks::find(uint32_t recno, uint32_t n, std::string_view& out) const {
  if (blocks_.empty() || recno == 0 || n == 0) return false;
  const uint32_t block = block_of(recno);
  if (block_of(recno + n - 1) != block) return false;
  auto it = blocks_.find(block);
  if (it == blocks_.end()) return false;
  const size_t from = size_t(recno - first_of(block)) * record_size_;
  const size_t size = size_t(n) * record_size_;
  if (from + size > it->second.size()) return false;  // the block ended there when read
  out = std::string_view(it->second).substr(from, size);
  return true;
}

bool KeptBlocks::read_again(uint32_t block) { return !seen_.insert(block).second; }

void KeptBlocks::keep(uint32_t block, std::string bytes) {
  if (bytes_ + bytes.size() > kMostBytes) {
    blocks_.clear();
    in_process_ -= bytes_;
    bytes_ = 0;
  }
  auto [it, added] = blocks_.try_emplace(block);
  const size_t before = added ? 0 : it->second.size();
  bytes_ = bytes_ - before + bytes.size();
  in_process_ += bytes.size();
  in_process_ -= before;
  it->second = std::move(bytes);
}

void KeptBlocks::clear() {
  blocks_.clear();
  seen_.clear();
  in_process_ -= bytes_;
  bytes_ = 0;
}

}  // namespace rt::dbf
