#include "platform/application/MessageBox.h"

#include <cstdio>
#include <string>

#include "platform/backend/Backend.h"

namespace platform {
namespace {

MessageBoxHook& hook() {
    static MessageBoxHook h;
    return h;
}

// The text as one or more plain lines, without the trailing breaks of the fallback box's format.
std::string ForTerminal(const MessageBoxRequest& request) {
    std::string out = request.Lines();
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

}  // namespace

MessageBoxHook SetMessageBoxHook(MessageBoxHook h) {
    std::swap(hook(), h);
    return h;
}

BoxAnswer ShowMessageBox(const MessageBoxRequest& request) {
    if (hook())
        return hook()(request);
    // An empty title leaves the line to the text alone.
    std::fprintf(stderr, "%s%s%s\n", request.caption.c_str(), request.caption.empty() ? "" : ": ",
                 ForTerminal(request).c_str());
    std::fflush(stderr);
    return backend::CurrentBackend().ShowMessageBox(request);
}

}  // namespace platform
