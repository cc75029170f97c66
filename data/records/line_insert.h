// ifmu: appends one document line to a local line table and gives it the next line number of
// its document. The number is the largest `no` among the lines whose key (the order `o`:
// document key followed by the line number) begins with the document key, plus one; 1 for a
// document without lines. Finding the number and appending the line happen under the
// table's file lock, so two stations adding a line to one document at the same moment get
// different numbers. The order and the selected area are put back. A caller that wants a
// number of its own (`wanted` above 0) gets it when no line of the document has it yet, else
// the next number as always.
#pragma once

#include <chrono>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace data {

// `values`: the line's fields (without `no`). `wait`: how long to wait for the file lock
// before the insert is refused (err::kLockFailed).
rt::Result<int> ifmu(rt::Session& session, std::string_view alias, std::string_view key,
                     std::string_view order, const rt::NameValues& values,
                     std::chrono::milliseconds wait = std::chrono::seconds(10), int wanted = 0);

// The highest line number of the document `key` (0 when it has no line), read without a lock;
// the order and the selected area are put back.
rt::Result<int> highest_line(rt::Session& session, std::string_view alias, std::string_view key,
                             std::string_view order);

}  // namespace data
