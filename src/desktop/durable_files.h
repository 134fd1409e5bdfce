// DurableFiles: where the saved game's files are not durable once written (the
// browser keeps them in memory and copies them to its own storage), the store
// says when it changed them. On the desktop the files are the device's, and
// this does nothing.
#pragma once

namespace cavetap {

// The saved game's files changed: have them made durable soon (at most a few
// times a second, however often this is called).
void SavedFilesChanged();

}  // namespace cavetap
