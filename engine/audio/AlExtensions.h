#pragma once
// OpenAL Soft's extensions the device asks for: the limiter, loopback rendering (the sound
// tests' capture), direct channels and loop points. Where no <AL/alext.h> is shipped (the
// browser build's OpenAL, which offers none of them) only their names are given here, with the
// extensions' registered values: the device checks alcIsExtensionPresent before it uses any.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#else
#include <AL/al.h>
#include <AL/alc.h>

#define AL_LOOP_POINTS_SOFT 0x2015
#define AL_DIRECT_CHANNELS_SOFT 0x1033
#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_FLOAT_SOFT 0x1406
#define ALC_STEREO_SOFT 0x1501
#define ALC_OUTPUT_LIMITER_SOFT 0x199A
typedef ALCdevice* (*LPALCLOOPBACKOPENDEVICESOFT)(const ALCchar*);
typedef void (*LPALCRENDERSAMPLESSOFT)(ALCdevice*, ALCvoid*, ALCsizei);
#endif
