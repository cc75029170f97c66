// For the tests of the imports: a stand-in of the companion query program (a shell script
// named as its executable) that copies a fixture table into the working folder it is given,
// and a waiting window that polls it.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "lib/messages/scripted_messages.h"
#include "output/autoitx.h"
#include "output/dorelvo.h"
#include "runtime/session/session.h"
#include "shell/settings/companion_settings.h"
#include "testing/temp_dir.h"

namespace flows::test {

class PollingWait : public output::ProgramWait {
 public:
  bool wait(std::string_view, const std::function<bool()>& ended) override {
    ++waits;
    for (int i = 0; i < 500; ++i) {
      if (ended()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  int waits = 0;
};

// The result table rows the fixture gets.
struct ResultRow {
  const char* dema;
  const char* cath;
  const char* comanda;
  std::optional<int> artnr;  // nullopt: null
};

class CompanionFixture : public tst::TempDirTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir() / "Brelvo Q");
    std::filesystem::create_directories(dir() / "firma");
    std::filesystem::create_directories(dir() / "sesiune 1");
    std::filesystem::create_directories(dir() / "querys" / "traut");
    bv.emplace(dir().string(), (dir() / "firma").string(), false);
    bv->props().set("exepath", rt::Value::character((dir() / "Brelvo Q").string() + "/"));
  }
  std::string session_folder() const { return (dir() / "sesiune 1").string(); }
  std::string relvodir() const { return (dir() / "querys" / "traut").string(); }
  // The stand-in program: keeps its arguments, then runs `tail` ($4 is the working folder).
  void install(const std::string& tail) {
    const std::filesystem::path exe = dir() / "Brelvo Q" / "bv.exe";
    std::ofstream(exe) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << file("args.txt") << "'\n"
                       << tail << "\n";
    std::filesystem::permissions(exe, std::filesystem::perms::owner_all);
  }
  // A program that writes the fixture as <name>.dbf into the working folder.
  void install_writing(const std::string& name) {
    install("cp '" + file("fixture.dbf") + "' \"$4" + name + ".dbf\"");
  }
  std::vector<std::string> args() const {
    std::ifstream in(file("args.txt"));
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  // The fixture result table with the columns of the currency import (less `without`).
  void fixture(const std::vector<ResultRow>& rows, const std::string& without = {}) {
    rt::Session s;
    std::vector<rt::dbf::FieldSpec> specs = {{"dema", 'C', 35, 0},    {"cath", 'C', 25, 0},
                                             {"comanda", 'N', 10, 3}, {"palet", 'N', 7, 0},
                                             {"xpalet", 'N', 5, 0},   {"stoc", 'N', 11, 3},
                                             {"hstoc", 'N', 11, 3},   {"cmin", 'N', 9, 2},
                                             {"codart", 'C', 17, 0},  {"artnr", 'N', 8, 0, true}};
    std::erase_if(specs, [&](const rt::dbf::FieldSpec& f) { return f.name == without; });
    ASSERT_TRUE(s.create_table(file("fixture.dbf"), specs, "fx"));
    int i = 0;
    for (const ResultRow& r : rows) {
      ++i;
      rt::NameValues v = {
          {"dema", rt::Value::character(r.dema)},
          {"cath", rt::Value::character(r.cath)},
          {"comanda", rt::Value::numeric(*rt::Decimal::parse(r.comanda))},
          {"palet", rt::Value::numeric(40)},
          {"xpalet", rt::Value::numeric(i)},
          {"stoc", rt::Value::numeric(10 * i)},
          {"hstoc", rt::Value::numeric(i)},
          {"cmin", rt::Value::numeric(2)},
          {"codart", rt::Value::character("C" + std::to_string(i))},
          {"artnr", r.artnr ? rt::Value::numeric(*r.artnr) : rt::Value::null(rt::Type::Numeric)}};
      std::erase_if(v, [&](const auto& nv) { return nv.first == without; });
      ASSERT_TRUE(s.insert_into("fx", v));
    }
    s.close_all();
  }

  std::optional<shell::Bv> bv;
  output::Autoitx autoitx;
  PollingWait wait;
  lib::ScriptedMessages shown;
  rt::Session session;
};

}  // namespace flows::test
