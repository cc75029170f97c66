// rt::os byte-range locks: open-file-description locks (fcntl F_OFD_SETLK), so two opens of
// one file exclude each other whether they are in one process or in two, and a lock goes
// with the descriptor when it is closed. Locks are advisory: they bind only code that takes
// them, which all our table code does.
#pragma once

#include <chrono>
#include <cstdint>

namespace rt::os {

enum class LockKind { Shared, Exclusive };

// Tries once; false when another open holds a conflicting lock.
bool try_lock_range(int fd, uint64_t offset, uint64_t length, LockKind kind);
// Retries until `wait` has passed (0: one try); false when never had.
bool lock_range(int fd, uint64_t offset, uint64_t length, LockKind kind,
                std::chrono::milliseconds wait);
// Blocks until had: for locks held only for the span of one read or write.
void lock_range_blocking(int fd, uint64_t offset, uint64_t length, LockKind kind);
void unlock_range(int fd, uint64_t offset, uint64_t length);

}  // namespace rt::os
