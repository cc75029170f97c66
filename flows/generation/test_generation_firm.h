// For the generators' tests on the test server: a firm with the chain procedures, the station
// that writes the generated document (its engine parts, the network mark) with the target kind's
// row, the session folder of 'private' work tables, the chain of flow page 6, the services a
// generator takes over them and the engine's protocol run on a program.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/sql/routines/test_server_firm.h"
#include "flows/creaproc.h"
#include "flows/generation/fetrqry.h"
#include "flows/generation/test_variables.h"
#include "flows/server_chain.h"
#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/test_documents.h"
#include "transactions/document_writer/test_server_documents.h"

namespace flows::test {

class GenerationFirm : public ::testing::Test {
 protected:
  // `next`: the steps after the document's on the station (a test's fault).
  GenerationFirm(std::string kind, std::string form, trans::Hooks* next = nullptr)
      : kind_(std::move(kind)), form_(std::move(form)), next_(next) {}

  void SetUp() override {
    ASSERT_TRUE(firm_.installed().ok()) << firm_.installed().log;
    dpath_ = dir_.path().string() + "/";
    std::filesystem::create_directories(dir_.path() / "ses");
    session_.set_outer(&vars_.resolver);
    trans::test::make_local_kinds(session_, dpath_);
    trans::test::kind_row(session_, kind_.c_str(), form_.c_str());
    ASSERT_TRUE(status_.ini(dpath_));
    ASSERT_TRUE(station_.ok());
    sql::SqcmdEnv env{session_, messages_, &station_.sqs};
    ASSERT_TRUE(creaproc(env, "addfsd20"));
    ASSERT_TRUE(creaproc(env, "addfsd21"));
  }
  GenerationServices services() {
    GenerationServices s{session_, messages_, vars_};
    s.sqs = &station_.sqs;
    s.status = &status_;
    s.dpath = dpath_;
    s.vzresodir = (dir_.path() / "ses").string();
    s.totals = &station_.totals;
    s.dflw = &flow_;
    return s;
  }
  trans::AutoResult run(trans::AutoDocProgram& g) {
    trans::AutoDocRunner runner(session_, messages_, station_.state, station_.writer,
                                station_.headers, station_.numbering, &station_.totals, &status_,
                                trans::AutoDocSettings{.dpath = dpath_, .server = true});
    return runner.uaction(g);
  }

  std::string kind_, form_;
  trans::Hooks* next_;
  sql::Profile profile_ = sql::test::server_profile();
  sql::test::ServerFirm firm_{profile_, /*islot=*/true};
  tst::TempDir dir_;
  std::string dpath_;
  rt::Session session_;
  lib::ScriptedMessages messages_;
  MapVariables vars_;
  data::NetworkStatus status_{session_, messages_, data::StationId{"PC1#t", 1}};
  trans::test::ServerStation station_{session_,          messages_, firm_.db().connection_string(),
                                      firm_.db().name(), profile_,  dir_.path().string() + "/",
                                      &status_,          next_};
  ServerChain chain_{firm_.connection()};
  Dflow flow_{6, chain_};
};

}  // namespace flows::test
