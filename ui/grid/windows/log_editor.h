// log_editor: the editor lib::modilog opens a log in, the window layer's text editor
// (ui/base/dialogs/text_file_editor.h) over `parent`. `messages` and `parent` must outlive the windows
// it opens (an editor opened with "nowait" stays after the call).
#pragma once

#include "lib/window_hooks/log_file.h"

class QWidget;

namespace lib {
class Messages;
}  // namespace lib

namespace ui {
}

namespace grid {

lib::TextEditor log_editor(lib::Messages& messages, QWidget* parent = nullptr);

}  // namespace grid
