#pragma once

#include <cstddef>
#include <string>

namespace platform {

// How a message box looks and behaves. A box always has one OK button; the flags add its icon
// and its modality, and combine with |.
enum class BoxFlags : unsigned {
    Ok = 0,
    // The error (stop) icon.
    IconError = 1u << 0,
    // Modal to the whole task even where no window of the program is active, as the fallback
    // box for a failure without a message is.
    TaskModal = 1u << 1,
};

constexpr BoxFlags operator|(BoxFlags a, BoxFlags b) {
    return static_cast<BoxFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasFlag(BoxFlags flags, BoxFlags flag) {
    return (static_cast<unsigned>(flags) & static_cast<unsigned>(flag)) != 0;
}

// The button that closed a box.
enum class BoxAnswer { Ok };

struct MessageBoxRequest {
    std::string text;     // UTF-8, exactly as composed (line breaks are CR LF)
    std::string caption;  // UTF-8
    BoxFlags flags = BoxFlags::Ok;

    // The text with each CR LF as one line break, for a window system whose boxes break lines
    // at LF alone and would show the CR.
    std::string Lines() const {
        std::string lines;
        lines.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
                lines += text[i];
        }
        return lines;
    }
};

}  // namespace platform
