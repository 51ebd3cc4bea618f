#pragma once

namespace platform::posix {
// Installs a Linux process's side of the embedded resources: the pages of a resource whose bytes
// have been read into a copy of their own are given back to the system.
void InstallSystemResources();
}  // namespace platform::posix
