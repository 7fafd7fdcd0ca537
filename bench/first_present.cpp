// Preloaded (LD_PRELOAD) into a windowed program by bench/startup.sh: when the first and the
// second SDL_RenderPresent return it writes the wall clock, in nanoseconds since the epoch, as a
// line each to the file PP_FIRST_PRESENT names. The script took the clock just before the exec, so
// the difference is exec to the first frame handed to the display, without the shutdown that
// follows. The same library goes into the game and the bare window alike.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

struct SDL_Renderer;

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static const Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    static int presents = 0;
    if (real) real(renderer);
    if (++presents > 2) return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (const char* path = std::getenv("PP_FIRST_PRESENT"))
        if (std::FILE* f = std::fopen(path, presents == 1 ? "w" : "a")) {
            std::fprintf(f, "%lld\n",
                         static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fclose(f);
        }
}
