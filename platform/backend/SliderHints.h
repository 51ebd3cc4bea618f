#pragma once

namespace platform::backend {

// How this platform's own slider answers the keys and the wheel, as data: the back end answers,
// and the one set of rules (platform/slider) or the toolkit's own slider carries it out. Right and
// End always go towards the maximum; what differs between platforms is below.
struct SliderHints {
    // Whether the Up arrow and Page Up move towards the maximum, as a Qt slider and a page's
    // range input do; a Windows track bar moves them towards the minimum. Down and Page Down go
    // the other way.
    bool upRaises = true;
    // Whether a wheel notch away from the user moves towards the maximum; a notch towards the
    // user goes the other way.
    bool wheelAwayRaises = true;
    // The lines one notch moves; 0 moves a page a notch (the system's "one screen at a time").
    int wheelLinesPerNotch = 3;
    // Whether one notch moves no more than a page, however many lines it is.
    bool wheelAtMostAPage = false;
    // Whether a press in the channel beside the thumb moves a page towards the pointer, as a Qt
    // slider, a Windows track bar and the page's slider do; otherwise the thumb goes to the
    // pointer at once, as some toolkits' sliders do by default.
    bool channelPressPages = true;
};

}  // namespace platform::backend
