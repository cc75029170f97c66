#include "runtime/cdx/node_cache.h"

#include <utility>

namespace rt::cdx {

size_t NodeCache::home(uint32_t offset) const {
  // Fibonacci hashing of the page number: neighbouring pages land far apart.
  const uint64_t h = uint64_t(offset / kPageSize) * 0x9E3779B97F4A7C15ull;
  return size_t(h >> 32) & (slots_.size() - 1);
}

size_t NodeCache::slot_of(uint32_t offset) const {
  const size_t mask = slots_.size() - 1;
  size_t i = home(offset);
  while (slots_[i].offset != kEmpty && slots_[i].offset != offset) i = (i + 1) & mask;
  return i;
}

Node* NodeCache::find(uint32_t offset) const {
  if (count_ == 0) return nullptr;
  const Slot& s = slots_[slot_of(offset)];
  return s.offset == offset ? s.node.get() : nullptr;
}

Node& NodeCache::put(uint32_t offset, Node node) {
  if ((count_ + 1) * 4 > slots_.size() * 3) grow();
  Slot& s = slots_[slot_of(offset)];
  if (s.offset == offset) {
    *s.node = std::move(node);
  } else {
    s.offset = offset;
    s.node = std::make_unique<Node>(std::move(node));
    ++count_;
  }
  return *s.node;
}

Node NodeCache::take(uint32_t offset) {
  Node out;
  if (Node* n = find(offset)) out = std::move(*n);
  erase(offset);
  return out;
}

void NodeCache::erase(uint32_t offset) {
  if (count_ == 0) return;
  const size_t mask = slots_.size() - 1;
  size_t hole = slot_of(offset);
  if (slots_[hole].offset != offset) return;
  slots_[hole] = Slot{};
  --count_;
  // Backward shift: the entries after the hole that may not stay past it move into it, so
  // that every held offset stays reachable from its home slot without marks of the deleted.
  for (size_t i = (hole + 1) & mask; slots_[i].offset != kEmpty; i = (i + 1) & mask) {
    const size_t want = home(slots_[i].offset);
    // Stays when its home lies cyclically in (hole, i].
    const bool stays = hole < i ? (want > hole && want <= i) : (want > hole || want <= i);
    if (stays) continue;
    slots_[hole] = std::move(slots_[i]);
    slots_[i] = Slot{};
    hole = i;
  }
}

void NodeCache::clear() {
  slots_.clear();
  count_ = 0;
}

void NodeCache::grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_ = std::vector<Slot>(old.empty() ? 64 : old.size() * 2);
  for (Slot& s : old) {
    if (s.offset == kEmpty) continue;
    slots_[slot_of(s.offset)] = std::move(s);
  }
}

}  // namespace rt::cdx
