// grid::QuickFilterWindow (`FGWQ`, named `br_qf`): the modal window that lists the distinct
// values of one grid column, each with an operator, and answers the grid form's qfl_brow:
// - Filter ("Filtru": Enter, a double click, the first button): filter the column by the
//   current row's operator and value;
// - Search ("Cauta": Ctrl+Enter, a right click, the second button): go to the first row
//   with that value;
// - Cancel (Esc, the close button): nothing; the window closes without searching.
// A right click in the value cell's editor with text selected replaces the selection by one
// blank and keeps the window open, so words can be cut out of a value before a pattern.
//
// The values come from the statement `select distinct "= " as op, <qfield> as <name> from
// <qalias>` run into the cursor `_br_qf` by the runner given to load(); the caller closes
// that cursor when it has read the answer. Choosing "!Ø" or "=Ø" blanks the row's value at
// once (opv). The window opens on the first row whose value begins with the host row's
// value; for a text column that row's operator is "%%".
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <string>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/value/codepage.h"
#include "runtime/value/settings.h"
#include "runtime/value/value.h"

namespace rt {
class Session;
}

namespace grid {

class StatementRunner;

// What the window takes of the host column.
struct QuickFilterSetup {
  std::string qfield;  // the field: the part of the control source after the dot
  std::string qalias;  // the alias: the part before the dot
  std::string qcapti;  // the value column's caption and the window's title
  int qwidth = 50;     // the window's width
  int value_width = 50;
  bool text_column = false;
};

// `caption` is the header's caption as shown (its first line counts), `htag` the saved
// caption of a filtered column. qcapti: the saved caption of a filtered column (upper case
// when the caption shown begins with an upper-case letter), else the caption without "<>";
// blanks become "_".
QuickFilterSetup quick_filter_setup(std::string_view control_source, std::string_view caption,
                                    std::string_view htag, bool filtered, int host_width,
                                    bool text_column, rt::CodePage page = rt::CodePage::Cp1250);

class QuickFilterWindow : public QDialog {
 public:
  enum class Answer { Filter, Search, Cancel };

  QuickFilterWindow(QuickFilterSetup setup, QWidget* parent = nullptr);

  // Runs the statement of distinct values into `_br_qf`, fills the rows and places the
  // current row on the host's value ("Asteptati.." on the status line meanwhile); the error
  // of the statement when it fails.
  rt::Status load(rt::Session& session, StatementRunner& runner, const rt::Value& host_value,
                  lib::Messages* messages = nullptr);

  const QuickFilterSetup& setup() const { return setup_; }
  std::vector<std::string> operators() const;  // the list the operator cells offer
  int rows() const { return static_cast<int>(values_.size()); }
  int current_row() const;
  void set_current_row(int row);
  // The row's operator (without its trailing blank) and value.
  std::string op(int row) const;
  rt::Value value(int row) const;
  void set_op(int row, const std::string& op);  // as the operator cell's combo box does
  void set_value(int row, rt::Value v);

  Answer answer() const { return answer_; }
  bool ok() const { return answer_ == Answer::Filter; }
  void answer_with(Answer a);

  QTableWidget& grid() { return *grid_; }
  QLineEdit& title_box() { return *title_; }
  QPushButton& first_button() { return *filter_button_; }
  QPushButton& second_button() { return *search_button_; }

  static constexpr const char* kName = "br_qf";
  static constexpr const char* kCursor = "_br_qf";
  static constexpr const char* kHelpTopic = "Filtru rapid";

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void reject() override;

 private:
  void opv(int row);
  void show_row(int row);
  rt::Value parse_value(int row, const QString& text) const;

  QuickFilterSetup setup_;
  rt::Settings settings_;  // the session's, for dates and numbers shown and typed
  std::vector<std::string> ops_;
  std::vector<rt::Value> values_;
  QLineEdit* title_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QPushButton* filter_button_ = nullptr;
  QPushButton* search_button_ = nullptr;
  Answer answer_ = Answer::Cancel;
  bool filling_ = false;
};

}  // namespace grid
