#pragma once

#include <algorithm>

#include "platform/application/Application.h"
#include "platform/backend/Backend.h"
#include "platform/core/Resources.h"
#include "platform/graphics/ImageCanvas.h"
#include "unit1/Unit1.h"

// The whole window built from `layout` as the program builds it at start-up (the form reader, the
// controls, the pictures, load scaling and the construction step), then painted, then turned
// through the change handler. Only the library's own errors may come out, and nothing may leak.
// Runs on whichever back end is installed.
inline void BuildWindowFrom(platform::Bytes layout) {
    const platform::ScopedResourceOverride stored("TFORM1", layout);
    TApplication application;
    Application = &application;
    try {
        application.CreateForm(Form1);
        // A damaged size may be large; the canvas is clipped to a window's worth.
        platform::ImageCanvas canvas(std::min(Form1->ClientWidth(), 1024) + 1,
                                     std::min(Form1->ClientHeight(), 1024) + 1);
        Form1->PaintWindow(canvas, {0, 0, canvas.Width(), canvas.Height()});
        for (const int position : {1, 24, 25, 48, 49, 97, -5})
            Form1->TrackBar1->Scrolled(position);
        Form1->PaintWindow(canvas, {0, 0, canvas.Width(), canvas.Height()});
    } catch (const Exception&) {
    }
    // Failures deferred from painting are reported while the application still lives.
    auto& backend = platform::backend::CurrentBackend();
    backend.Defer([&backend] { backend.QuitMessageLoop(); });
    backend.RunMessageLoop();
    Application = nullptr;
    Form1 = nullptr;
}
