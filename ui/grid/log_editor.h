// log_editor: the editor lib::modilog opens a log in, the window layer's text editor
// (ui/base/text_file_editor.h) over `parent`. `messages` and `parent` must outlive the windows
// it opens (an editor opened with "nowait" stays after the call).
#pragma once

#include "lib/log_file.h"

class QWidget;

namespace ui {
class Messages;
}

namespace grid {

lib::TextEditor log_editor(ui::Messages& messages, QWidget* parent = nullptr);

}  // namespace grid
