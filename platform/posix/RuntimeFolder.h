#pragma once

#include <string>

namespace platform::posix {

// The program writes no files and starts no processes, but the toolkit does both where the
// session lacks what it looks for: where XDG_RUNTIME_DIR names no folder it may use, it makes one
// under the temporary folder (at the root of the file system when TMPDIR names a missing one), and
// where no session bus is known, the bus library launches one for the X display (dbus-launch and
// a dbus-daemon that outlive the program). While this object lives, XDG_RUNTIME_DIR names a usable
// folder: the one given, the user's own under /run/user, or else a private one made here and
// removed at the end, also at an end by SIGTERM, SIGINT or SIGHUP; and DBUS_SESSION_BUS_ADDRESS
// names the bus in that folder, the place the bus library looks first, so that none is launched
// when there is none. Make it before the toolkit starts.
class RuntimeFolder {
public:
    RuntimeFolder();
    ~RuntimeFolder();
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;
};

// For the ends of the process that skip destructors: removes the private folder, if one was made.
void RemovePrivateRuntimeFolder();

}  // namespace platform::posix
