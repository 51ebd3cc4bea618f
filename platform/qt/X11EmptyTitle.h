#pragma once

class QWidget;

namespace platform::qt {

// The toolkit never gives a window an empty title: on X11 it puts its application name there
// instead. For a window whose title is to be empty, this empties the window's name properties
// after the toolkit has set them; call it once the native window exists. Elsewhere it does
// nothing.
void KeepTitleEmpty(QWidget& window);

}  // namespace platform::qt
