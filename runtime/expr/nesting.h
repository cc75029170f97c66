// How deep expression work may nest on one thread (inside the module only). The parser and
// the evaluator recurse once per level of nesting (a bracket, the operand of NOT or of a
// sign, an argument, a property step, an operand of a chain of operators), so a bound on the
// levels bounds the stack whatever the text. A chain of operators of one precedence
// (1+2+...+n, a AND b AND ...) is one level however long it is: it is parsed and evaluated
// in a loop.
//
// Evaluations started from inside an evaluation (EVALUATE, TYPE, TEXTMERGE, user functions
// that evaluate) draw on the same count: an evaluation holds the depth of its tree plus
// kCallLevels for as long as it runs, and a parse or an evaluation that would pass
// kMaxNesting with what is already held is refused with an error, never allowed to exhaust
// the stack. kMaxNesting leaves room for sanitizer and debug builds, whose frames are several
// times larger, within the default 8 MiB stack.
#pragma once

namespace rt::expr {

// Levels one parse or evaluation may use: 200 nested brackets, signs, NOTs, calls or property
// steps are accepted and 201 refused, when nothing else is running on the thread.
inline constexpr int kMaxNesting = 200;
// What a call that starts an evaluation costs besides the levels of the expression it runs.
inline constexpr int kCallLevels = 4;

// Levels held by the evaluations running on this thread.
inline thread_local int nesting_held = 0;

// Holds levels for its lifetime.
class NestingHold {
 public:
  explicit NestingHold(int levels) : levels_(levels) { nesting_held += levels_; }
  ~NestingHold() { nesting_held -= levels_; }
  NestingHold(const NestingHold&) = delete;
  NestingHold& operator=(const NestingHold&) = delete;

 private:
  int levels_;
};

}  // namespace rt::expr
