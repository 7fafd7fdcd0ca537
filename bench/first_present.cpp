// Preloaded (LD_PRELOAD) into a windowed program by bench/startup.sh: when the first
// SDL_RenderPresent returns it writes the wall clock, in nanoseconds since the epoch, to the
// file PP_FIRST_PRESENT names. The script took the clock just before the exec, so the difference
// is exec to the first frame handed to the display, without the shutdown that follows. The same
// library goes into the game and the bare window alike.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

struct SDL_Renderer;

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static const Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    static bool first = true;
    if (real) real(renderer);
    if (!first) return;
    first = false;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (const char* path = std::getenv("PP_FIRST_PRESENT"))
        if (std::FILE* f = std::fopen(path, "w")) {
            std::fprintf(f, "%lld\n",
                         static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fclose(f);
        }
}
