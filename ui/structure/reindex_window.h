// ui::ReindexWindow: the window "REINDEXARE", in which the user chooses the tables whose
// indexes the reindex rebuilds (sql::ReindexChoice holds what it shows and chooses). One box
// per table, captioned with its rows or as missing (bold when it has rows, grey when it is
// missing); the box "ALL" chooses or leaves every existing table; "OK" closes. The caller
// reads the choice afterwards (choice(), for the reindex's selection flags).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/sql/local_maintenance/reindex_choice.h"
#include "ui/base/controls/chk.h"
#include "ui/base/controls/small_classes.h"
#include "ui/base/forms/frm.h"

namespace ui {

class ReindexWindow : public Frm {
 public:
  ReindexWindow(FormEnv env, std::string dpath, std::string ppath, QWidget* parent = nullptr);

  const sql::ReindexChoice* choice() const { return choice_.get(); }
  // The box of a table (lower-case name); null when the window has none or it is not set up.
  Chk* box(std::string_view table) const;
  Chk* all_box() const { return all_; }
  Cmd* ok_button() const { return ok_; }

 protected:
  void readwh() override;

 private:
  void show_boxes();

  std::string dpath_, ppath_;
  std::unique_ptr<sql::ReindexChoice> choice_;
  std::vector<Chk*> boxes_;
  Chk* all_ = nullptr;
  Cmd* ok_ = nullptr;
};

}  // namespace ui
