#include "lib/messages/scripted_messages.h"

namespace lib {
namespace {

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) out += '\n';
    out += lines[i];
  }
  return out;
}

}  // namespace

std::vector<std::string> ScriptedMessages::texts(const std::string& kind) const {
  std::vector<std::string> out;
  for (const Shown& s : shown_) {
    if (s.kind == kind) out.push_back(s.text);
  }
  return out;
}

int ScriptedMessages::next_answer(int default_button) {
  if (answers_.empty()) return default_button;
  int a = answers_.front();
  answers_.pop_front();
  return a;
}

int ScriptedMessages::nuda(std::string_view msg, std::string_view title, int top) {
  shown_.push_back({"nuda", std::string(title), std::string(msg), 0, top});
  return next_answer(kNuda_Da) == kNuda_Da ? kNuda_Da : kNuda_Nu;
}

int ScriptedMessages::msgbox(std::string_view title, const std::vector<std::string>& lines) {
  shown_.push_back({"msgbox", std::string(title), joined(lines)});
  if (title.find('?') == std::string_view::npos) return kOk;
  return next_answer(kNo) == kYes ? kYes : kNo;
}

int ScriptedMessages::msgbox1(std::string_view title, const std::vector<std::string>& lines) {
  shown_.push_back({"msgbox1", std::string(title), joined(lines)});
  return next_answer(kNo) == kYes ? kYes : kNo;
}

void ScriptedMessages::warn(std::string_view msg) {
  shown_.push_back({"warn", {}, std::string(msg)});
}

void ScriptedMessages::gwarn(std::string_view msg) {
  shown_.push_back({"gwarn", " ATENTIE ! ", std::string(msg)});
}

int ScriptedMessages::ster(int delnr) {
  shown_.push_back({"ster", {}, std::to_string(delnr)});
  return next_answer(kSter_Nu) == kSter_Da ? kSter_Da : kSter_Nu;
}

int ScriptedMessages::yes_no_cancel(std::string_view title, std::string_view text) {
  shown_.push_back({"yes_no_cancel", std::string(title), std::string(text)});
  return next_answer(kYes);
}

int ScriptedMessages::okcancel(std::string_view title, std::string_view text) {
  shown_.push_back({"okcancel", std::string(title), std::string(text)});
  return next_answer(kCancel) == kOk ? kOk : kCancel;
}

void ScriptedMessages::sayc(std::string_view msg) {
  shown_.push_back({"sayc", {}, std::string(msg)});
  progress_line_ = std::string(msg);
}

int ScriptedMessages::inkey(std::optional<double>) {
  if (keys_.empty()) return 0;
  int k = keys_.front();
  keys_.pop_front();
  return k;
}

std::string ScriptedMessages::getfile(const FileDialog& dialog) {
  shown_.push_back({"getfile", dialog.title, dialog.text});
  if (files_.empty()) return {};
  std::string f = std::move(files_.front());
  files_.pop_front();
  return f;
}

void ScriptedMessages::status(std::string_view text, double seconds) {
  status_line_ = std::string(text);
  if (!text.empty()) shown_.push_back({"ww", {}, std::string(text), seconds});
}

}  // namespace lib
