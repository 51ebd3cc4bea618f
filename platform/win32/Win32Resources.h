#pragma once

namespace platform::win32 {
// Installs the executable's own resources as the system's side of the embedded resources: a
// name is found as RCDATA, or else as an icon group, whose image for the system's icon size it
// gives (the bytes CreateIconFromResourceEx takes).
void InstallSystemResources();
void UninstallSystemResources();
}  // namespace platform::win32
