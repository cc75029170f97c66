// rt::cdx::NodeCache: a tree's decoded pages by their offset. Every seek asks it for each
// page on its way down, so the offsets sit in one open-addressing array (linear probing)
// beside pointers to the nodes: a hit reads the array and the node, nothing else. A node's
// address stays while it is held, whatever else is put or taken meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/cdx/node.h"

namespace rt::cdx {

class NodeCache {
 public:
  // The node of the page at `offset`, null when none is held.
  Node* find(uint32_t offset) const;
  // Holds `node` for `offset`, over the one held before (whose address it takes).
  Node& put(uint32_t offset, Node node);
  // The node held for `offset`, no longer held; an empty node when none was.
  Node take(uint32_t offset);
  void erase(uint32_t offset);
  void clear();
  size_t size() const { return count_; }

 private:
  struct Slot {
    uint32_t offset = kEmpty;
    std::unique_ptr<Node> node;
  };
  // Page offsets are multiples of the page size: never this.
  static constexpr uint32_t kEmpty = 0xFFFFFFFFu;

  size_t home(uint32_t offset) const;
  // The slot holding `offset`, else the empty slot where it would go.
  size_t slot_of(uint32_t offset) const;
  void grow();

  std::vector<Slot> slots_;
  size_t count_ = 0;
};

}  // namespace rt::cdx
