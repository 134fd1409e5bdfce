#include "desktop/durable_files.h"

namespace cavetap {

void SavedFilesChanged() {}

}  // namespace cavetap
