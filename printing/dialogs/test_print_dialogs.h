// For the tests of the print dialogs: a print configuration with a row for each dialog's
// form, a report folder with a graphical and a character-mode layout, and fakes that record
// what reaches the print step, the settlements window, the drafts table and the export.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lib/messages/scripted_messages.h"
#include "printing/config/test_print_config_rows.h"
#include "printing/dialogs/document_print.h"
#include "testing/temp_dir.h"

namespace printing::dialog_test {

struct SettlementsRecorder : Settlements {
  std::vector<std::string> calls;  // "mode host"
  void wachit(std::string_view mode, std::string_view host) override {
    calls.push_back(std::string(mode) + " " + std::string(host));
  }
};

struct DraftsRecorder : Drafts {
  std::vector<std::string> saved;  // form and number of each document
  bool todrafts(trans::State& state) override {
    saved.push_back(state.doc.fldo + " " + state.doc.nrdo.to_string());
    return true;
  }
};

struct ExportRecorder : DocumentExport {
  int runs = 0;
  bool docsalv(trans::State&) override {
    ++runs;
    return true;
  }
};

class PrintDialogsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    reports = dir.path() / "reports";
    std::filesystem::create_directories(reports);
    open_config(session, dir.path().string());
    add_config_row(session, config_row("BO", "", "lisbod", "LPT1"));
    add_config_row(session, config_row("CH", "", "lisch", "LPT2"));
    add_config_row(session, config_row("AN", "", "lisanexa", "win"));
    add_config_row(session, config_row("AV", "", "lisav", "win"));
    add_config_row(session, config_row("av", "", "lisavp", ""));
    add_config_row(session, config_row("CF", "", "liscf", "win"));
    add_config_row(session, config_row("NR", "", "lisre", "win"));
    add_config_row(session, config_row("BP", "", "lispred", "win"));    // graphical
    add_config_row(session, config_row("BT", "", "lispredt", "LPT1"));  // character mode
    layout("lispred", "WINDOWS");
    layout("lispredt", "DOS");
    context.session = &session;
    context.messages = &shown;
    context.rpath = reports.string() + "/";
    context.run = [this](const output::ListRequest& r) {
      runs.push_back(r);
      return rt::Status::ok();
    };
    context.settlements = &settlements;
    context.drafts = &drafts;
    context.document_export = &exports;
  }

  void layout(const std::string& name, const std::string& platform) {
    std::ofstream out(reports / (name + ".rlx"), std::ios::binary);
    out << "<report platform=\"" << platform << "\"><band type=\"detail\" height=\"1\"/></report>";
  }

  trans::State& document(const std::string& fetr, const std::string& fldo, int nrdo = 7) {
    state.doc.fetr = fetr;
    state.doc.fldo = fldo;
    state.doc.nrdo = nrdo;
    state.doc.tipd = " ";
    return state;
  }

  tst::TempDir dir;
  std::filesystem::path reports;
  rt::Session session;
  lib::ScriptedMessages shown;
  SettlementsRecorder settlements;
  DraftsRecorder drafts;
  ExportRecorder exports;
  std::vector<output::ListRequest> runs;
  PrintDialogContext context;
  trans::State state;
};

}  // namespace printing::dialog_test
