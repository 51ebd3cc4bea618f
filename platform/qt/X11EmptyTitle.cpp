#include "platform/qt/X11EmptyTitle.h"

#include <dlfcn.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace platform::qt {
namespace {

// The few calls of the X protocol library needed here, by the layout of its stable C interface.
// The toolkit's X11 platform has the library loaded; nothing else of it is needed at build time.
struct AtomCookie {
    unsigned int sequence;
};
struct AtomReply {
    std::uint8_t responseType;
    std::uint8_t pad;
    std::uint16_t sequence;
    std::uint32_t length;
    std::uint32_t atom;
};
struct VoidCookie {
    unsigned int sequence;
};

using InternAtom = AtomCookie (*)(xcb_connection_t*, std::uint8_t, std::uint16_t, const char*);
using InternAtomReply = AtomReply* (*)(xcb_connection_t*, AtomCookie, void**);
using ChangeProperty = VoidCookie (*)(xcb_connection_t*, std::uint8_t, std::uint32_t, std::uint32_t,
                                      std::uint32_t, std::uint8_t, std::uint32_t, const void*);
using Flush = int (*)(xcb_connection_t*);

constexpr std::uint8_t kReplace = 0;
constexpr std::uint32_t kWmName = 39;
constexpr std::uint32_t kString = 31;

template <typename Function>
Function Symbol(void* library, const char* name) {
    return reinterpret_cast<Function>(dlsym(library, name));
}

}  // namespace

void KeepTitleEmpty(QWidget& window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    void* library = connection ? dlopen("libxcb.so.1", RTLD_NOW | RTLD_NOLOAD) : nullptr;
    if (!library)
        return;
    const auto internAtom = Symbol<InternAtom>(library, "xcb_intern_atom");
    const auto internAtomReply = Symbol<InternAtomReply>(library, "xcb_intern_atom_reply");
    const auto changeProperty = Symbol<ChangeProperty>(library, "xcb_change_property");
    const auto flush = Symbol<Flush>(library, "xcb_flush");
    if (internAtom && internAtomReply && changeProperty && flush) {
        const auto id = static_cast<std::uint32_t>(window.winId());
        changeProperty(connection, kReplace, id, kWmName, kString, 8, 0, "");
        // The window manager shows the UTF-8 name where there is one, and the toolkit sets it.
        const auto atom = [&](const char* name) -> std::uint32_t {
            AtomReply* reply = internAtomReply(
                connection,
                internAtom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
                nullptr);
            const std::uint32_t found = reply ? reply->atom : 0;
            std::free(reply);
            return found;
        };
        const std::uint32_t netWmName = atom("_NET_WM_NAME");
        const std::uint32_t utf8 = atom("UTF8_STRING");
        if (netWmName && utf8)
            changeProperty(connection, kReplace, id, netWmName, utf8, 8, 0, "");
        flush(connection);
    }
    dlclose(library);
}

}  // namespace platform::qt
