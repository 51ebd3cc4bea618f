/*
 * Holds the process's single back end pointer, which is borrowed and never deleted here; a caller
 * can reinstall the previous one from InstallBackend's result.
 */
#include "platform/backend/Backend.h"

#include "platform/core/Exceptions.h"

namespace platform::backend {
namespace {
Backend* installed = nullptr;
}  // namespace

Backend& CurrentBackend() {
    if (!installed)
        throw EInvalidOperation("No window system back end is installed");
    return *installed;
}

Backend* InstallBackend(Backend* backend) {
    Backend* previous = installed;
    installed = backend;
    return previous;
}

}  // namespace platform::backend
