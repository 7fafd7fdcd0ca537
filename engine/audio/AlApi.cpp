#include "engine/audio/AlApi.h"

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace engine::al {

#if defined(__EMSCRIPTEN__)
const Api& api() {
    static const Api table = [] {
        Api t;
        t.BufferData = &::alBufferData;
        t.Bufferiv = &::alBufferiv;
        t.DeleteBuffers = &::alDeleteBuffers;
        t.DeleteSources = &::alDeleteSources;
        t.DistanceModel = &::alDistanceModel;
        t.GenBuffers = &::alGenBuffers;
        t.GenSources = &::alGenSources;
        t.GetError = &::alGetError;
        t.GetSourcef = &::alGetSourcef;
        t.GetSourcei = &::alGetSourcei;
        t.IsExtensionPresent = &::alIsExtensionPresent;
        t.Listenerf = &::alListenerf;
        t.Source3f = &::alSource3f;
        t.SourcePause = &::alSourcePause;
        t.SourcePlay = &::alSourcePlay;
        t.SourceQueueBuffers = &::alSourceQueueBuffers;
        t.SourceRewind = &::alSourceRewind;
        t.SourceStop = &::alSourceStop;
        t.SourceUnqueueBuffers = &::alSourceUnqueueBuffers;
        t.Sourcef = &::alSourcef;
        t.Sourcei = &::alSourcei;
        t.cCloseDevice = &::alcCloseDevice;
        t.cCreateContext = &::alcCreateContext;
        t.cDestroyContext = &::alcDestroyContext;
        t.cGetCurrentContext = &::alcGetCurrentContext;
        t.cGetProcAddress = &::alcGetProcAddress;
        t.cIsExtensionPresent = &::alcIsExtensionPresent;
        t.cMakeContextCurrent = &::alcMakeContextCurrent;
        t.cOpenDevice = &::alcOpenDevice;
        return t;
    }();
    return table;
}
#else
namespace {
template <typename F>
void find(void* handle, const char* name, F& f, const char*& error) {
    f = reinterpret_cast<F>(dlsym(handle, name));
    if (!f && !error) error = "OpenAL lacks a function";
}
}  // namespace

const Api& api() {
    static const Api table = [] {
        Api t;
        void* handle = dlopen("libopenal.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            t.error = dlerror();
            return t;
        }
        find(handle, "alBufferData", t.BufferData, t.error);
        find(handle, "alBufferiv", t.Bufferiv, t.error);
        find(handle, "alDeleteBuffers", t.DeleteBuffers, t.error);
        find(handle, "alDeleteSources", t.DeleteSources, t.error);
        find(handle, "alDistanceModel", t.DistanceModel, t.error);
        find(handle, "alGenBuffers", t.GenBuffers, t.error);
        find(handle, "alGenSources", t.GenSources, t.error);
        find(handle, "alGetError", t.GetError, t.error);
        find(handle, "alGetSourcef", t.GetSourcef, t.error);
        find(handle, "alGetSourcei", t.GetSourcei, t.error);
        find(handle, "alIsExtensionPresent", t.IsExtensionPresent, t.error);
        find(handle, "alListenerf", t.Listenerf, t.error);
        find(handle, "alSource3f", t.Source3f, t.error);
        find(handle, "alSourcePause", t.SourcePause, t.error);
        find(handle, "alSourcePlay", t.SourcePlay, t.error);
        find(handle, "alSourceQueueBuffers", t.SourceQueueBuffers, t.error);
        find(handle, "alSourceRewind", t.SourceRewind, t.error);
        find(handle, "alSourceStop", t.SourceStop, t.error);
        find(handle, "alSourceUnqueueBuffers", t.SourceUnqueueBuffers, t.error);
        find(handle, "alSourcef", t.Sourcef, t.error);
        find(handle, "alSourcei", t.Sourcei, t.error);
        find(handle, "alcCloseDevice", t.cCloseDevice, t.error);
        find(handle, "alcCreateContext", t.cCreateContext, t.error);
        find(handle, "alcDestroyContext", t.cDestroyContext, t.error);
        find(handle, "alcGetCurrentContext", t.cGetCurrentContext, t.error);
        find(handle, "alcGetProcAddress", t.cGetProcAddress, t.error);
        find(handle, "alcIsExtensionPresent", t.cIsExtensionPresent, t.error);
        find(handle, "alcMakeContextCurrent", t.cMakeContextCurrent, t.error);
        find(handle, "alcOpenDevice", t.cOpenDevice, t.error);
        return t;
    }();
    return table;
}
#endif

}  // namespace engine::al
