// In the browser the saved game lives in files in memory, copied to IndexedDB
// by the page (web/pre.js), which batches the copies.
#include <emscripten.h>

#include "desktop/durable_files.h"

namespace cavetap {

void SavedFilesChanged() {
  EM_ASM({
    if (Module.cavetapFilesChanged) Module.cavetapFilesChanged();
  });
}

}  // namespace cavetap
