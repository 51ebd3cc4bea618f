/*
 * Reads one environment variable as a whole number and falls back to the default for text of
 * another form.
 */
#include "platform/posix/ShowCommand.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/application/Startup.h"

namespace platform::posix {

int ShowCommandFromEnvironment() {
    const char* value = std::getenv("SHOWCMD");
    if (!value)
        return kDefaultShowCommand;
    const std::string text = value;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    // Nine digits at most, so stoi cannot overflow a 32-bit int; empty text and a lone sign end
    // here.
    if (i == text.size() || text.size() - i > 9)
        return kDefaultShowCommand;
    for (std::size_t j = i; j < text.size(); ++j) {
        if (!std::isdigit(static_cast<unsigned char>(text[j])))
            return kDefaultShowCommand;
    }
    return std::stoi(text);
}

}  // namespace platform::posix
