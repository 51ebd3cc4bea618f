#pragma once

#include <cstdio>

namespace platform::qt {

// Removes from this process's environment the toolkit's scale settings (QT_SCALE_FACTOR,
// QT_SCREEN_SCALE_FACTORS, QT_FONT_DPI) that are not finite numbers that scale the window by
// 0.25 to 8, or that together scale it outside that range, and writes one line on `warnings` for
// each setting or group removed. The toolkit then draws at the desktop's own scale. Call it before
// the toolkit starts.
void IgnoreUnusableScaleSettings(const char* commandName, std::FILE* warnings);

}  // namespace platform::qt
