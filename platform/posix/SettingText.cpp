/*
 * Builds the pieces of one-line messages from environment text: Setting cleans and shortens the
 * value through Printable but takes the name as it stands.
 */
#include "platform/posix/SettingText.h"

namespace platform::posix {

std::string Printable(std::string_view value) {
    constexpr std::size_t kShown = 60;
    std::string text;
    for (const char c : value.substr(0, kShown))
        text += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    if (value.size() > kShown)
        text += "...";
    return text;
}

std::string Setting(const char* name, std::string_view value) {
    return std::string(name) + "=" + Printable(value);
}

std::string JoinedWithAnd(const std::vector<std::string>& parts) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // With three parts, i = 1 puts ", " and i = 2, the last, " and ".
        if (i > 0)
            text += i + 1 == parts.size() ? " and " : ", ";
        text += parts[i];
    }
    return text;
}

}  // namespace platform::posix
