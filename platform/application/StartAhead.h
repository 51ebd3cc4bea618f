#pragma once

#include <optional>

#include "platform/backend/NativeControls.h"
#include "platform/controls/Properties.h"
#include "platform/graphics/PicturesAhead.h"

namespace platform {

// The part of the main window's start that need not wait for the window system. A back end's
// entry makes this before it starts its toolkit (or as soon as the program's resources can be
// found) and keeps it until the program has ended. It reads the main window's stored layout for
// two things:
//   - its font, which RunProgram makes the toolkit's default before any window exists, so that
//     every control starts in the font it is shown in and none has it changed when it is put
//     into the window;
//   - its first pictures, which the first paint needs: the first JPEG picture (the scan), whose
//     decode would otherwise be the longest single piece of work on the way there, and the mask
//     of the first bitmap drawn keyed (the inner disk at its first step). Both are made ahead
//     (PicturesAhead), while the toolkit starts and the window is built.
// A layout that cannot be read gives neither, and its failure is reported where the window reads
// it, as before: nothing here changes what fails, what the error box says or when it comes.
class StartAhead {
public:
    explicit StartAhead(const ClassInfo& mainForm);
    ~StartAhead();
    StartAhead(const StartAhead&) = delete;
    StartAhead& operator=(const StartAhead&) = delete;

    // The main window's font from its stored layout, while a StartAhead lives and has read it.
    static std::optional<backend::FontDescription> MainFormFont();
    // Whether the first pictures are being made on a thread of their own.
    bool PicturesAheadStarted() const { return pictures_ && pictures_->Started(); }

private:
    std::optional<backend::FontDescription> font_;
    std::optional<PicturesAhead> pictures_;
    StartAhead* previous_ = nullptr;
};

}  // namespace platform
