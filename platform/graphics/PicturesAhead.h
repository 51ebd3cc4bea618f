#pragma once

#include <optional>
#include <string>
#include <thread>

#include "platform/codecs/DecodedImage.h"
#include "platform/core/ByteReader.h"
#include "platform/graphics/KeyMask.h"

namespace platform {

// The work of a window's first pictures done on a thread of its own while the program does other
// work: one JPEG file image decoded, and the mask of one bitmap drawn keyed built. Each result is
// handed to the picture that holds the same bytes where that picture first needs it, and the
// picture then behaves as if it had done the work there: the same pixels and mask, or the same
// failure raised at the same point.
//
// The thread is started only where it can overlap: with one usable processor a second thread only
// takes turns with the first, so there, where no thread can be started, and where the system has
// no threads at all, nothing is started and each picture does its own work in place, as before.
//
// Everything but the work itself happens on the thread that made this object: the bytes are given
// to the thread as it starts, and its results are read only after it has been joined, so the start
// and the join order every access and no other synchronisation is needed.
class PicturesAhead {
public:
    // `jpeg` is the file image to decode and `keyedBitmap` the BMP file image whose mask to
    // build; either may be empty. Their bytes must stay in place while this object lives. While it
    // lives, this object is the one the pictures consult.
    PicturesAhead(Bytes jpeg, Bytes keyedBitmap);
    // Waits for the thread if it is still running; results never taken are freed with it.
    ~PicturesAhead();
    PicturesAhead(const PicturesAhead&) = delete;
    PicturesAhead& operator=(const PicturesAhead&) = delete;

    // Whether a thread was started.
    bool Started() const { return started_; }

    // For the JPEG picture holding `file`, on the thread that made this object: when these very
    // bytes were decoded ahead and not taken yet, waits for the thread and returns the pixels, or
    // raises the decode's failure as DecodeJpeg raises it. Otherwise returns nothing, and the
    // caller decodes in place.
    static std::optional<codecs::DecodedImage> TakeJpeg(Bytes file);
    // For the bitmap whose rows are `rows` keyed with `key`, likewise: the mask built ahead for
    // these very rows and key, or nothing.
    static std::optional<KeyMask> TakeMask(const PixelView& rows, Rgb key);

    // For tests: while alive, starting a thread fails as it does when the system refuses one.
    class ScopedThreadRefusal {
    public:
        ScopedThreadRefusal();
        ~ScopedThreadRefusal();
        ScopedThreadRefusal(const ScopedThreadRefusal&) = delete;
        ScopedThreadRefusal& operator=(const ScopedThreadRefusal&) = delete;
    };

private:
    void Work();
    void Join();

    Bytes jpeg_;
    Bytes keyedBitmap_;
    std::thread thread_;
    bool started_ = false;
    PicturesAhead* previous_ = nullptr;
    // Written by the thread, read only after the join.
    codecs::DecodedImage image_;
    bool decoded_ = false;
    std::string decodeFailure_;  // the decode's error message, if it failed
    PixelView maskRows_;         // the rows the mask was built for
    Rgb maskKey_ = 0;
    std::optional<KeyMask> mask_;
};

// How many processors this process may run on: its affinity where the system has one, else the
// processors the system reports; at least 1.
int UsableProcessors();

}  // namespace platform
