#pragma once
// What the build's platform allows, as constants, so code can choose without the preprocessor.
namespace engine {

#if defined(__EMSCRIPTEN__)
inline constexpr bool kInBrowser = true;
#else
inline constexpr bool kInBrowser = false;
#endif

// The browser build runs on one thread (a page gets threads only when cross-origin isolated):
// there, work handed to a thread runs where it is handed over, at once.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreads = false;
#else
inline constexpr bool kThreads = true;
#endif

}  // namespace engine
