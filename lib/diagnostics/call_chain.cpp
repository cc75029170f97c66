/*
 * Keeps a stack of lower-cased names that scoped Frame objects push and pop, and answers from it
 * who is running. Searched names go through the same lowering as stored ones, which is what makes
 * the matching free of case.
 */
#include "lib/diagnostics/call_chain.h"

#include <cassert>

#include "lib/values/text_form.h"
#include "lib/values/text_helpers.h"
#include "runtime/value/codepage.h"

namespace lib {
namespace {

std::string lowered(std::string_view s) { return rt::cp::lower(s, rt::CodePage::Cp1250); }

}  // namespace

CallChain::Frame::Frame(CallChain& chain, std::string_view name)
    : chain_(chain), depth_(chain.frames_.size()) {
  // depth_ was taken before this push, so it is the size the destructor cuts back to.
  chain_.frames_.push_back(lowered(name));
}

CallChain::Frame::~Frame() {
  assert(chain_.frames_.size() == depth_ + 1 && "call-chain frames must unwind in order");
  chain_.frames_.resize(depth_);
}

std::string CallChain::at(int level) const {
  if (level < 1 || level > depth()) return {};
  return frames_[static_cast<size_t>(level - 1)];
}

// With three frames, level 1 reads at(3), the innermost, and level 3 reads at(1); levels 0 and 4
// fall outside and give an empty name.
std::string CallChain::_hst(int level) const { return at(depth() + 1 - level); }

std::string CallChain::_host(bool mode) const {
  std::string name = at(depth());
  if (!mode) return jext(name);
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(0, dot);
}

std::string CallChain::_hosts() const {
  std::string out;
  for (int l = 1; l < depth(); ++l) {
    if (l > 1) out += '>';
    out += at(l);
  }
  return out;
}

std::string CallChain::callstack(std::optional<int> lowest, std::optional<int> skip) const {
  int low = std::max(lowest.value_or(1), 1);
  // With three frames and no arguments the levels are 1 to 3; skip 2 makes top 2 and leaves out
  // the innermost. A top below low gives an empty text.
  int top = depth() + 1 - skip.value_or(1);
  std::string out;
  for (int l = low; l <= top; ++l) out += "[" + at(l) + "]";
  // Passing 1 and 1 lists the same levels as passing nothing, but shortens the names.
  if (lowest || skip) {
    out = replace_all(std::move(out), "frms.form1", "tform1");
    out = replace_all(std::move(out), "pgtrand1.page1", "wtrand1");
    out = replace_all(std::move(out), "_assign", "_ASGN");
    out = replace_all(std::move(out), "_access", "_ACCS");
  }
  return out;
}

int CallChain::ishst(std::string_view name) const {
  std::string n = lowered(name);
  for (int l = 1; l <= depth(); ++l) {
    // The search starts at the outermost frame, so a routine running twice gives its outer level.
    if (frames_[static_cast<size_t>(l - 1)] == n) return l;
  }
  return 0;
}

int CallChain::ishst1(std::string_view name) const {
  std::string n = lowered(name);
  for (int l = 1; l <= depth(); ++l) {
    // An empty name is contained in any other, so it gives 1 as soon as a frame is held.
    if (frames_[static_cast<size_t>(l - 1)].find(n) != std::string::npos) return l;
  }
  return 0;
}

}  // namespace lib
