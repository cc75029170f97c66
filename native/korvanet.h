// korvanet: the native library of positioned and timed message boxes and of tooltips over
// controls. The main program loads it by file name at start (dlopen) and keeps it for the whole
// run; these functions are the whole boundary between the two, so the header is plain C.
//
// Objects are the host's Qt widgets, passed by pointer. A form says whether it shows tips in
// its Qt property "ShowTips" (a bool, declared or dynamic); a control may carry the text of its
// native tip in the property "ctooltiptext" (a text), else its own tool tip is shown.
// Texts are UTF-8. Every function runs on the GUI thread of the host's QApplication; the
// library keeps one set of defaults and at most one tip per process.
#pragma once

// What the library exports; everything else in it stays hidden.
#define KORVANET_API __attribute__((visibility("default")))

#ifdef __cplusplus
class QWidget;
extern "C" {
#else
typedef struct QWidget QWidget;
#endif

// Shows the tip of `control` over it when `form` has ShowTips on. A maxwidth, style or position
// of 0 takes the library default. A tip already shown (over any control) is taken down first,
// giving its control back its own tool tip. The control's tool tip is kept empty while the tip
// is shown; the tip goes when the mouse leaves the control's rectangle (polled every 100 ms).
// True when the tip was set up; false when ShowTips is off or cannot be read, or there is no
// control.
KORVANET_API bool Korvan_ShowToolTip(QWidget* control, QWidget* form, int maxwidth, int style,
                                     int position);

// New defaults, stored unchecked; a tip already shown keeps its own. Width: the tip's maximum
// width in pixels, negative for none (initially 300). Style: 1 rectangular, any other value
// balloon (initially 1). Position: 1 beside the mouse, any other value centred under the
// control (initially 1).
KORVANET_API void Korvan_SetMaxWidth(int width);
KORVANET_API void Korvan_SetStyle(int style);
KORVANET_API void Korvan_SetPosition(int position);

// "00.80", owned by the library.
KORVANET_API const char* Korvan_GetVersion(void);

// A modal message box: `type` the platform's message-box type (buttons + icon + default
// button), `caption` null for the main window's title; `timeout` in milliseconds, 0 for none:
// a box with a time-out is modal to the whole application and closes by itself, giving -1.
// Without a time-out, x and y place the box's top-left corner on the screen; a coordinate of -1
// keeps the centred position on that axis. Gives the pressed button as the platform numbers
// them (1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No, 10 Try again, 11 Continue).
KORVANET_API int Korvan_MessageBox(const char* text, int type, const char* caption, int timeout,
                                   int x, int y);

// To be called before the library is unloaded: stops the poll and takes any tip down.
KORVANET_API void Korvan_OnDestroy(void);

#ifdef __cplusplus
}
#endif
