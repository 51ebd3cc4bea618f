/*
 * Drives Form1 on the calling thread through window messages. A ShownWindow must exist before
 * VisibleStep is called, since its constructor sets Form1.
 */
#include "bench/win32/DriveWindow.h"

#include "platform/win32/Win32Window.h"
#include "unit1/Unit1.h"

HWND WindowOf(const TWinControl& control) {
    return dynamic_cast<platform::win32::WindowHolder&>(control.Native()).Handle();
}

void PumpMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void ReportPosition(const TTrackBar& bar, int position) {
    HWND slider = WindowOf(bar);
    const int from = static_cast<int>(SendMessageW(slider, TBM_GETPOS, 0, 0));
    // TBM_SETPOS does not notify the parent, so WM_HSCROLL is sent by hand afterwards.
    SendMessageW(slider, TBM_SETPOS, TRUE, position);
    const WORD code = position < from ? TB_LINEUP : TB_LINEDOWN;
    SendMessageW(GetParent(slider), WM_HSCROLL, MAKEWPARAM(code, 0),
                 reinterpret_cast<LPARAM>(slider));
}

int VisibleStep() {
    int shown = 0;
    for (int k = 1; k <= 24; ++k) {
        auto* disk = dynamic_cast<TImage*>(Form1->FindComponent("Image" + std::to_string(k)));
        if (disk && disk->Visible())
            shown = shown ? -1 : k;
    }
    return shown;
}

int StepOf(int position) {
    // Positions past 24 wrap round: 24 gives 24, 25 gives 1.
    return (position - 1) % 24 + 1;
}

ShownWindow::ShownWindow() {
    Application = &application_;
    application_.CreateForm(Form1);
    Form1->Show();
    PumpMessages();
}

ShownWindow::~ShownWindow() {
    // Cleared before the member application_ is destroyed.
    Application = nullptr;
    Form1 = nullptr;
}
