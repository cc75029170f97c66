#include "lib/environment/setx.h"

#include <fmt/format.h>

#include <charconv>

#include "runtime/value/ascii.h"

namespace lib {
namespace {

rt::Error bad(std::string_view what) {
  return rt::Error(rt::err::kFunctionArgument, fmt::format("SETX: cannot read \"{}\"", what));
}

// The text between `key` and the ";" that ends it; nullopt when `what` is not of that form.
std::optional<std::string_view> value_of(std::string_view what, std::string_view key,
                                         bool needs_end) {
  if (what.size() < key.size() || !rt::ascii_iequal(what.substr(0, key.size()), key))
    return std::nullopt;
  std::string_view rest = what.substr(key.size());
  const size_t end = rest.find(';');
  if (end == std::string_view::npos) {
    if (needs_end) return std::nullopt;
    return rest;
  }
  if (rest.find_first_not_of(' ', end + 1) != std::string_view::npos) return std::nullopt;
  return rest.substr(0, end);
}

std::optional<int> seconds_of(std::string_view text) {
  int n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || n < 0) return std::nullopt;
  return n;
}

}  // namespace

rt::Status SETX::set(std::string_view what) {
  if (auto v = value_of(what, "talk=", true)) {
    const bool on = rt::ascii_iequal(*v, "ON");
    if (!on && !rt::ascii_iequal(*v, "OFF")) return bad(what);
    settalk = program_.talk ? "ON" : "OFF";
    talk_saved_ = true;
    program_.talk = on;
    return {};
  }
  for (const char* key : {"refr1=", "refr2="}) {
    auto v = value_of(what, key, true);
    if (!v) continue;
    const auto n = seconds_of(*v);
    if (!n) return bad(what);
    setrefr1 = program_.browse_refresh;
    setrefr2 = settings_.refresh_seconds;
    refr_saved_ = true;
    if (key[4] == '1') {
      program_.browse_refresh = *n;
    } else {
      settings_.refresh_seconds = *n;
    }
    return {};
  }
  if (auto v = value_of(what, "dt=", false)) {
    setdate = settings_.date_order;
    setmark = settings_.mark;
    if (rt::ascii_iequal(*v, "ymd-")) {
      settings_.date_order = rt::DateOrder::Ymd;
      settings_.mark = '-';
    }
    return {};
  }
  if (auto v = value_of(what, "h=", false)) {
    const auto n = seconds_of(*v);
    if (!n || (*n != 12 && *n != 24)) return bad(what);
    sethours = program_.hours;
    hours_saved_ = true;
    program_.hours = *n;
    return {};
  }
  return bad(what);
}

rt::Status SETX::restore(std::string_view what) {
  if (rt::ascii_iequal(what, "talk")) {
    if (talk_saved_) program_.talk = settalk == "ON";
  } else if (rt::ascii_iequal(what, "refr")) {
    if (refr_saved_) {
      program_.browse_refresh = setrefr1;
      settings_.refresh_seconds = setrefr2;
    }
  } else if (rt::ascii_iequal(what, "dt")) {
    if (setdate) settings_.date_order = *setdate;
    if (setmark) settings_.mark = *setmark;
  } else if (rt::ascii_iequal(what, "h")) {
    if (hours_saved_) program_.hours = sethours;
  } else {
    return rt::Error(rt::err::kFunctionArgument,
                     fmt::format("SETX: no setting \"{}\" to restore", what));
  }
  return {};
}

}  // namespace lib
