#pragma once

namespace platform::web {

// The page carries the stored layout beside the module, compressed for the way over: the page
// hands over its bytes, exactly as stored, and the pictures' rows that the first paint does not
// need follow later (site/start.js, stored_layout.js). Installed for the module's lifetime.
void InstallPageResources();

// Whether a drawing found rows of the stored layout that have not arrived yet; its paint is then
// not shown but done again once they have.
bool StoredBytesWanted();
// Starts bringing the rows a drawing of the form (the page's element) found missing, and returns
// at once: the loop goes on, and a PageEvent::StoredBytes for the form says when they are there
// (a: 1) or cannot come (a: 0, the page then says why where they were wanted).
void RequestStoredBytes(int form);

}  // namespace platform::web
