#include "platform/application/Startup.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/application/Application.h"

namespace platform {

int ShowCommandFromEnvironment() {
    const char* value = std::getenv("SHOWCMD");
    if (!value)
        return SW_SHOWDEFAULT;
    const std::string text = value;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    if (i == text.size() || text.size() - i > 9)
        return SW_SHOWDEFAULT;
    for (std::size_t j = i; j < text.size(); ++j) {
        if (!std::isdigit(static_cast<unsigned char>(text[j])))
            return SW_SHOWDEFAULT;
    }
    return std::stoi(text);
}

bool DisplayAvailable() {
    const char* platformName = std::getenv("QT_QPA_PLATFORM");
    if (platformName && *platformName)
        return true;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland && *wayland)
        return true;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return false;
    const std::string d = display;
    const auto colon = d.rfind(':');
    if (colon == std::string::npos)
        return false;
    // A display on another host cannot be checked from here; trust it.
    if (colon != 0 && d.substr(0, colon) != "unix")
        return true;
    std::string number = d.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    struct stat info {};
    return !number.empty() && stat(("/tmp/.X11-unix/X" + number).c_str(), &info) == 0;
}

}  // namespace platform
