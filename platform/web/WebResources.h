#pragma once

namespace platform::web {

// The page carries the stored layout beside the module, compressed for the way over: the page
// hands over its bytes, exactly as stored, and the pictures' rows that the first paint does not
// need follow later (site/start.js, stored_layout.js). Installed for the module's lifetime.
void InstallPageResources();

// Whether a drawing found rows of the stored layout that have not arrived yet; its paint is then
// not shown but done again once they have.
bool StoredBytesWanted();
// Waits, giving the browser its thread, until the rows a drawing found missing are in place:
// true; false when they cannot arrive, after the error box has said why.
bool AwaitStoredBytes();

}  // namespace platform::web
