// For the quick article definition's tests: a local data folder with the articles (fismat,
// open as fmdc in name order and as fma in number order), storage places, groups, units and
// stock, its network status, and forms that run a script instead of a window.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "data/network/network_status.h"
#include "data/sql/data_model/local_table.h"
#include "data/sql/data_model/test_profiles.h"
#include "lib/messages/scripted_messages.h"
#include "nomenclatures/articles/article_service.h"
#include "runtime/session/session.h"
#include "runtime/value/blanks.h"
#include "testing/temp_dir.h"

namespace nom::test {

inline rt::Value num(long long n) { return rt::Value::numeric(rt::Decimal(static_cast<int>(n))); }
inline rt::Value number_value(const char* t) { return rt::Value::numeric(*rt::Decimal::parse(t)); }
inline rt::Value chr(std::string t) { return rt::Value::character(std::move(t)); }

// Forms that run one script per opening; an opening without a script is left with Esc.
class ScriptedForms : public ArticleForms {
 public:
  using Script = std::function<int(ArticleService&)>;
  int article_form(ArticleService& s, bool codes) override {
    ++article_openings;
    last_codes = codes;
    return run(s);
  }
  int stock_form(ArticleService& s) override {
    ++stock_openings;
    return run(s);
  }
  void then(Script script) { scripts.push_back(std::move(script)); }

  std::deque<Script> scripts;
  int article_openings = 0;
  int stock_openings = 0;
  bool last_codes = false;

 private:
  int run(ArticleService& s) {
    if (scripts.empty()) return lib::kKeyEsc;
    Script script = std::move(scripts.front());
    scripts.pop_front();
    return script(s);
  }
};

inline std::string trimmed(const rt::Value& v) {
  return v.is_text() ? std::string(rt::trim_right_blanks(v.text())) : std::string();
}

// A case of the bar-code check: the code, the article asking, the answer and the message.
struct CheckCase {
  const char* code;
  long long anr;
  bool ok;
  std::string shown;
};

// Each case through `check`, with the first status-line text it showed.
inline void expect_checks(lib::ScriptedMessages& messages, const std::vector<CheckCase>& cases,
                          const std::function<bool(const char* code, long long anr)>& check) {
  for (const CheckCase& c : cases) {
    messages.clear();
    EXPECT_EQ(check(c.code, c.anr), c.ok) << c.code << " " << c.anr;
    const auto ww = messages.texts("ww");
    EXPECT_EQ(ww.empty() ? "" : ww.front(), c.shown) << c.code << " " << c.anr;
  }
}

// The local firm.
class LocalArticles : public ::testing::Test {
 protected:
  void SetUp() override {
    dp_ = temp_.path().string() + "/";
    for (const char* t : {"fismat", "lopa", "grdic", "unma", "stoc"}) {
      const rt::Status made = sql::create_local_table(session_, sql::test::table(t), profile_,
                                                      sql::test::macros_for(profile_), dp_);
      ASSERT_TRUE(made) << t << ": " << made.error().message;
    }
    session_.close_all();
    open(session_, dp_);
    ASSERT_TRUE(status_.ini(dp_));
    for (auto [lp, name] : {std::pair{3, "DEPOZIT B"}, std::pair{1, "MAGAZIN A"}})
      ASSERT_TRUE(session_.insert_into("lopa", {{"lp", num(lp)}, {"lopa", chr(name)}}));
    for (auto [cod, den] : {std::pair{2, "FERONERIE"}, std::pair{5, "VOPSELE"}})
      ASSERT_TRUE(session_.insert_into("grdic", {{"cod", num(cod)}, {"den", chr(den)}}));
    record_ = ArticleRecord::blank(session_.area("fmdc")->afields());
  }

  // Opens the folder's tables in `s` by the aliases the service reads.
  static void open(rt::Session& s, const std::string& dp) {
    for (auto [name, alias, order] :
         {std::tuple{"fismat", "fmdc", "dc"}, std::tuple{"fismat", "fma", "artnr"},
          std::tuple{"lopa", "lopa", "lp"}, std::tuple{"grdic", "grdic", "cod"},
          std::tuple{"unma", "unma", "unma"}, std::tuple{"stoc", "stoc", ""}}) {
      rt::UseOptions o;
      o.alias = alias;
      o.in = 0;
      o.again = true;
      o.mode = rt::dbf::OpenMode::Shared;
      o.order = order;
      auto w = s.use(dp + sql::local_file_name(sql::test::table(name)), o);
      ASSERT_TRUE(w) << name << ": " << w.error().message;
    }
  }

  // The extra bar codes (profile_.codbarsdb set before SetUp), open as the engine's table set
  // opens them: order by number, removed codes hidden.
  void open_codbars() {
    const rt::Status made = sql::create_local_table(session_, sql::test::table("codbars"), profile_,
                                                    sql::test::macros_for(profile_), dp_);
    ASSERT_TRUE(made) << made.error().message;
    use_codbars(session_, dp_);
  }
  static void use_codbars(rt::Session& s, const std::string& dp) {
    rt::UseOptions o;
    o.alias = "codbars";
    o.in = 0;
    o.again = true;
    o.mode = rt::dbf::OpenMode::Shared;
    o.order = "artnr";
    auto w = s.use(dp + sql::local_file_name(sql::test::table("codbars")), o);
    ASSERT_TRUE(w) << w.error().message;
    ASSERT_TRUE((*w)->set_filter("artnr > 0"));
  }
  void main_code(int artnr, const std::string& code) {
    rt::WorkArea* a = session_.area("fma");
    ASSERT_TRUE(*a->seek(num(artnr)));
    ASSERT_TRUE(a->replace({{"codbar", chr(code)}}));
  }
  void code_row(int artnr, const std::string& code) {
    ASSERT_TRUE(session_.insert_into("codbars", {{"artnr", num(artnr)}, {"codbar", chr(code)}}));
  }

  void add_article(int artnr, const std::string& dema, const std::string& cath = "",
                   const std::string& unma = "BUC") {
    ASSERT_TRUE(session_.insert_into(
        "fma",
        {{"artnr", num(artnr)}, {"dema", chr(dema)}, {"cath", chr(cath)}, {"unma", chr(unma)}}));
  }

  ArticleEnv env(ArticleSettings settings = {}) {
    settings.dpath = dp_;
    ArticleEnv e{session_, messages_, forms_, &status_};
    e.settings = std::move(settings);
    return e;
  }

  // The articles on disk, by number: name and characteristics.
  std::vector<std::vector<std::string>> articles() {
    std::vector<std::vector<std::string>> out;
    rt::WorkArea* a = session_.area("fma");
    const int32_t at = a->recno();
    for ((void)a->go_top(); !a->eof(); (void)a->skip(1)) {
      out.push_back({std::to_string(a->value("artnr")->number().to_int64()),
                     trimmed(*a->value("dema")), trimmed(*a->value("cath"))});
    }
    if (at > 0) (void)a->go(at);
    return out;
  }
  size_t article_count() { return articles().size(); }
  rt::Value field_of(int artnr, std::string_view field) {
    rt::WorkArea* a = session_.area("fma");
    auto hit = a->seek(num(artnr));
    if (!hit || !*hit) return rt::Value::null(rt::Type::Unknown);
    return *a->value(field);
  }
  // The texts of the status line, in order.
  std::vector<std::string> ww() { return messages_.texts("ww"); }
  // Positions fmdc on article `artnr`, as the caller does before a change.
  void current(int artnr) {
    ASSERT_TRUE(session_.select("fmdc"));
    ASSERT_TRUE(session_.area("fmdc")->locate("artnr=" + std::to_string(artnr)));
    ASSERT_FALSE(session_.area("fmdc")->eof());
    record_.set("artnr", num(artnr));
  }

  tst::TempDir temp_;
  std::string dp_;
  sql::Profile profile_;
  rt::Session session_;
  lib::ScriptedMessages messages_;
  data::NetworkStatus status_{session_, messages_, {"STATIA#ion", 0}};
  ScriptedForms forms_;
  ArticleRecord record_;
  trans::Line line_;
};

// The form's steps on its first activation, then the fields a user types, then "Inregistr".
inline int typed_and_saved(ArticleService& s,
                           const std::vector<std::pair<std::string, rt::Value>>& typed,
                           int key = 0) {
  s.rdwh(1);
  s.qmfmstp();
  for (const auto& [n, v] : typed) s.article().set(n, v);
  s.qmfmpbv(1);
  return key;
}

}  // namespace nom::test
