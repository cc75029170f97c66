#include "shell/helpers/translation_table.h"

#include "runtime/value/codepage.h"
#include "shell/helpers/properties.h"

namespace shell {

Szotar::Szotar(rt::Session& session, std::string lang, std::string dbf)
    : session_(session), dbf_(std::move(dbf)) {
  dbwasused_ = session_.used("szotar");
  set_lang(std::move(lang));
}

Szotar::~Szotar() { close(); }

void Szotar::set_lang(std::string lang) {
  lang_ = std::move(lang);
  if (lang_.empty())
    close();
  else
    open();
}

void Szotar::open() {
  if (opened_) return;
  if (session_.used("szotar")) {
    opened_ = true;
    return;
  }
  const int selected = session_.selected();
  rt::UseOptions o;
  o.alias = "szotar";
  o.in = 0;
  o.mode = rt::dbf::OpenMode::Shared;
  opened_ = session_.use(dbf_, o).is_ok();
  (void)session_.select(selected);
}

void Szotar::close() {
  if (opened_ && !dbwasused_) (void)session_.close("szotar");
  opened_ = false;
}

std::string Szotar::szo(std::string_view key) {
  found_ = false;
  if (lang_.empty() || !opened_) return std::string(key);
  rt::WorkArea* a = session_.area("szotar");
  if (!a) return std::string(key);
  const std::string saved_order = a->order();
  const int32_t saved_rec = a->recno();
  rt::Settings& settings = session_.settings();
  const bool saved_exact = settings.exact;
  settings.exact = lower_name(setexact) == "on";
  std::string word(key);
  if (a->set_order("key")) {
    rt::Result<bool> hit = a->seek(rt::Value::character(rt::cp::lower(key, rt::CodePage::Cp1250)));
    if (hit && *hit) {
      rt::Result<rt::Value> v = a->value(lang_);
      if (v && v->is_text()) {
        std::string t = v->text();
        while (!t.empty() && t.back() == ' ') t.pop_back();
        size_t b = 0;
        while (b < t.size() && t[b] == ' ') ++b;
        word = t.substr(b);
        found_ = true;
      }
    }
  }
  settings.exact = saved_exact;
  (void)a->set_order(saved_order);
  if (saved_rec >= 1 && static_cast<uint32_t>(saved_rec) <= a->reccount()) (void)a->go(saved_rec);
  return word;
}

}  // namespace shell
