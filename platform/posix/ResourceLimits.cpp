#include "platform/posix/ResourceLimits.h"

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/posix/CommandName.h"

namespace platform::posix {
namespace {

constexpr rlim_t kKiB = 1024;
constexpr rlim_t kMiB = 1024 * kKiB;

// What the toolkit needs of each limit was found by lowering it until the window failed to open,
// turn or close (docs/measurements.md); the program asks for a good margin more.
//
// The stack: the toolkit's font lookup is deep, and deeper font configurations go further. A
// raised limit goes up to the usual one.
constexpr rlim_t kStackNeeded = 1 * kMiB;
constexpr rlim_t kStackRaisedTo = 8 * kMiB;

// Open files: with too few the toolkit aborts on its wake-up pipe; the accessibility bus and more
// fonts take a few more.
constexpr rlim_t kFilesNeeded = 32;
constexpr rlim_t kFilesRaisedTo = 1024;

// Address space: with too little, the toolkit failed wherever memory ran out: a thread it then
// waited for for ever, a crash inside its own code, a window it could not paint. It does not
// survive running out of memory, so the program asks for well over what it used before the
// toolkit starts.
constexpr rlim_t kAddressSpaceNeeded = 256 * kMiB;

// Starting the X11 platform maps its libraries and a toolkit thread reserves its stack: an
// address space limit with less room than this left is what made them fail.
constexpr rlim_t kRoomNeeded = 64 * kMiB;

bool Below(rlim_t limit, rlim_t needed) {
    return limit != RLIM_INFINITY && limit < needed;
}

rlim_t Raised(rlim_t hard, rlim_t wanted) {
    return hard == RLIM_INFINITY || hard > wanted ? wanted : hard;
}

[[noreturn]] void Refuse(const char* commandName, const std::string& reason, const char* advice) {
    std::fprintf(stderr, "%s: cannot start: %s. Raise the limit, for example with %s.\n",
                 CommandFileName(commandName).c_str(), reason.c_str(), advice);
    std::exit(1);
}

std::string KiB(rlim_t bytes) {
    return std::to_string(bytes / kKiB);
}

void EnsureStack(const char* commandName, char** argv) {
    rlimit stack{};
    if (getrlimit(RLIMIT_STACK, &stack) != 0 || !Below(stack.rlim_cur, kStackNeeded))
        return;
    if (Below(stack.rlim_max, kStackNeeded)) {
        Refuse(commandName,
               "the stack is limited to " + KiB(stack.rlim_cur) + " KB (ulimit -s " +
                   KiB(stack.rlim_cur) + "), and the toolkit needs at least " + KiB(kStackNeeded) +
                   " KB",
               "ulimit -s 8192");
    }
    stack.rlim_cur = Raised(stack.rlim_max, kStackRaisedTo);
    if (setrlimit(RLIMIT_STACK, &stack) != 0)
        return;
    // The same program, arguments and environment once more, now with the larger stack; should
    // that fail, the program goes on with the stack it has.
    execv("/proc/self/exe", argv);
}

rlim_t OpenFiles() {
    rlim_t count = 0;
    if (DIR* folder = opendir("/proc/self/fd")) {
        while (const dirent* entry = readdir(folder))
            count += entry->d_name[0] != '.';
        closedir(folder);
        // The folder's own descriptor was counted and is closed again.
        return count > 0 ? count - 1 : 0;
    }
    return 3;
}

void EnsureOpenFiles(const char* commandName) {
    rlimit files{};
    const rlim_t open = OpenFiles();
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || !Below(files.rlim_cur, open + kFilesNeeded))
        return;
    if (Below(files.rlim_max, open + kFilesNeeded)) {
        Refuse(commandName,
               "only " + std::to_string(files.rlim_cur) + " files may be open at once (ulimit -n " +
                   std::to_string(files.rlim_cur) + "), and the toolkit needs " +
                   std::to_string(kFilesNeeded) + " besides the " + std::to_string(open) +
                   " already open",
               "ulimit -n 1024");
    }
    files.rlim_cur = Raised(files.rlim_max, kFilesRaisedTo);
    setrlimit(RLIMIT_NOFILE, &files);
}

void EnsureAddressSpace(const char* commandName) {
    rlimit space{};
    if (getrlimit(RLIMIT_AS, &space) != 0 || !Below(space.rlim_cur, kAddressSpaceNeeded))
        return;
    if (Below(space.rlim_max, kAddressSpaceNeeded)) {
        Refuse(commandName,
               "the address space is limited to " + std::to_string(space.rlim_cur / kMiB) +
                   " MB (ulimit -v " + KiB(space.rlim_cur) + "), and the program needs at least " +
                   std::to_string(kAddressSpaceNeeded / kMiB) + " MB",
               "ulimit -v unlimited");
    }
    space.rlim_cur = space.rlim_max;
    setrlimit(RLIMIT_AS, &space);
}

rlim_t AddressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    return pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

void EnsureWorkableLimits(const char* commandName, char** argv) {
    EnsureStack(commandName, argv);
    EnsureOpenFiles(commandName);
    EnsureAddressSpace(commandName);
}

std::string ExhaustedLimit() {
    rlimit space{};
    if (getrlimit(RLIMIT_AS, &space) != 0 || space.rlim_cur == RLIM_INFINITY)
        return "";
    const rlim_t used = AddressSpaceInUse();
    if (used + kRoomNeeded <= space.rlim_cur)
        return "";
    return "the address space is limited to " + std::to_string(space.rlim_cur / kMiB) +
           " MB (ulimit -v " + KiB(space.rlim_cur) + ")";
}

}  // namespace platform::posix
