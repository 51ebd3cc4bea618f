#pragma once

namespace platform::qt {
// Installs this system's side of the embedded resources: the pages of a resource whose bytes have
// been read into a copy of their own are given back to the system.
void InstallSystemResources();
}  // namespace platform::qt
