// The module's record of where its throws happen, for the fallback error box. WebAssembly code
// cannot read a return address, so a throw is placed in the module alone, at offset 0: the box
// still names the module the failure came from. Linked into the module only
// (record_throw_sites), as the desktop's recorders are into executables only.
#include "platform/backend/Backend.h"
#include "platform/core/ThrowSite.h"

namespace {

const char kInTheModule = 0;

platform::ThrowSite ModuleOnly() {
    try {
        return platform::ModuleSiteOf(&kInTheModule);
    } catch (...) {
        return {};
    }
}

const bool installed = [] {
    platform::SetThrowSiteSource(&ModuleOnly);
    return true;
}();

}  // namespace
