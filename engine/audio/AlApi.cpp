/*
 * Fills one table of OpenAL function pointers on the first call of api(), from the linked
 * functions in the browser build and by name lookup elsewhere, and returns that same table ever
 * after.
 */
#include "engine/audio/AlApi.h"

#if !defined(__EMSCRIPTEN__)
#include "engine/platform/LazyLibrary.h"
#endif

namespace engine::al {

const Api& api() {
    static const Api table = [] {
        Api t;
#if defined(__EMSCRIPTEN__)
#define PP_AL_LINKED(member, name) t.member = &::name;
        PP_AL_FUNCTIONS(PP_AL_LINKED)
#undef PP_AL_LINKED
#else
        LazyLibrary lib("libopenal.so.1");
#define PP_AL_FIND(member, name) lib.find(#name, t.member);
        PP_AL_FUNCTIONS(PP_AL_FIND)
#undef PP_AL_FIND
        t.error = lib.error();
#endif
        return t;
    }();
    return table;
}

}  // namespace engine::al
