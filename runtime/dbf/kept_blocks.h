// rt::dbf::KeptBlocks: the blocks of a table file that a reader comes back to while no record
// of the table can change (the index layer holds every writer off, see
// Table::set_writers_held_off()). A join looks up the lines of one document after another,
// and the documents of a day lie apart in the file while those of the next day lie beside
// them: the first read in a block reads only the records asked for, a second read there reads
// the whole block, and later reads of it come from memory. What is kept stays for the next
// reader of the table (the list refreshed reads the same blocks) unless a record was written
// meanwhile: it is dropped when the writers are held off again after a write of another open,
// on every write of this process, and when a reader is done while the process keeps more than
// kMostBetweenReads.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace rt::dbf {

class KeptBlocks {
 public:
  static constexpr size_t kBlockBytes = 16 * 1024;
  // The most kept at once: past it every block goes and the keeping begins anew.
  static constexpr size_t kMostBytes = 32 * 1024 * 1024;
  // The most the tables of the process keep between their readers.
  static constexpr size_t kMostBetweenReads = 64 * 1024 * 1024;

  KeptBlocks() = default;
  KeptBlocks(const KeptBlocks&) = delete;
  KeptBlocks& operator=(const KeptBlocks&) = delete;
  ~KeptBlocks() { clear(); }

  // The bytes kept by every table of the process.
  static size_t kept_in_process() { return in_process_.load(std::memory_order_relaxed); }

  // Records of `record_size` bytes: the block of record n (from 1) holds the records from
  // first_of(block_of(n)) on, records_per_block() of them.
  void set_record_size(size_t record_size);
  size_t record_size() const { return record_size_; }
  uint32_t block_of(uint32_t recno) const { return (recno - 1) / per_block_; }
  uint32_t first_of(uint32_t block) const { return block * per_block_ + 1; }
  uint32_t records_per_block() const { return per_block_; }

  // The bytes of `n` records from `recno` when a kept block holds them all.
  bool find(uint32_t recno, uint32_t n, std::string_view& out) const;
  // Tells that a part of `block` was read; true when a part of it was read before, so the
  // whole block is worth reading and keeping.
  bool read_again(uint32_t block);
  // Keeps the records of `block` read whole (from its first record on).
  void keep(uint32_t block, std::string bytes);
  void clear();
  bool empty() const { return blocks_.empty() && seen_.empty(); }

 private:
  size_t record_size_ = 0;
  uint32_t per_block_ = 1;
  std::unordered_map<uint32_t, std::string> blocks_;
  std::unordered_set<uint32_t> seen_;
  size_t bytes_ = 0;
  static std::atomic<size_t> in_process_;
};

}  // namespace rt::dbf
