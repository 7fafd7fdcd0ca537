#pragma once
// The OpenAL functions the device uses, through a table. A desktop run opens OpenAL Soft the
// first time it asks for a sound device, so a headless run (silent, it never does) does not
// load it and the libraries it pulls in; the browser build's OpenAL is linked, and its table
// holds the functions themselves. Internal to engine/audio.
#include "engine/audio/AlExtensions.h"

namespace engine::al {

// Each function as X(its name in the table, OpenAL's name); the context calls start with c.
#define PP_AL_FUNCTIONS(X)                          \
    X(BufferData, alBufferData)                     \
    X(Bufferiv, alBufferiv)                         \
    X(DeleteBuffers, alDeleteBuffers)               \
    X(DeleteSources, alDeleteSources)               \
    X(DistanceModel, alDistanceModel)               \
    X(GenBuffers, alGenBuffers)                     \
    X(GenSources, alGenSources)                     \
    X(GetError, alGetError)                         \
    X(GetSourcef, alGetSourcef)                     \
    X(GetSourcei, alGetSourcei)                     \
    X(IsExtensionPresent, alIsExtensionPresent)     \
    X(Listenerf, alListenerf)                       \
    X(Source3f, alSource3f)                         \
    X(SourcePause, alSourcePause)                   \
    X(SourcePlay, alSourcePlay)                     \
    X(SourceQueueBuffers, alSourceQueueBuffers)     \
    X(SourceRewind, alSourceRewind)                 \
    X(SourceStop, alSourceStop)                     \
    X(SourceUnqueueBuffers, alSourceUnqueueBuffers) \
    X(Sourcef, alSourcef)                           \
    X(Sourcei, alSourcei)                           \
    X(cCloseDevice, alcCloseDevice)                 \
    X(cCreateContext, alcCreateContext)             \
    X(cDestroyContext, alcDestroyContext)           \
    X(cGetCurrentContext, alcGetCurrentContext)     \
    X(cGetProcAddress, alcGetProcAddress)           \
    X(cIsExtensionPresent, alcIsExtensionPresent)   \
    X(cMakeContextCurrent, alcMakeContextCurrent)   \
    X(cOpenDevice, alcOpenDevice)

struct Api {
#define PP_AL_MEMBER(member, name) decltype(&::name) member = nullptr;
    PP_AL_FUNCTIONS(PP_AL_MEMBER)
#undef PP_AL_MEMBER
    // Why OpenAL could not be opened, or null once every function is there.
    const char* error = nullptr;
};

// Opened once, by the first call; never closed (a device may be open until the process ends).
const Api& api();

}  // namespace engine::al
