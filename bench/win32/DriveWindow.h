#pragma once

#include <string>

#include "platform/application/Application.h"
#include "platform/controls/TrackBar.h"
#include "platform/win32/WinApi.h"

// Driving the program's own window in-process, as the system's track bar and the message loop
// drive it.

// The system window of one of the program's controls.
HWND WindowOf(const TWinControl& control);

// Dispatches every queued message, the paints last, until none is left.
void PumpMessages();

// One position report as the track bar makes it for a line step: it takes the new position, then
// tells its parent with WM_HSCROLL.
void ReportPosition(const TTrackBar& bar, int position);

// The inner-disk picture that is visible (1 to 24), 0 for none and -1 for more than one.
int VisibleStep();

// The step the box and the picture must show for a slider position.
int StepOf(int position);

// The window, from its stored layout, made by a fresh application object, shown and painted once.
class ShownWindow {
public:
    ShownWindow();
    ~ShownWindow();
    ShownWindow(const ShownWindow&) = delete;
    ShownWindow& operator=(const ShownWindow&) = delete;

private:
    TApplication application_;
};
