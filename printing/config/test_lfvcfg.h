// For the tests of the invoice print configuration: a firm folder and a data folder with the
// print configuration open, the password answer scripted, and the two dialogs it opens
// recorded (the markup dialog turns the switch over, as a user ticking it would).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lib/messages/scripted_messages.h"
#include "printing/config/lfvcfg.h"
#include "printing/config/option_vars.h"
#include "printing/config/test_print_config_rows.h"
#include "testing/temp_dir.h"

namespace printing::dialog_test {

struct InfocliRecorder : ClientInfoConfig {
  int runs = 0;
  void infocli() override { ++runs; }
};

struct RestradRecorder : MarkupRestriction {
  std::vector<bool> seen;  // rad_rad as each run found it
  void restrad(std::vector<rt::mem::Variable>& rad) override {
    const bool was = option_flag(rad, "rad_rad");
    seen.push_back(was);
    set_option_var(rad, "rad_rad", rt::Value::logical(!was));
  }
};

class LfvcfgFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    firm = dir.path() / "firm";
    data = dir.path() / "data";
    std::filesystem::create_directories(firm);
    std::filesystem::create_directories(data);
    open_config(session, firm.string());
    add_config_row(session, config_row("FA", "", "lisfv", "win", 2));
  }

  LfvcfgServices services() {
    LfvcfgServices s;
    s.session = &session;
    s.messages = &shown;
    s.folders.ppath = firm.string();
    s.folders.dpath = data.string();
    s.passw_a = [this](std::string_view host) {
      asked.emplace_back(host);
      return password_given;
    };
    s.infocli = &infocli;
    s.restrad = &restrad;
    return s;
  }

  // The variables a file holds, names in lower case.
  std::vector<rt::mem::Variable> file_vars(const std::filesystem::path& file) {
    auto r = rt::mem::restore(file.string());
    EXPECT_TRUE(r) << file;
    return r ? *r : std::vector<rt::mem::Variable>{};
  }

  tst::TempDir dir;
  std::filesystem::path firm, data;
  rt::Session session;
  lib::ScriptedMessages shown;
  bool password_given = false;
  std::vector<std::string> asked;
  InfocliRecorder infocli;
  RestradRecorder restrad;
};

}  // namespace printing::dialog_test
