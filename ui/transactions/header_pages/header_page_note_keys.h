// ui_tr::NoteKeys: leaving a header page's note with the keys the page's rule names
// (trans::note_to_article) writes the note and puts the focus on the article field of the line
// page; Ctrl+Enter and a double click on a long note open the memo editor.
#pragma once

#include <QObject>
#include <functional>
#include <string>

class QWidget;

namespace ui_tr {

class NoteKeys : public QObject {
 public:
  // `article` puts the focus on the line page's article field; `memo` opens the memo editor
  // (none: the box has none).
  NoteKeys(QWidget& box, std::string page, std::string note, std::function<void()> article,
           std::function<void()> memo = {});

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& box_;
  std::string page_, note_;
  std::function<void()> article_, memo_;
};

}  // namespace ui_tr
