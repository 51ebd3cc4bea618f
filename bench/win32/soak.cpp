// soak [REPORTS]: drives the program's window in-process through its track bar's own window, with
// key presses and drags of the thumb, until REPORTS position reports (100,000 by default) have
// reached the change handler, and prints the resident memory after the first full turn and after
// the last report, and whether the box and the visible picture show the step of the final
// position. The window then stays open, at that step, until it is closed, so that what it shows
// can be compared from outside (bench/win32/soak.sh). Exits non-zero if the view was wrong.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/win32/DriveWindow.h"
#include "platform/win32/Win32Backend.h"
#include "platform/win32/WinApi.h"
#include "unit1/Unit1.h"

// psapi.h needs the declarations of windows.h first.
#include <psapi.h>

namespace {

long ResidentKilobytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return -1;
    return static_cast<long>(counters.WorkingSetSize / 1024);
}

class Driver {
public:
    Driver(HWND slider, long reports) : slider_(slider), reports_(reports) {}

    bool Done() const { return runs_ >= reports_; }
    long Runs() const { return runs_; }
    long DragRuns() const { return dragRuns_; }
    void Counted() {
        ++runs_;
        if (dragging_)
            ++dragRuns_;
    }

    void Key(WPARAM key) {
        Send(WM_KEYDOWN, key, 1);
        Send(WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
    }

    // A drag of the thumb from where it is to the far end of the channel, in steps of 4 pixels.
    void DragToTheEnd() {
        RECT thumb{}, client{};
        SendMessageW(slider_, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
        GetClientRect(slider_, &client);
        const int y = (thumb.top + thumb.bottom) / 2;
        int x = (thumb.left + thumb.right) / 2;
        dragging_ = true;
        Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        while (x < client.right && !Done()) {
            x += 4;
            Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
        }
        Send(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        dragging_ = false;
    }

private:
    void Send(UINT message, WPARAM wParam, LPARAM lParam) {
        SendMessageW(slider_, message, wParam, lParam);
        PumpMessages();
    }

    HWND slider_;
    long reports_;
    long runs_ = 0;
    long dragRuns_ = 0;
    bool dragging_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    const long reports = argc > 1 ? std::atol(argv[1]) : 100000;
    platform::win32::Win32Backend backend;
    TApplication application;
    Application = &application;
    application.CreateForm(Form1);
    Form1->Show();
    PumpMessages();

    TTrackBar& bar = *Form1->TrackBar1;
    Driver driver(WindowOf(bar), reports);
    bar.SetOnChange([handler = bar.OnChange(), &driver](TObject* sender) {
        handler(sender);
        driver.Counted();
    });

    long afterFirstTurn = 0;
    while (!driver.Done()) {
        // To one end and back, one position at a time, then a drag across from the start.
        for (int i = 0; i < 48 && !driver.Done(); ++i)
            driver.Key(VK_RIGHT);
        if (!afterFirstTurn)
            afterFirstTurn = ResidentKilobytes();
        for (int i = 0; i < 48 && !driver.Done(); ++i)
            driver.Key(VK_LEFT);
        if (!driver.Done())
            driver.Key(VK_HOME);
        if (!driver.Done())
            driver.DragToTheEnd();
        if (!driver.Done())
            driver.Key(VK_HOME);
        if (!driver.Done())
            driver.Key(VK_NEXT);  // position 3
    }
    const long atEnd = ResidentKilobytes();
    const int step = StepOf(bar.Position());
    const bool right = VisibleStep() == step && Form1->Edit1->Text() == std::to_string(step);
    std::printf(
        "reports %ld (of them %ld by drags of the thumb)\nresident after the first turn: %ld "
        "KiB\nresident at the end: %ld KiB\n"
        "difference: %ld KiB\nposition at the end: %d, step %d\nview at the end (the "
        "window's objects): %s\n",
        driver.Runs(), driver.DragRuns(), afterFirstTurn, atEnd, atEnd - afterFirstTurn,
        bar.Position(), step, right ? "right" : "WRONG");
    std::fflush(stdout);

    application.Run();
    Application = nullptr;
    return right ? 0 : 1;
}
