// colldebug and cdbg: copy a collection's items into its `items` array so that a debugger,
// which cannot enumerate a collection, can show them; every item that is itself a collection
// gets its own copy too. A collection reached twice (one that holds itself, or any ring of
// collections holding each other) is done once, so a ring ends instead of recursing without
// end. An empty collection is left alone. Nothing else of the collections changes.
#pragma once

#include "lib/collections/collection.h"

namespace lib {

// items: one element per item, in position order; rebuilt on every call.
void colldebug(Collection& c);
// items: one row per item, columns item and key (empty text for an item without one). An
// existing `items` is kept unless `all` is given, which rebuilds it; the collections held as
// items follow the same rule.
void cdbg(Collection& c, bool all = false);

}  // namespace lib
