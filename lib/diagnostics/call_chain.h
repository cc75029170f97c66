// lib::CallChain: which routines are running, outermost first, for the code that behaves
// differently depending on who called it and for the tracer. A routine that wants to be seen
// holds a CallChain::Frame while it runs; the frame is popped when it goes, also on an
// exception. Names are the platform's program names in lower case: a procedure's name, or
// form.object.method for a method. Levels are counted from the outermost, 1 being the first.
//
// The queries answer as the running routine sees them: the innermost frame is the routine
// that asks (its caller in the platform's numbering, where the helper itself was a level).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lib {

class CallChain {
 public:
  class [[nodiscard]] Frame {
   public:
    Frame(CallChain& chain, std::string_view name);
    ~Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

   private:
    CallChain& chain_;
    size_t depth_;
  };

  int depth() const { return static_cast<int>(frames_.size()); }
  // The name at a level, empty outside 1..depth.
  std::string at(int level) const;

  // _hst: the routine `level` levels above the helper: 1 the asking routine, 2 its caller.
  std::string _hst(int level = 2) const;
  // _host: the asking routine's name without its first part (object.method); with mode,
  // everything before its last point (form.object).
  std::string _host(bool mode = false) const;
  // _hosts: the names from the outermost down to the asking routine's caller, joined by ">".
  std::string _hosts() const;
  // callstack: "[name]" per level from `lowest` (1 when 0 or less) up to the level `skip`
  // below the helper's own (skip 1: the asking routine), outermost first. When either
  // argument is given the names are shortened: "frms.form1" -> "tform1", "pgtrand1.page1" ->
  // "wtrand1", "_assign" -> "_ASGN", "_access" -> "_ACCS".
  std::string callstack(std::optional<int> lowest = std::nullopt,
                        std::optional<int> skip = std::nullopt) const;
  // ishst: the first level whose name equals `name` (case-free), 0 when none.
  int ishst(std::string_view name) const;
  // ishst1: the first level whose name contains `name` (case-free), 0 when none.
  int ishst1(std::string_view name) const;

 private:
  std::vector<std::string> frames_;
};

}  // namespace lib
