// The lists' menu command on a firm on the server when the list cannot run there: no server
// object, or a text-style list that works on local tables only. Each says why, opens no
// window and leaves no table open, and keeps the remembered list row.
#include "ui/lists/liste_command.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "lib/messages/scripted_messages.h"
#include "lists/lc/list_driver.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

class ServerFirmListe : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::app();
    const std::string root = dir().string() + "/";
    std::filesystem::create_directories(root + "firma");
    app_.folders().set(data::FolderRole::ppath, root + "firma/");
    app_.folders().set(data::FolderRole::dpath, root + "firma/");
    app_.set("issqs", rt::Value::logical(true));
    app_.set("pvar", rt::Value::character("a"));
    session_.set_outer(&app_);
    ASSERT_TRUE(lists::write_list_options(root + "firma/", {"020", 2}).is_ok());
  }

  void run(const std::string& host) {
    ListeCommandEnv env{app_, session_, messages_, hosts_};
    env.sqs = [] { return nullptr; };
    liste(env, host);
  }

  shell::App app_;
  rt::Session session_;
  lib::ScriptedMessages messages_;
  grid::HostRegistry hosts_;
};

TEST_F(ServerFirmListe, EachSaysWhyAndKeepsTheRememberedRow) {
  struct Case {
    const char* host;
    std::string_view warn, status;
  } cases[] = {
      {"va", kListeServerUnreachable, {}},
      {"re", kListeServerUnreachable, {}},
      {"rean", {}, kListeLocalOnly},
      {"or", {}, kListeLocalOnly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    messages_.clear();
    run(c.host);
    EXPECT_EQ(messages_.texts("warn"), c.warn.empty()
                                           ? std::vector<std::string>{}
                                           : std::vector<std::string>{std::string(c.warn)});
    EXPECT_EQ(messages_.texts("ww"), c.status.empty()
                                         ? std::vector<std::string>{}
                                         : std::vector<std::string>{std::string(c.status)});
    EXPECT_EQ(messages_.status_line(), "");
    EXPECT_TRUE(session_.aused().empty());
    auto kept = lists::read_list_options(app_.folders().get(data::FolderRole::ppath));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->liste_cod, "020");
    EXPECT_EQ(kept->liste_agfr, 2);
  }
}

}  // namespace
}  // namespace ui
