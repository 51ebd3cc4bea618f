/*
 * Takes the target of the /proc/self/exe link, cuts off the folder and passes the rest through
 * ValidUtf8, since a Linux file name need not be UTF-8. ValidUtf8 walks its input once, copying
 * whole characters and replacing the rest.
 */
#include "platform/posix/ExecutableName.h"

#include <unistd.h>

#include <climits>

namespace platform::posix {

std::optional<std::string> ExecutableFileName() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    // readlink cuts a long path without an error, so a full buffer counts as a failure.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path)
        return std::nullopt;
    const std::string_view whole(path, static_cast<std::size_t>(length));
    return ValidUtf8(whole.substr(whole.rfind('/') + 1));
}

std::string ValidUtf8(std::string_view bytes) {
    constexpr char kReplacement[] = "\xEF\xBF\xBD";
    std::string text;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        // How many bytes follow the lead, and the range of the first of them (which keeps out
        // overlong forms, surrogates and values past U+10FFFF).
        std::size_t more = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (lead < 0x80) {
            text += static_cast<char>(lead);
            ++at;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        std::size_t taken = 1;
        while (more > 0 && taken <= more && at + taken < bytes.size()) {
            const auto next = static_cast<unsigned char>(bytes[at + taken]);
            if (next < low || next > high)
                break;
            // Only the first following byte has a narrowed range; later ones may be anything from
            // 0x80 to 0xBF.
            low = 0x80;
            high = 0xBF;
            ++taken;
        }
        if (more > 0 && taken == more + 1)
            text.append(bytes.substr(at, taken));
        else
            text += kReplacement;
        // `taken` is at least 1, so the loop always advances. The byte that broke a run is not
        // consumed: E2 82 41 gives one U+FFFD and then "A".
        at += taken;
    }
    return text;
}

}  // namespace platform::posix
