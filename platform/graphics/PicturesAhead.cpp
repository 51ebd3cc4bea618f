#include "platform/graphics/PicturesAhead.h"

#include <system_error>
#include <utility>

#include "platform/codecs/BmpReader.h"
#include "platform/codecs/DecoderPages.h"
#include "platform/codecs/JpegReader.h"
#include "platform/core/Exceptions.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace platform {
namespace {

// Set and read only on the thread that makes the pictures ahead.
PicturesAhead* current = nullptr;
bool threadsRefused = false;

// Emscripten without its threads option compiles std::thread but can start none.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kSystemHasThreads = false;
#else
constexpr bool kSystemHasThreads = true;
#endif

}  // namespace

int UsableProcessors() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return CPU_COUNT(&set) > 0 ? CPU_COUNT(&set) : 1;
#endif
    const unsigned reported = std::thread::hardware_concurrency();
    return reported > 0 ? static_cast<int>(reported) : 1;
}

PicturesAhead::PicturesAhead(Bytes jpeg, Bytes keyedBitmap)
    : jpeg_(jpeg), keyedBitmap_(keyedBitmap), previous_(current) {
    current = this;
    if (!kSystemHasThreads || (jpeg.empty() && keyedBitmap.empty()) || UsableProcessors() < 2)
        return;
    try {
        if (threadsRefused)
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        thread_ = std::thread([this] { Work(); });
        started_ = true;
    } catch (const std::system_error&) {
        // No thread: each picture does its own work in place.
    }
}

PicturesAhead::~PicturesAhead() {
    Join();
    current = previous_;
}

// Runs on the thread. It reads only the bytes it was given and writes only this object's results;
// it touches nothing the program shares (the resource source, the failure reporter).
void PicturesAhead::Work() {
    if (!jpeg_.empty()) {
        try {
            image_ = codecs::DecodeJpeg(jpeg_);
            decoded_ = true;
        } catch (const EJPEG& error) {
            decodeFailure_ = error.Message();
        } catch (...) {
            // Anything else (no memory for a message) is left to the decode in place.
        }
    }
    if (!keyedBitmap_.empty()) {
        try {
            // The key and the rows as TBitmap takes them.
            const codecs::BmpRows rows = codecs::ReadBmp(keyedBitmap_);
            const PixelView view{rows.top, rows.width, rows.height, rows.stride,
                                 PixelFormat::Bgr24};
            maskKey_ = view.At(0, view.height - 1);
            mask_.emplace(view, maskKey_);
            maskRows_ = view;
        } catch (...) {
            // A bitmap that cannot be read fails where the window reads it.
        }
    }
}

void PicturesAhead::Join() {
    if (thread_.joinable())
        thread_.join();
}

std::optional<codecs::DecodedImage> PicturesAhead::TakeJpeg(Bytes file) {
    PicturesAhead* ahead = current;
    if (!ahead || !ahead->started_ || ahead->jpeg_.empty() || file.data() != ahead->jpeg_.data() ||
        file.size() != ahead->jpeg_.size())
        return std::nullopt;
    ahead->Join();
    ahead->jpeg_ = {};  // taken once
    // The thread handed the decoder's pages back after its decode, but the picture's header was
    // read here since, which maps many of them in again; the decoder is done with now.
    codecs::ReleaseJpegDecoderPages();
    // Raised anew here, so that it comes from this thread as the decode in place raises it.
    if (!ahead->decodeFailure_.empty())
        throw EJPEG(std::exchange(ahead->decodeFailure_, {}));
    if (!ahead->decoded_)
        return std::nullopt;
    return std::move(ahead->image_);
}

std::optional<KeyMask> PicturesAhead::TakeMask(const PixelView& rows, Rgb key) {
    PicturesAhead* ahead = current;
    if (!ahead || !ahead->started_ || ahead->keyedBitmap_.empty())
        return std::nullopt;
    ahead->Join();
    ahead->keyedBitmap_ = {};  // taken once
    const PixelView& built = ahead->maskRows_;
    if (!ahead->mask_ || rows.top != built.top || rows.width != built.width ||
        rows.height != built.height || rows.stride != built.stride || rows.format != built.format ||
        key != ahead->maskKey_)
        return std::nullopt;
    return std::exchange(ahead->mask_, std::nullopt);
}

PicturesAhead::ScopedThreadRefusal::ScopedThreadRefusal() {
    threadsRefused = true;
}
PicturesAhead::ScopedThreadRefusal::~ScopedThreadRefusal() {
    threadsRefused = false;
}

}  // namespace platform
