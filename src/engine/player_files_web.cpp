// In a browser the file is downloaded from the page's files, under its own name.
#include <emscripten.h>

#include "engine/player_files.h"

namespace cavetap {

void HandFileToPlayer(const std::string& path) {
  EM_ASM(
      {
        var path = UTF8ToString($0);
        var bytes = FS.readFile(path);
        var link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([bytes], {type : 'text/plain'}));
        link.download = path.split('/').pop();
        document.body.appendChild(link);
        link.click();
        setTimeout(function() {
          URL.revokeObjectURL(link.href);
          link.remove();
        }, 1000);
      },
      path.c_str());
}

}  // namespace cavetap
