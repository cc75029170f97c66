// winrepo: whether a layout of the report folder is graphical, read from its platform mark.
#include "printing/reports/winrepo.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/temp_dir.h"

namespace printing {
namespace {

TEST(Winrepo, ThePlatformMarkSaysWhetherTheLayoutIsGraphical) {
  tst::TempDir dir;
  const std::string rpath = dir.path().string() + "/";
  struct Case {
    const char* file;      // layout written as <file>.rlx; null: none
    const char* platform;  // the mark; null: no attribute
    const char* repof;     // the name asked for
    bool graphical;
  } cases[] = {
      {"win", "WINDOWS   ", "win", true},   {"win", "WINDOWS   ", "  win  ", true},
      {"dos", "DOS", "dos", false},         {"dos", "DOS", " dos ", false},
      {"empty", "", "empty", false},        {"blanks", "     ", "blanks", false},
      {nullptr, nullptr, "missing", false}, {"broken", nullptr, "broken", false},
      {nullptr, nullptr, "   ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.repof);
    if (c.file) {
      std::ofstream out(dir.path() / (std::string(c.file) + ".rlx"));
      if (std::string(c.file) == "broken")
        out << "<report platform=";
      else
        out << "<report platform=\"" << c.platform << "\"><band type=\"detail\"/></report>";
    }
    EXPECT_EQ(winrepo(rpath, c.repof), c.graphical);
  }
}

}  // namespace
}  // namespace printing
