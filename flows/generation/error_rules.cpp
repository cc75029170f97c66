/*
 * Runs a generator's error rules over its work table and answers from what they found. refresh()
 * must come first: it fills each rule's row numbers, count and filter text, and the other queries
 * read only those stored results. allow() turns them into a decision with messages, next() walks
 * the rows of one rule, and filt() narrows the table to the ticked rules. Later edits to the table
 * do not show in the results until the next refresh().
 */
#include "flows/generation/error_rules.h"

#include <fmt/format.h>

namespace flows {

// A replaced rule loses its rows, count and tick along with its old check. The returned reference
// holds only until the next add, which may move the vector's elements.
ErrorRule& ErrorRules::add(std::string key, char type, std::string descr, RuleCheck cond,
                           bool toedb) {
  ErrorRule r;
  r.key = std::move(key);
  r.type = type;
  r.descr = std::move(descr);
  r.toedb = toedb;
  r.cond = std::move(cond);
  if (ErrorRule* same = find(r.key)) return *same = std::move(r);
  return rules_.emplace_back(std::move(r));
}

ErrorRule* ErrorRules::find(std::string_view key) {
  for (ErrorRule& r : rules_) {
    if (r.key == key) return &r;
  }
  return nullptr;
}

std::string recno_filter(const std::vector<int32_t>& aq) {
  if (aq.empty()) return {};
  std::string out = "INLIST(RECNO()";
  for (int32_t n : aq) fmt::format_to(std::back_inserter(out), ",{}", n);
  out += ')';
  return out;
}

rt::Status ErrorRules::refresh(rt::WorkArea& w) {
  // The filter stays cleared afterwards, even if rules are still ticked.
  if (auto st = w.set_filter(""); !st.is_ok()) return st;
  // Each rule's fields as indexes into one row of decoded values shared by all rules.
  std::vector<size_t> columns;
  std::vector<std::vector<size_t>> slots(rules_.size());
  for (size_t i = 0; i < rules_.size(); ++i) {
    for (const std::string& name : rules_[i].cond.fields) {
      auto f = w.field_index(name);
      if (!f) {
        return rt::Error(rt::err::kFieldNotFound,
                         fmt::format("Regula {}: campul {} lipseste", rules_[i].key, name));
      }
      // Two rules that both read cant get the same slot, so its value is decoded once per row.
      size_t at = 0;
      while (at < columns.size() && columns[at] != *f) ++at;
      if (at == columns.size()) columns.push_back(*f);
      slots[i].push_back(at);
    }
    rules_[i].aq.clear();
  }
  const int32_t here = w.eof() ? 0 : w.recno();
  std::vector<rt::Value> row(columns.size());
  std::vector<std::vector<rt::Value>> args(rules_.size());
  for (size_t i = 0; i < rules_.size(); ++i) args[i].resize(slots[i].size());
  const auto count = static_cast<int32_t>(w.reccount());
  for (int32_t r = 1; r <= count; ++r) {
    if (auto st = w.go(r); !st.is_ok()) return st;
    if (w.deleted()) continue;
    for (size_t c = 0; c < columns.size(); ++c) {
      auto v = w.value(columns[c]);
      if (!v) return v.error();
      row[c] = std::move(*v);
    }
    for (size_t i = 0; i < rules_.size(); ++i) {
      ErrorRule& rule = rules_[i];
      if (!rule.cond.holds) continue;
      // Copied rather than moved, because other rules may read the same slot of this row.
      for (size_t k = 0; k < slots[i].size(); ++k) args[i][k] = row[slots[i][k]];
      if (rule.cond.holds(args[i])) rule.aq.push_back(r);
    }
  }
  for (ErrorRule& rule : rules_) {
    rule.cn = static_cast<int>(rule.aq.size());
    rule.ai = 0;
    rule.flt = recno_filter(rule.aq);
  }
  if (here > 0) return w.go(here);
  if (count > 0) return w.go_top();
  return rt::Status::ok();
}

bool ErrorRules::allow(lib::Messages& messages) const {
  for (const ErrorRule& rule : rules_) {
    if (rule.cn <= 0) continue;
    const std::string first =
        std::string(kExista) + std::to_string(rule.cn) + std::string(kPozitii);
    if (rule.type == 'e') {
      messages.msgbox(kAtentie, {first, rule.descr + "."});
      return false;
    }
    // Only answer 2 (Da) goes on to the next rule; any other refuses.
    if (rule.type == 'w' &&
        messages.nuda(first + "\n" + rule.descr + std::string(kContinuati), kAtentie) != 2) {
      return false;
    }
  }
  return true;
}

std::string ErrorRules::flt() const {
  std::string out;
  for (const ErrorRule& rule : rules_) {
    if (!rule.toedb || rule.cn <= 0 || !rule.chkf) continue;
    if (!out.empty()) out += " or ";
    out += rule.flt;
  }
  return out;
}

rt::Status ErrorRules::next(std::string_view key, rt::WorkArea& w) {
  ErrorRule* rule = find(key);
  if (rule == nullptr || rule->aq.empty()) return rt::Status::ok();
  for (size_t tries = 0; tries < rule->aq.size(); ++tries) {
    // With rows {2,5}, ai goes 0, 1, 2, 1, giving records 2, 5, 2. The loop tries each row at most
    // once, so it ends even when none can be reached.
    rule->ai = rule->ai >= rule->aq.size() ? 1 : rule->ai + 1;
    const int32_t r = rule->aq[rule->ai - 1];
    if (r >= 1 && static_cast<uint32_t>(r) <= w.reccount() && w.go(r).is_ok()) {
      return rt::Status::ok();
    }
  }
  return rt::Status::ok();
}

rt::Status ErrorRules::filt(std::string_view key, bool checked, rt::WorkArea& w) {
  ErrorRule* rule = find(key);
  // A rule without rows ignores the tick and leaves the table's filter as it was.
  if (rule == nullptr || rule->cn <= 0) return rt::Status::ok();
  rule->chkf = checked;
  return w.set_filter(flt());
}

}  // namespace flows
