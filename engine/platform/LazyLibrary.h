#pragma once
// A shared library the program opens when it first needs it rather than at every start (see
// SDL_image, fontconfig and OpenAL: a headless run uses none of them). The loaders keep one for
// the whole process and never close it: what it made may outlive any point where closing is safe.
// Not for the browser build, which links its libraries.
#include <dlfcn.h>

namespace engine {

class LazyLibrary {
  public:
    explicit LazyLibrary(const char* soname) : handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
        if (!handle_) error_ = dlerror();
    }
    // Points `f` at the function `name`; a missing one leaves it null and the library in error.
    template <typename F>
    void find(const char* name, F& f) {
        f = handle_ ? reinterpret_cast<F>(dlsym(handle_, name)) : nullptr;
        if (!f && !error_) error_ = "a function is missing";
    }
    // Why the library or one of its functions could not be had; null when all is there.
    const char* error() const { return error_; }

  private:
    void* handle_;
    const char* error_ = nullptr;
};

}  // namespace engine
