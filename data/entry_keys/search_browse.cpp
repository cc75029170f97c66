#include "data/entry_keys/search_browse.h"

#include <cctype>

namespace data {
namespace {

std::string trimmed(std::string_view s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

void return_to(SearchScreen& screen, const std::string& wb) {
  screen.activate(wb != "screen" && screen.window_exists(wb) ? wb : "screen");
}

}  // namespace

std::string kobj(rt::Session& session, std::string_view f) {
  rt::WorkArea* map = session.area("shgw");
  if (!map) return {};
  const std::string want = "M." + trimmed(f);
  const int32_t at = map->recno();
  const bool at_end = map->eof();
  std::string out;
  std::string wanted_lower = want;
  for (char& ch : wanted_lower)
    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (map->go_top()) {
    while (!map->eof()) {
      auto get = map->value(std::string_view("get"));
      if (get && get->is_text()) {
        std::string g = trimmed(get->text());
        for (char& ch : g) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (g == wanted_lower) {
          auto obj = map->value(std::string_view("obj"));
          if (obj && obj->is_text()) out = trimmed(obj->text());
          break;
        }
      }
      if (!map->skip()) break;
    }
  }
  if (at_end)
    (void)map->go_eof();
  else
    (void)map->go(at);
  return out;
}

SeekStep table_seek(rt::Session& session, std::string alias, SearchScreen& screen, std::string obj,
                    std::string wb, std::string wk) {
  return [&session, &screen, alias = std::move(alias), obj = std::move(obj), wb = std::move(wb),
          wk = std::move(wk)](const std::string& key) {
    return_to(screen, wb);
    screen.show(obj, key);
    if (rt::WorkArea* a = session.area(alias)) {
      const bool near = session.settings().near;
      session.settings().near = true;
      (void)a->seek(rt::Value::character(key));
      session.settings().near = near;
    }
    screen.to_front(wk);
  };
}

void keres(rt::Session& session, SearchScreen& screen, const KeresArgs& a, SearchState& state,
           KeyBindings& keys) {
  state = start_search(a.lbuf, a.buf, a.pbuf);
  const KeyBindings saved = keys;
  keys.clear();
  keys["F1"] = "help";
  if (auto f12 = saved.find("F12"); f12 != saved.end()) keys["F12"] = f12->second;
  ugronkey(state, keys);
  bind_search_exits(keys, a.user_type);
  screen.show(kobj(session, screen.current_field()), state.buf);
  screen.browker(a.wk, a.ro, a.co, a.bkp, keys);
  return_to(screen, a.wb);
  keys = saved;
  state.keres = false;
}

void ekeres(SearchScreen& screen, const std::string& wk, const std::string& wb,
            const std::string& bkp, KeyBindings& keys) {
  keys["ENTER"] = "close";
  keys["RIGHTMOUSE"] = "close";
  if (wk == "Felul document") keys["CTRL+ENTER"] = "eekeres";
  screen.browker(wk, 0, 0, bkp, keys);
  return_to(screen, wb);
  keys.erase("ENTER");
  keys.erase("RIGHTMOUSE");
}

}  // namespace data
