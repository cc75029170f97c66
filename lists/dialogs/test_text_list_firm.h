// For the tests of the text-style list dialogs: the list documents as local tables with the
// destination places `lopad` and the client dealers `dcli` beside them, the list environment
// of the host, a working folder for the index files, and the dialog's environment over them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "lib/messages/scripted_messages.h"
#include "lists/dialogs/text_list_dialog.h"
#include "lists/lc/test_list_documents.h"
#include "testing/temp_dir.h"

namespace lists::test {

struct TextListFirm {
  explicit TextListFirm(const char* host) {
    write_local_documents(ListDocuments::standard(), dir.path().string());
    open_local_documents(s, dir.path().string());
    for (const auto& [table, alias] :
         {std::pair<const char*, const char*>{"lopa", "lopad"}, {"cli", "dcli"}}) {
      EXPECT_TRUE(s.use(trans::test::table_path(dir.path().string(), table),
                        rt::UseOptions::again_in_free_area(alias, rt::dbf::OpenMode::Shared)))
          << alias;
    }
    std::filesystem::create_directories(work());
    EXPECT_TRUE(prepare_list_env(s, host));
  }
  std::filesystem::path work() const { return dir.path() / "sess"; }
  // December 2026, listing into `lis`.
  TextListEnv env(const std::string& kind,
                  std::function<void(const TextListing&, rt::Resolver&)> lis) {
    return {s,
            messages,
            work(),
            kind,
            *rt::Date::from_ymd(2026, 12, 1),
            *rt::Date::from_ymd(2026, 12, 31),
            std::move(lis),
            {}};
  }
  tst::TempDir dir;
  rt::Session s;
  lib::ScriptedMessages messages;
};

}  // namespace lists::test
