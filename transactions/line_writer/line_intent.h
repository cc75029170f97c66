// trans::LineIntent: the mark a line's save, change or delete leaves in the data folder while
// it moves stock and writes the line, so that a station killed half-way leaves the next
// station enough to take the whole step back.
//
// The side file `<line table>.itl` in the data folder (ours; other programs never read it)
// holds a directory of kSlots state bytes and one slot per writer. A writer claims a free slot
// by its byte lock and holds it while it lives: a slot marked active whose lock another station
// can take belongs to a station that is gone (its OS locks went with it).
//
// A step is written before its first stock move: the document's key, what the step does, the
// line table's record count before it (a save's line lies beyond it) and the line records as
// they were (a change or a delete), and the document's header as it was, whose totals the step
// rewrites after the line. Each stock row's move is noted before the row is written
// (its row, the quantity before and the change) and marked done after. Every stock row move
// runs holding the file's repair lock shared (guard()); before it moves, the guard looks for
// steps left by stations that are gone and, holding the repair lock exclusively (so no move of
// any station is in flight), hands each to the caller's repair, then clears it. With that
// order a done move is exactly what its note says and an unfinished one (the last only) either
// wrote the row or did not, as the row's quantity tells; see LineWriter for the repair.
// The repair keeps its own progress in the dead step's slot (each take-back noted with the
// row's quantity before it, then marked done), and the slot stays active until the repair
// ends: a station killed while it repairs leaves the next one exactly what is still to do.
//
// The writes are not synced (as the tables' are not): a killed process's writes stay in the
// file. Used from one thread; each LineIntent is one open of the file.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/value/decimal.h"

namespace rt::os {
class File;
}

namespace trans {

struct IntentMove {
  std::string sa;      // the stock table's alias
  std::string ks;      // the stock key
  int32_t recno = 0;   // the row; 0: appended by the move
  rt::Decimal before;  // its quantity before the move
  rt::Decimal delta;
  bool done = false;
  // A repair's progress on it: noted before the row is written back (with the row and its
  // quantity then), done after, or done with nothing to take back.
  enum class Back : char { None = 0, Noted = 'n', Done = 'd' };
  Back back = Back::None;
  int32_t back_recno = 0;
  rt::Decimal back_before = rt::Decimal(0);
};

struct LineStep {
  char op = 's';           // 's' save, 'c' change, 'r' delete
  std::string fetr, fldo;  // the line's kind and the document's form
  std::string fetr2;       // a transfer's receiving half's kind (empty for one record)
  rt::Decimal nrdo;
  uint32_t lines_before = 0;  // the line table's record count when a save began
  std::vector<std::pair<int32_t, std::string>> old_lines;  // record number, record bytes
  std::vector<IntentMove> moves;
  // The document's header whose totals the step rewrites: its table's alias, record, bytes
  // before the step and the totals' fields, put back when the step is taken back.
  std::string header_alias;
  int32_t header_recno = 0;
  std::string header_before;
  std::vector<std::string> header_fields;
};

class LineIntent {
 public:
  static constexpr int kSlots = 64;

  // Takes back one dead step under the exclusive repair lock. It keeps its progress in the
  // step's moves and has `note` write them into the step's slot before and after each row it
  // writes back, so that a repair stopped half-way is finished by the next without taking a
  // move back twice.
  using Repair = std::function<rt::Status(LineStep& step, const std::function<rt::Status()>& note)>;

  // `path`: the side file.
  LineIntent(std::string path, Repair repair);
  ~LineIntent();
  LineIntent(const LineIntent&) = delete;
  LineIntent& operator=(const LineIntent&) = delete;

  const std::string& path() const { return path_; }

  // The step begins; written before its first stock move.
  rt::Status begin(LineStep step);
  // Around one stock row's move inside a step: noted before the row is written, then done.
  rt::Status moving(IntentMove move);
  rt::Status moved();
  // The step stands (or was taken back by its own writer): the slot is cleared.
  rt::Status end();
  bool active() const { return active_; }

  // The repair lock held shared for one stock row's move, dead steps repaired first. Let go on
  // destruction.
  class Guard {
   public:
    explicit Guard(LineIntent* intent) : intent_(intent) {}
    ~Guard();
    Guard(Guard&& o) noexcept : intent_(o.intent_) { o.intent_ = nullptr; }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

   private:
    LineIntent* intent_;
  };
  // `repaired`, when given, tells whether a dead step was repaired first.
  rt::Result<Guard> guard(bool* repaired = nullptr);

  // Every dead step repaired now (under the exclusive repair lock), e.g. when a station opens.
  rt::Status settle();

  // The points of a step at which a test may stop the program: "moving" (a move noted),
  // "moved" (marked done), "recorded" (the line's records written, the header not yet),
  // "written" (the header too, the step not yet ended), and in a repair "noted" (its progress
  // written), "taken back" (a stock row written back) and "line back" (a line or header record put
  // back). Null: none.
  using FaultHook = void (*)(std::string_view point);
  static void set_fault_hook(FaultHook hook);
  static void at(std::string_view point);

 private:
  rt::Status open();
  rt::Status claim();
  rt::Status write_slot();
  rt::Status write_step(int slot, const LineStep& step);
  // Under the exclusive repair lock: the dead steps repaired and cleared.
  rt::Status repair_dead();

  std::string path_;
  Repair repair_;
  std::unique_ptr<rt::os::File> file_;
  int slot_ = -1;
  bool active_ = false;
  LineStep step_;
  std::string buf_;
};

// The step's bytes in a slot and back (nullopt: torn or empty).
std::string encode_step(const LineStep& step);
std::optional<LineStep> decode_step(std::string_view bytes);

}  // namespace trans
