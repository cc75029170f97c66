/*
 * Builds a trace from the call chain, the values handed in and the expressions named in the title,
 * then files it if need be and shows it in a yes/no/cancel box. doif, do_ and cover lead to trace,
 * which pushes its own frame on the shared chain and works out the caller's level from the depth.
 * The results stay in dproc, wtext and wtitl until the next trace that is shown. The answer No
 * clears active, which stops later traces before these fields change.
 */
#include "lib/diagnostics/call_tracer.h"

#include <chrono>
#include <fstream>
#include <vector>

#include "lib/values/text_form.h"
#include "runtime/expr/expression.h"

namespace lib {
namespace {

constexpr std::string_view kCrLf = "\r\n";

long long seconds_now() {
  using namespace std::chrono;
  return duration_cast<seconds>(steady_clock::now().time_since_epoch()).count();
}

// Keeps empty pieces and returns at least one: an empty text gives one empty word, and "a;" gives
// "a" and "".
std::vector<std::string> split(std::string_view s, char d) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t at = s.find(d, start);
    out.emplace_back(s.substr(start, at == std::string_view::npos ? at : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return out;
}

}  // namespace

CSTACK::CSTACK(CallChain& chain, lib::Messages& messages, std::filesystem::path folder,
               std::optional<int> depth, std::optional<int> level)
    : chain_(chain), messages_(messages), folder_(std::move(folder)) {
  if (depth) callstack_mx = *depth;
  if (level) callstack_clo = *level;
}

std::string CSTACK::c(std::span<const rt::Value> values) const {
  std::string out;
  // span::first needs a count no larger than the span, hence the min; values past the ninth are
  // dropped.
  for (const rt::Value& v : values.first(std::min<size_t>(values.size(), 9))) {
    out += text_form(v);
    out += kCrLf;
  }
  return out;
}

rt::Status CSTACK::doif(bool condition, std::string_view title, std::span<const rt::Value> values,
                        rt::Resolver* caller) {
  if (!condition) return {};
  // This frame is one of the two levels trace subtracts for a call through doif; without it the
  // caller would be looked up one level too far out.
  CallChain::Frame self(chain_, "cstack.doif");
  return trace(title, values, caller, true);
}

rt::Status CSTACK::do_(std::string_view title, std::span<const rt::Value> values,
                       rt::Resolver* caller) {
  return trace(title, values, caller, false);
}

rt::Status CSTACK::trace(std::string_view title_in, std::span<const rt::Value> values_in,
                         rt::Resolver* caller, bool through_doif) {
  CallChain::Frame self(chain_, "cstack.do");
  auto values = values_in.first(std::min<size_t>(values_in.size(), 16));
  std::string title(title_in);

  std::string value_text;
  for (const rt::Value& v : values) {
    value_text += v.is_text() ? "[" + v.text() + "]" : text_form(v);
    value_text += kCrLf;
  }

  std::string tag;
  // The tag is cut out before the title is split, so a ';' inside it is no word break.
  // "<log>title" gives the tag "log" and the title "title"; a '<' with no '>' after it stays in
  // the title.
  size_t open = title.find('<');
  size_t close = open == std::string::npos ? open : title.find('>', open + 1);
  if (close != std::string::npos) {
    tag = title.substr(open + 1, close - open - 1);
    title.erase(open, close + 1 - open);
  }

  std::vector<std::string> words = split(title, ';');
  // Values cover the first words by position. With "v;a" and one value, v stays as the title and a
  // is evaluated and listed in the body.
  if (words.size() > values.size()) {
    std::string listed;
    for (size_t i = values.size(); i < words.size(); ++i) {
      if (!caller) {
        return rt::Error(rt::err::kVariableNotFound,
                         "cstack: the title names '" + words[i] + "' but no caller's names");
      }
      auto v = rt::evaluate(words[i], *caller, app_settings());
      if (!v) return v.error();
      if (!listed.empty()) listed += kCrLf;
      listed += words[i] + ":\t" + text_form(*v);
    }
    value_text += listed;
    words.resize(values.size());
    title.clear();
    for (size_t i = 0; i < words.size(); ++i) title += (i ? ";" : "") + words[i];
  }

  // Comes after the title expressions, so a failing one is returned as an error even while traces
  // are silenced.
  if (!active) return {};

  // With tw, inrdo and cstack.do on the chain the depth is 3, and 3 - 1 gives level 2, inrdo.
  // dproc must be set before wtext is built, because wtxt reads it.
  int caller_level = chain_.depth() - (through_doif ? 2 : 1);
  dproc = chain_.at(caller_level);

  wtext = chain_.callstack(callstack_mx, callstack_clo) + " " + std::string(kCrLf) + value_text +
          std::string(kCrLf) + wtxt(caller);
  wtitl = "[" + dproc + "]: " + title;

  std::string block_title = dproc + ": " + title;
  if (!tag.empty()) {
    append("cst.do." + tag + ".txt", "-> " + block_title + std::string(kCrLf) + wtext +
                                         std::string(kCrLf) + "-<" + std::string(kCrLf));
  } else if (!title.empty() && title.front() == '<') {
    append("cst.do." + title.substr(1) + ".txt", "->" + block_title + std::string(kCrLf) + wtext +
                                                     std::string(kCrLf) + "-<" +
                                                     std::string(kCrLf));
  } else if (wtext.size() > 1000) {
    // Replaces the file, where tagged blocks are appended; a Cancel afterwards adds the title and
    // the same body below it.
    std::ofstream(folder_ / "cst.do.txt", std::ios::binary | std::ios::trunc) << wtext;
  }

  switch (messages_.yes_no_cancel(wtitl, wtext)) {
    case lib::kNo:
      active = false;
      break;
    case lib::kCancel:
      append("cst.do.txt", title + std::string(kCrLf) + wtext + std::string(kCrLf));
      break;
    default:
      break;
  }
  if_ = false;
  return {};
}

rt::Status CSTACK::cover(std::optional<std::string_view> logname) {
  if (logname) {
    coverfile = std::string(*logname) + ".log";
    seco = seconds_now();
    return {};
  }
  dt = seconds_now() - seco;
  // There is one value for each of the two words in the title, so nothing is evaluated and no
  // caller is needed.
  const rt::Value values[] = {rt::Value::character(coverfile), rt::Value::numeric(dt)};
  return do_("coverfile;dt", values);
}

std::string CSTACK::wtxt(rt::Resolver* caller) const {
  if (dproc == "info.tomemo" && caller) {
    auto v = rt::evaluate("memo", *caller, app_settings());
    if (v) return text_form(*v);
  }
  return {};
}

void CSTACK::append(const std::string& file, const std::string& text) const {
  std::ofstream(folder_ / file, std::ios::binary | std::ios::app) << text;
}

}  // namespace lib
