#pragma once
// The OpenAL functions the device uses, through a table. A desktop run opens OpenAL Soft the
// first time it asks for a sound device, so a headless run (silent, it never does) does not
// load it and the libraries it pulls in; the browser build's OpenAL is linked, and its table
// holds the functions themselves. Internal to engine/audio.
#include "engine/audio/AlExtensions.h"

namespace engine::al {

struct Api {
    decltype(&::alBufferData) BufferData = nullptr;
    decltype(&::alBufferiv) Bufferiv = nullptr;
    decltype(&::alDeleteBuffers) DeleteBuffers = nullptr;
    decltype(&::alDeleteSources) DeleteSources = nullptr;
    decltype(&::alDistanceModel) DistanceModel = nullptr;
    decltype(&::alGenBuffers) GenBuffers = nullptr;
    decltype(&::alGenSources) GenSources = nullptr;
    decltype(&::alGetError) GetError = nullptr;
    decltype(&::alGetSourcef) GetSourcef = nullptr;
    decltype(&::alGetSourcei) GetSourcei = nullptr;
    decltype(&::alIsExtensionPresent) IsExtensionPresent = nullptr;
    decltype(&::alListenerf) Listenerf = nullptr;
    decltype(&::alSource3f) Source3f = nullptr;
    decltype(&::alSourcePause) SourcePause = nullptr;
    decltype(&::alSourcePlay) SourcePlay = nullptr;
    decltype(&::alSourceQueueBuffers) SourceQueueBuffers = nullptr;
    decltype(&::alSourceRewind) SourceRewind = nullptr;
    decltype(&::alSourceStop) SourceStop = nullptr;
    decltype(&::alSourceUnqueueBuffers) SourceUnqueueBuffers = nullptr;
    decltype(&::alSourcef) Sourcef = nullptr;
    decltype(&::alSourcei) Sourcei = nullptr;
    decltype(&::alcCloseDevice) cCloseDevice = nullptr;
    decltype(&::alcCreateContext) cCreateContext = nullptr;
    decltype(&::alcDestroyContext) cDestroyContext = nullptr;
    decltype(&::alcGetCurrentContext) cGetCurrentContext = nullptr;
    decltype(&::alcGetProcAddress) cGetProcAddress = nullptr;
    decltype(&::alcIsExtensionPresent) cIsExtensionPresent = nullptr;
    decltype(&::alcMakeContextCurrent) cMakeContextCurrent = nullptr;
    decltype(&::alcOpenDevice) cOpenDevice = nullptr;
    // Why OpenAL could not be opened, or null once every function is there.
    const char* error = nullptr;
};

// Opened once, by the first call; never closed (a device may be open until the process ends).
const Api& api();

}  // namespace engine::al
