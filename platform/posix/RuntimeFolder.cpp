#include "platform/posix/RuntimeFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform::posix {
namespace {

std::string& PrivateFolder() {
    static std::string folder;
    return folder;
}

// The folder's name where a signal handler may read it.
char folderForSignals[256];

// Ended by a signal that asks it to end (kill, Ctrl+C, the terminal closed), the program removes
// its folder first and then ends as the signal would have ended it.
void RemoveAndEnd(int signal) {
    if (folderForSignals[0] != '\0')
        rmdir(folderForSignals);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void RemoveOnEndingSignals(const std::string& folder) {
    if (folder.size() >= sizeof folderForSignals)
        return;
    std::memcpy(folderForSignals, folder.c_str(), folder.size() + 1);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        // A signal that the launcher ignores stays ignored.
        if (std::signal(signal, RemoveAndEnd) == SIG_IGN)
            std::signal(signal, SIG_IGN);
    }
}

bool IsFolder(const char* path) {
    struct stat info {};
    return path && *path && stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// What the toolkit accepts as a runtime folder, as the desktop's own rules for it ask: a folder
// of the user's own that only the user may enter.
bool UsableRuntimeFolder(const char* path) {
    struct stat info {};
    return path && *path == '/' && stat(path, &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == geteuid() && (info.st_mode & 07777) == 0700;
}

// A bus address value escapes every byte but a few with %XX.
std::string BusAddressEscaped(const std::string& path) {
    static const char kHex[] = "0123456789abcdef";
    std::string escaped;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= 'a' && byte <= 'z') || c == '-' || c == '_' || c == '/' || c == '.') {
            escaped += c;
        } else {
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0xF];
        }
    }
    return escaped;
}

void ChooseRuntimeFolder() {
    if (UsableRuntimeFolder(std::getenv("XDG_RUNTIME_DIR")))
        return;
    const std::string own = "/run/user/" + std::to_string(geteuid());
    if (UsableRuntimeFolder(own.c_str())) {
        setenv("XDG_RUNTIME_DIR", own.c_str(), 1);
        return;
    }
    // Named with the process's number, so that whoever finds one left behind can tell whose it
    // was.
    const char* temporary = std::getenv("TMPDIR");
    std::string folder = std::string(IsFolder(temporary) ? temporary : "/tmp") +
                         "/cipherdisk-runtime-" + std::to_string(getpid()) + "-XXXXXX";
    // mkdtemp makes the folder with the mode 0700 that the toolkit asks for.
    if (mkdtemp(folder.data())) {
        PrivateFolder() = folder;
        RemoveOnEndingSignals(folder);
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    }
}

void ChooseSessionBus() {
    const char* given = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if ((given && *given) || !UsableRuntimeFolder(runtime))
        return;
    const std::string address = "unix:path=" + BusAddressEscaped(std::string(runtime) + "/bus");
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
}

}  // namespace

RuntimeFolder::RuntimeFolder() {
    ChooseRuntimeFolder();
    ChooseSessionBus();
}

RuntimeFolder::~RuntimeFolder() {
    RemovePrivateRuntimeFolder();
}

void RemovePrivateRuntimeFolder() {
    std::string& folder = PrivateFolder();
    if (folder.empty())
        return;
    // Nothing of the program's is in it; should the toolkit have left something, it stays.
    rmdir(folder.c_str());
    folderForSignals[0] = '\0';
    folder.clear();
}

}  // namespace platform::posix
