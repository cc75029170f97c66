// ui::Tb: the base text box. It shows its control source's value by type (value_text.h),
// selects its whole text when it takes focus, keeps value_ at focus, sets the window's ich on
// a user change and clears it on leaving, writes the typed value back and runs its valid when
// the user leaves (a refusal keeps the focus; a text that is no value of the box's type, such
// as letters in a number box, is refused with "Valoare numerica invalida!" or "Data invalida!"
// and stays typed, selected, to be mended), moves on with Enter, and offers on a right
// click the calendar (date boxes) or the clipboard menu (other boxes). A double click on a
// protected box asks the window to reveal or hide the protected fields.
//
// Dismissing the calendar of an empty date box leaves the value empty; a read-only date box
// only shows the calendar.
#pragma once

#include <QLineEdit>
#include <QProxyStyle>
#include <memory>
#include <string>

#include "ui/base/forms/bound.h"

namespace ui {

class Tb : public QLineEdit, public Bound {
 public:
  explicit Tb(QWidget* parent = nullptr);
  ~Tb() override;

  // The value the box holds (typed when the text was read back).
  const rt::Value& value() const { return value_now_; }
  void set_value(rt::Value v);
  void refresh() override;

  bool enter2tab = false;
  bool lastenter() const { return lastenter_; }

  // Format "!" upper-cases the text; picture: the numeric or text picture shown (TRANSFORM);
  // input mask: what each position accepts.
  void set_format(std::string f) { format_ = std::move(f); }
  void set_picture(std::string p) { picture_ = std::move(p); }
  void set_input_mask(std::string m);
  // The password character; '\0' shows the text.
  void set_password_char(char c);
  char password_char() const { return password_char_; }

  // Only the base text box takes part in protected fields; descendants that show values
  // (display, lookup boxes) turn this off.
  bool protectable() const { return protectable_; }
  void set_masked(bool masked);

  // The caption a date box gives its calendar, in upper case: the label of the labelled row
  // the box sits in sets it ("Data:" gives "DATA:").
  std::string calendar_title;
  std::string calendar_caption() const;
  bool is_date_box();
  // Right click on a date box: the calendar (public for callers that bind another key to it).
  void show_calendar();

  // Reads the text back into the value and the source, then asks valid. False when the text
  // is no value of the type (said to the user), the source refused it or valid refused.
  bool commit();
  // The user typed text not yet read back.
  bool typing() const { return dirty_; }

 protected:
  QWidget* widget() override { return this; }
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  bool focusNextPrevChild(bool next) override;

  bool protectable_ = true;

 private:
  void show_value();
  bool leave();

  rt::Value value_now_;
  bool lastenter_ = false;
  bool dirty_ = false;
  bool leaving_ = false;
  std::string format_;
  std::string picture_;
  std::string input_mask_;
  char password_char_ = '\0';
  bool designed_read_only_ = false;
  std::unique_ptr<QProxyStyle> password_style_;
};

// What a box says of a typed text that is no value of its type.
inline constexpr const char* kNumarInvalid = "Valoare numerica invalida!";
inline constexpr const char* kDataInvalida = "Data invalida!";

}  // namespace ui
