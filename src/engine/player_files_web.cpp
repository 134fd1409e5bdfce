// In a browser a file handed over is downloaded from the page's files under its
// own name, and a file to be read comes from an <input type=file> the game
// opens (a press in the game is the user's gesture the browser asks for).
#include <emscripten.h>

#include <utility>

#include "engine/player_files.h"

namespace cavetap {
namespace {

// Where a chosen file is copied: the page's own memory, outside the saved
// storage, so that a refused file leaves nothing behind there.
constexpr const char* kChosenCopy = "/tmp/cavetap-chosen-save.txt";

// What runs once the player has picked a file; one ask waits at a time.
std::function<void(const ChosenFile&)>& Waiting() {
  static std::function<void(const ChosenFile&)> waiting;
  return waiting;
}

}  // namespace

std::string HandFileToPlayer(const std::string& path) {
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
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void ChooseFileToRead(const std::string&, std::uintmax_t most, std::function<void(const ChosenFile&)> chosen) {
  Waiting() = std::move(chosen);
  EM_ASM(
      {
        var copy = UTF8ToString($0);
        var most = $1;
        var input = Module.cavetapFileInput;
        if (!input) {
          input = document.createElement("input");
          input.type = "file";
          input.accept = ".txt,text/plain";
          input.style.display = "none";
          document.body.appendChild(input);
          Module.cavetapFileInput = input;
        }
        input.value = "";
        input.onchange = function() {
          var file = input.files && input.files[0];
          if (!file) return;
          var hand = function() {
            var name = file.name || "file";
            var bytes = lengthBytesUTF8(name) + 1;
            var text = _malloc(bytes);
            stringToUTF8(name, text, bytes);
            Module._cavetap_page_file_chosen(text);
            _free(text);
          };
          file.slice(0, most + 1).arrayBuffer().then(
              function(buffer) {
                FS.writeFile(copy, new Uint8Array(buffer));
                hand();
              },
              function(error) {
                // Nothing could be read: the game says there is no file to load.
                console.warn("cavetap: the chosen file could not be read: " + error);
                try { FS.unlink(copy); } catch (missing) {}
                hand();
              });
        };
        input.click();
      },
      kChosenCopy, static_cast<double>(most));
}

}  // namespace cavetap

extern "C" {

// The page's answer to ChooseFileToRead: the player picked `name`, now in the page's copy.
EMSCRIPTEN_KEEPALIVE void cavetap_page_file_chosen(const char* name) {
  auto chosen = std::exchange(cavetap::Waiting(), nullptr);
  if (chosen) chosen(cavetap::ChosenFile{cavetap::kChosenCopy, name});
}

}
