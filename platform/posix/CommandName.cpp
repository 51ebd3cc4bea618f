/*
 * Keeps what follows the last slash; without one, npos + 1 is 0 and everything stays.
 */
#include "platform/posix/CommandName.h"

namespace platform::posix {

std::string CommandFileName(const char* commandName) {
    const std::string path = commandName && *commandName ? commandName : "cipherdisk";
    return path.substr(path.rfind('/') + 1);
}

}  // namespace platform::posix
