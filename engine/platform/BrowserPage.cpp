#include "engine/platform/BrowserPage.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {

#if defined(__EMSCRIPTEN__)

// Each call checks the hook is there, so a page without it (or a test harness) still runs.
void persistFiles() {
    EM_ASM({
        if (Module.ppPersist) Module.ppPersist();
    });
}

void reportRunEnded(int exitCode) {
    EM_ASM(
        {
            if (Module.ppRunEnded) Module.ppRunEnded($0);
        },
        exitCode);
}

bool offerPicture(const std::string& path) {
    return EM_ASM_INT(
               {
                   if (!Module.ppSharePng) return 0;
                   Module.ppSharePng(UTF8ToString($0));
                   return 1;
               },
               path.c_str()) != 0;
}

bool openInNewTab(const std::string& url) {
    // With noopener the browser hands back no window, whether a tab opened or not.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    return true;
}

#else

void persistFiles() {}  // the disk has them already
void reportRunEnded(int) {}
bool offerPicture(const std::string&) { return false; }
bool openInNewTab(const std::string&) { return false; }

#endif

}  // namespace engine
