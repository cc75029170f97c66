// For the tests of the list windows and dialogs: the list documents as local tables, open in
// a session, with the messages, the grid hosts and the local list source of a run.
#pragma once

#include <QWidget>

#include "lib/messages/scripted_messages.h"
#include "lists/lc/list_query.h"
#include "lists/lc/test_list_documents.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/grid_widget/host_registry.h"

namespace ui::test {

struct ListFirmRun {
  ListFirmRun() {
    lists::test::write_local_documents(lists::test::ListDocuments::standard(), dir.path().string());
    lists::test::open_local_documents(s, dir.path().string());
  }
  bool app_ = (test::app(), true);
  tst::TempDir dir;
  rt::Session s;
  lib::ScriptedMessages messages;
  grid::HostRegistry hosts;
  lists::LocalListSource source{s};
  QWidget parent;
};

}  // namespace ui::test
