// The windows of the mandatory client fields.
//
// ui::InfocliWindow, "Informatii obligatorii" (`infocli`), without maximise or minimise
// button: one check box per client field in the order of nom::mandatory_fields(), "numai
// avertizare", the text box of `icl_ctr` (tip "conditia pt contract obligatoriu"), and "Ok" /
// "Renunta". Its first display switches the invoices' "informatii client" on; "Ok" switches it
// on and "Renunta" off, both closing the window. However it closes, the choices go back into
// the options and every `icl_*` is written to "wicl.mem" of the data folder (a file that
// cannot be written is said); the caller's window is refreshed when it opens and when it
// closes.
//
// ui::FchicliWindow, "<CLIENT> (informatii lipsa)" (`fchicli`), built by nom::ask_layout():
// a label and a plain box per missing field, " OK " at the bottom. " OK " writes what was
// typed into the client's row and closes; a number or a date the box cannot read is said and
// the window stays.
//
// Object names for tests: the options' names ("icl_codf", ..., "icl_wo", "icl_ctr"), "ok",
// "renunta"; in the asking window "lbl_<field>", "txt_<field>" and "ok".
#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <string>

#include "lib/messages/messages.h"
#include "nomenclatures/partners/mandatory_fields.h"

class QCheckBox;
class QLineEdit;

namespace ui {

inline constexpr std::string_view kInfocliTitle = "Informatii obligatorii";
inline constexpr std::string_view kInfocliGroupTip =
    "<Ok> [x] info clienti    <Renunta> [  ] info clienti";

struct InfocliDeps {
  std::string dpath;                      // the data folder, where "wicl.mem" is kept
  std::function<void(bool on)> set_icli;  // the invoices' "informatii client"
  std::function<void()> refresh;          // the calling window
  lib::Messages* messages = nullptr;
};

class InfocliWindow : public QDialog {
 public:
  InfocliWindow(nom::IclOptions& options, InfocliDeps deps, QWidget* parent = nullptr);

  // iclipbv: 1 "Ok", 2 "Renunta".
  void iclipbv(int pb);
  void done(int r) override;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  nom::IclOptions& options_;
  InfocliDeps deps_;
  std::map<std::string, QCheckBox*> boxes_;
  QCheckBox* wo_ = nullptr;
  QLineEdit* ctr_ = nullptr;
  bool shown_ = false;
};

// Opens "Informatii obligatorii" modally.
void infocli(nom::IclOptions& options, InfocliDeps deps, QWidget* parent = nullptr);

struct ClientRow {
  std::function<rt::Value(std::string_view field)> get;
  std::function<void(std::string_view field, rt::Value value)> set;
};

class FchicliWindow : public QDialog {
 public:
  FchicliWindow(const nom::AskLayout& layout, ClientRow client, lib::Messages& messages,
                QWidget* parent = nullptr);

  // " OK ": the boxes into the client's row; false (and said) when one cannot be read.
  bool take();

 private:
  ClientRow client_;
  lib::Messages& messages_;
  std::vector<std::pair<std::string, QLineEdit*>> boxes_;
  std::map<std::string, std::string> captions_;
};

// The metrics of the asking window's font.
nom::AskMetrics ask_metrics(const QWidget& w);

}  // namespace ui
