/*
 * Notes in a shared file the step each station is working on, so that another can repair it if the
 * station dies midway. A station claims a slot and keeps its byte locked; begin() writes the step
 * and marks the slot active, moving() and moved() bracket each move, and end() frees it. An active
 * slot whose lock can be had belongs to a dead station. guard() looks for such slots, has settle()
 * pass them to repair_, and returns holding the repair lock shared, which keeps repairs out while
 * the guard lives.
 */
#include "transactions/line_writer/line_intent.h"

#include <fmt/format.h>

#include <cstring>

#include "runtime/os/byte_lock.h"
#include "runtime/os/file.h"

namespace trans {

namespace {

// Byte i of the file is the state of slot i, and the steps start here: slot 2 begins at 4096 + 2 *
// 16384 = 36864. The state bytes must fit below this offset, so kSlots may not exceed 4096.
constexpr uint64_t kSlotBase = 4096;
constexpr uint64_t kSlotSize = 16384;
// Lock bytes lie past any data, so that reading the file is never blocked.
constexpr uint64_t kLockBase = uint64_t(1) << 30;
// Lies above the slots' own lock bytes, which are kLockBase + i. Guards share it; a repair takes
// it alone.
constexpr uint64_t kRepairLock = kLockBase + 4096;
constexpr char kActive = '1';
constexpr char kFree = '0';

LineIntent::FaultHook g_fault_hook = nullptr;

uint64_t slot_at(int i) { return kSlotBase + uint64_t(i) * kSlotSize; }

// Writes the lowest byte first whatever the machine, so 1 becomes 01 00 00 00; Reader::u32 must
// keep the same order.
void put32(std::string& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// The length goes first, so a text may hold any bytes: "va" takes 4 + 2 = 6 bytes.
void put_text(std::string& b, std::string_view t) {
  put32(b, static_cast<uint32_t>(t.size()));
  b.append(t);
}
void put_decimal(std::string& b, const rt::Decimal& d) { put_text(b, d.to_string()); }

// The 32-bit FNV-1a hash. It detects a note written only in part.
uint32_t fnv1a(std::string_view s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

// Reads what the put functions wrote. A failure sticks in ok, so a caller may read several fields
// and check once. at never passes the end, so b.size() - at cannot wrap, as at + n could with a
// damaged length.
struct Reader {
  std::string_view b;
  size_t at = 0;
  bool ok = true;
  uint32_t u32() {
    if (b.size() - at < 4) {
      ok = false;
      return 0;
    }
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    at += 4;
    return v;
  }
  std::string text() {
    const uint32_t n = u32();
    if (!ok || b.size() - at < n) {
      ok = false;
      return {};
    }
    std::string t(b.substr(at, n));
    at += n;
    return t;
  }
  rt::Decimal decimal() {
    auto d = rt::Decimal::parse(text());
    if (!d) ok = false;
    return d ? *d : rt::Decimal(0);
  }
};

}  // namespace

// Layout: body length, hash of the body, body. decode_step() must read the fields in this same
// order.
std::string encode_step(const LineStep& s) {
  std::string body;
  body.push_back(s.op);
  put_text(body, s.fetr);
  put_text(body, s.fldo);
  put_text(body, s.fetr2);
  put_decimal(body, s.nrdo);
  put32(body, s.lines_before);
  put32(body, static_cast<uint32_t>(s.old_lines.size()));
  for (const auto& [recno, bytes] : s.old_lines) {
    put32(body, static_cast<uint32_t>(recno));
    put_text(body, bytes);
  }
  put32(body, static_cast<uint32_t>(s.moves.size()));
  for (const IntentMove& m : s.moves) {
    put_text(body, m.sa);
    put_text(body, m.ks);
    put32(body, static_cast<uint32_t>(m.recno));
    put_decimal(body, m.before);
    put_decimal(body, m.delta);
    body.push_back(m.done ? 1 : 0);
  }
  // Then the parts a step may lack, each after its tag: the header, a repair's progress.
  if (s.header_recno > 0) {
    body.push_back('h');
    put_text(body, s.header_alias);
    put32(body, static_cast<uint32_t>(s.header_recno));
    put_text(body, s.header_before);
    put32(body, static_cast<uint32_t>(s.header_fields.size()));
    for (const std::string& f : s.header_fields) put_text(body, f);
  }
  // The progress part has one entry for each move, in the same order and without a count of its
  // own, so it must follow the moves.
  bool repairing = false;
  for (const IntentMove& m : s.moves) repairing |= m.back != IntentMove::Back::None;
  if (repairing) {
    body.push_back('b');
    for (const IntentMove& m : s.moves) {
      body.push_back(static_cast<char>(m.back));
      put32(body, static_cast<uint32_t>(m.back_recno));
      put_decimal(body, m.back_before);
    }
  }
  std::string out;
  put32(out, static_cast<uint32_t>(body.size()));
  put32(out, fnv1a(body));
  out += body;
  return out;
}

// Gives the whole step or nothing: a short slot, a wrong hash, an unknown tag or a field running
// past the end all yield nullopt.
std::optional<LineStep> decode_step(std::string_view bytes) {
  Reader head{bytes};
  const uint32_t length = head.u32();
  const uint32_t sum = head.u32();
  if (!head.ok || bytes.size() - 8 < length) return std::nullopt;
  const std::string_view body = bytes.substr(8, length);
  if (fnv1a(body) != sum || body.empty()) return std::nullopt;
  LineStep s;
  s.op = body[0];
  Reader r{body, 1};
  s.fetr = r.text();
  s.fldo = r.text();
  s.fetr2 = r.text();
  s.nrdo = r.decimal();
  s.lines_before = r.u32();
  const uint32_t lines = r.u32();
  // Testing r.ok in each round ends the loop at the first bad read, however large the count claims
  // to be.
  for (uint32_t i = 0; r.ok && i < lines; ++i) {
    const int32_t recno = static_cast<int32_t>(r.u32());
    s.old_lines.emplace_back(recno, r.text());
  }
  const uint32_t moves = r.u32();
  for (uint32_t i = 0; r.ok && i < moves; ++i) {
    IntentMove m;
    m.sa = r.text();
    m.ks = r.text();
    m.recno = static_cast<int32_t>(r.u32());
    m.before = r.decimal();
    m.delta = r.decimal();
    if (r.at >= body.size()) r.ok = false;
    if (r.ok) m.done = body[r.at++] != 0;
    s.moves.push_back(std::move(m));
  }
  while (r.ok && r.at < body.size()) {
    const char tag = body[r.at++];
    if (tag == 'h') {
      s.header_alias = r.text();
      s.header_recno = static_cast<int32_t>(r.u32());
      s.header_before = r.text();
      const uint32_t fields = r.u32();
      for (uint32_t i = 0; r.ok && i < fields; ++i) s.header_fields.push_back(r.text());
    } else if (tag == 'b') {
      for (IntentMove& m : s.moves) {
        // Running out of bytes gives '?', which the next check turns into a failure.
        const char b = r.at < body.size() ? body[r.at++] : '?';
        if (b != 'n' && b != 'd' && b != 0) r.ok = false;
        m.back = static_cast<IntentMove::Back>(b);
        m.back_recno = static_cast<int32_t>(r.u32());
        m.back_before = r.decimal();
      }
    } else {
      r.ok = false;
    }
  }
  if (!r.ok) return std::nullopt;
  return s;
}

void LineIntent::set_fault_hook(FaultHook hook) { g_fault_hook = hook; }

// Names a point just passed, so that a hook can interrupt the work exactly there.
void LineIntent::at(std::string_view point) {
  if (g_fault_hook) g_fault_hook(point);
}

LineIntent::LineIntent(std::string path, Repair repair)
    : path_(std::move(path)), repair_(std::move(repair)) {}

LineIntent::~LineIntent() = default;

rt::Status LineIntent::open() {
  if (file_) return rt::Status::ok();
  auto f = rt::os::File::open_or_create(path_);
  if (!f) return f.status();
  file_ = std::make_unique<rt::os::File>(std::move(*f));
  return rt::Status::ok();
}

// Takes the first slot that is both unlocked and not active, and keeps it: later steps reuse
// slot_.
rt::Status LineIntent::claim() {
  if (slot_ >= 0) return rt::Status::ok();
  if (auto st = open(); !st) return st;
  for (int i = 0; i < kSlots; ++i) {
    if (!rt::os::try_lock_range(file_->fd(), kLockBase + uint64_t(i), 1,
                                rt::os::LockKind::Exclusive))
      continue;
    // A slot left active by a station that is gone waits for its repair; this one is free.
    char state = kFree;
    auto n = file_->read_at(uint64_t(i), &state, 1);
    // A file too short to hold this byte reads nothing and leaves state at kFree, so a new file's
    // slots count as free.
    if (n && *n == 1 && state == kActive) {
      rt::os::unlock_range(file_->fd(), kLockBase + uint64_t(i), 1);
      continue;
    }
    slot_ = i;
    return rt::Status::ok();
  }
  return rt::Error(rt::err::kLockFailed,
                   fmt::format("{}: every slot is in use by other stations", path_));
}

// The limit of 16384 includes the 8 bytes of length and hash. A shorter step leaves the tail of a
// longer one behind it, which the length makes decode_step() ignore.
rt::Status LineIntent::write_step(int slot, const LineStep& step) {
  buf_ = encode_step(step);
  if (buf_.size() > kSlotSize)
    return rt::Error(rt::err::kNumericOverflow,
                     fmt::format("{}: the step does not fit its slot", path_));
  return file_->write_at(slot_at(slot), buf_);
}

rt::Status LineIntent::write_slot() { return write_step(slot_, step_); }

rt::Status LineIntent::begin(LineStep step) {
  if (auto st = claim(); !st) return st;
  step_ = std::move(step);
  if (auto st = write_slot(); !st) return st;
  // The flag is set only after the step is written; a station that dies in between leaves the slot
  // free.
  if (auto st = file_->write_at(uint64_t(slot_), std::string_view(&kActive, 1)); !st) return st;
  active_ = true;
  return rt::Status::ok();
}

// To be called before the row is changed, so that the note already names the move if the station
// dies during the change. Without an active step it does nothing.
rt::Status LineIntent::moving(IntentMove move) {
  if (!active_) return rt::Status::ok();
  move.done = false;
  step_.moves.push_back(std::move(move));
  if (auto st = write_slot(); !st) return st;
  at("moving");
  return rt::Status::ok();
}

// Marks the latest move as done, so each moving() needs its moved() before the next one.
rt::Status LineIntent::moved() {
  if (!active_ || step_.moves.empty()) return rt::Status::ok();
  step_.moves.back().done = true;
  if (auto st = write_slot(); !st) return st;
  at("moved");
  return rt::Status::ok();
}

rt::Status LineIntent::end() {
  if (!active_) return rt::Status::ok();
  active_ = false;
  step_ = LineStep{};
  return file_->write_at(uint64_t(slot_), std::string_view(&kFree, 1));
}

LineIntent::Guard::~Guard() {
  if (intent_) rt::os::unlock_range(intent_->file_->fd(), kRepairLock, 1);
}

// repaired, if given, becomes true when a dead slot was seen and settled, even if another station
// got to it first.
rt::Result<LineIntent::Guard> LineIntent::guard(bool* repaired) {
  if (repaired) *repaired = false;
  if (auto st = open(); !st) return st.error();
  const int fd = file_->fd();
  for (;;) {
    rt::os::lock_range_blocking(fd, kRepairLock, 1, rt::os::LockKind::Shared);
    char dir[kSlots];
    auto n = file_->read_at(0, dir, kSlots);
    if (!n) {
      rt::os::unlock_range(fd, kRepairLock, 1);
      return n.error();
    }
    bool dead = false;
    for (int i = 0; i < static_cast<int>(*n) && !dead; ++i) {
      if (dir[i] != kActive || i == slot_) continue;
      // Asked without taking it for long: a live station holds its slot throughout.
      if (rt::os::try_lock_range(fd, kLockBase + uint64_t(i), 1, rt::os::LockKind::Exclusive)) {
        rt::os::unlock_range(fd, kLockBase + uint64_t(i), 1);
        dead = true;
      }
    }
    if (!dead) return Guard(this);
    // The shared lock must go before settle() asks for the same byte exclusively. The loop then
    // looks again, since things may have changed in between.
    rt::os::unlock_range(fd, kRepairLock, 1);
    if (auto st = settle(); !st) return st.error();
    if (repaired) *repaired = true;
  }
}

rt::Status LineIntent::settle() {
  if (auto st = open(); !st) return st;
  const int fd = file_->fd();
  rt::os::lock_range_blocking(fd, kRepairLock, 1, rt::os::LockKind::Exclusive);
  rt::Status s = repair_dead();
  rt::os::unlock_range(fd, kRepairLock, 1);
  return s;
}

// Runs only under the exclusive repair lock that settle() takes.
rt::Status LineIntent::repair_dead() {
  const int fd = file_->fd();
  char dir[kSlots];
  auto n = file_->read_at(0, dir, kSlots);
  if (!n) return n.status();
  for (int i = 0; i < static_cast<int>(*n); ++i) {
    if (dir[i] != kActive || i == slot_) continue;
    if (!rt::os::try_lock_range(fd, kLockBase + uint64_t(i), 1, rt::os::LockKind::Exclusive))
      continue;  // its station is alive and goes on with its own rows
    // Gives the slot's lock back on every way out of this round, the error returns included.
    struct Release {
      int fd;
      uint64_t at;
      ~Release() { rt::os::unlock_range(fd, at, 1); }
    } release{fd, kLockBase + uint64_t(i)};
    std::string bytes(kSlotSize, '\0');
    auto got = file_->read_at(slot_at(i), bytes.data(), bytes.size());
    if (!got) return got.status();
    bytes.resize(*got);
    // A note that does not read back whole (its write cut short) names nothing to take back.
    if (auto step = decode_step(bytes)) {
      // Lets the repair save its progress in the dead station's slot, so that a repair cut short
      // can itself be continued from the note.
      auto note = [&]() -> rt::Status {
        if (auto st = write_step(i, *step); !st) return st;
        at("noted");
        return rt::Status::ok();
      };
      if (auto st = repair_(*step, note); !st) return st;
    }
    // Freed only after the repair succeeded. If it fails, the slot stays active and the next
    // guard() tries again.
    if (auto st = file_->write_at(uint64_t(i), std::string_view(&kFree, 1)); !st) return st;
  }
  return rt::Status::ok();
}

}  // namespace trans
