#include "sound/openal_output.h"

#include "sound/held_standard_error.h"
#include "sound/sound_clip.h"
#include "sound/sound_files.h"

#include <AL/al.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <thread>

namespace {

// Long enough for OpenAL Soft's mixer to have ramped a gain change down (it
// ramps over one update of about 23 ms) before a source is paused or stopped.
constexpr double rampSeconds = 0.1;
constexpr double ambienceFadeSeconds = 0.8;

ALenum formatOf(const SoundClip& clip) { return clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

ALint stateOf(ALuint source)
{
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

// The game's sounds are not placed in space: every source sits on the listener.
ALuint makeSource(bool looping)
{
    ALuint source = 0;
    alGenSources(1, &source);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcei(source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    return source;
}

void reportSilent(const char* why) { std::cerr << "Sound: " << why << ", the game plays without sound" << std::endl; }

void sleepFor(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// The ear hears ratios: each tenth of the volume is the same step of 4 dB,
// from full at 1 down to -36 dB at 0.1; 0 is silence.
float gainForVolume(float level)
{
    if (level <= 0.0f) {
        return 0.0f;
    }
    return std::pow(10.0f, (std::min(level, 1.0f) - 1.0f) * 2.0f);
}

// Without a sound card, ALSA and OpenAL Soft print nine lines of their own
// while the default device is looked for (on Debian 12). What they print during the open is
// held back: written out when a device opens, since it then speaks of a
// device that is there, and dropped when none does, where the game's own line
// says it. A player who asks for OpenAL Soft's log (ALSOFT_LOGLEVEL) gets
// every line as it comes.
ALCdevice* openDefaultDevice()
{
    if (std::getenv("ALSOFT_LOGLEVEL") != nullptr) {
        return alcOpenDevice(nullptr);
    }
    HeldStandardError libraryLines;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        libraryLines.drop();
    }
    return device;
}

}  // namespace

std::unique_ptr<OpenAlOutput> OpenAlOutput::open()
{
    ALCdevice* device = openDefaultDevice();
    if (!device) {
        reportSilent("no audio device");
        return nullptr;
    }
    return openOn(device, nullptr, sleepFor);
}

std::unique_ptr<OpenAlOutput> OpenAlOutput::openOn(ALCdevice* device, const ALCint* attributes, LetMixerRun letMixerRun)
{
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        reportSilent("the audio device cannot play");
        if (context) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return nullptr;
    }
    std::unique_ptr<OpenAlOutput> output(new OpenAlOutput(device, context, std::move(letMixerRun)));
    output->loadSounds();
    return output;
}

OpenAlOutput::OpenAlOutput(ALCdevice* openDevice, ALCcontext* openContext, LetMixerRun letMixerRunFor)
    : device(openDevice), context(openContext), letMixerRun(std::move(letMixerRunFor))
{
    ambienceSource = makeSource(true);
    alSourcef(ambienceSource, AL_GAIN, 0.0f);
    for (unsigned& source : effectSources) {
        source = makeSource(false);
    }
}

OpenAlOutput::~OpenAlOutput()
{
    // Whatever still sounds fades out first rather than stopping on a click.
    bool sounding = false;
    for (const ALuint source : effectSources) {
        sounding = sounding || stateOf(source) == AL_PLAYING;
    }
    sounding = sounding || stateOf(ambienceSource) == AL_PLAYING;
    // Switched off so lately that the hold is still waiting: the ramp may be under way.
    if ((audible || holdPending) && sounding) {
        alListenerf(AL_GAIN, 0.0f);
        letMixerRun(rampSeconds);
    }
    alSourceStop(ambienceSource);
    alDeleteSources(1, &ambienceSource);
    for (ALuint& source : effectSources) {
        alSourceStop(source);
    }
    alDeleteSources(static_cast<ALsizei>(effectSources.size()), effectSources.data());
    for (ALuint& buffer : buffers) {
        if (buffer != 0) {
            alDeleteBuffers(1, &buffer);
        }
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    // Closing the device is what completes a recording's header.
    alcCloseDevice(device);
}

void OpenAlOutput::loadSounds()
{
    for (int i = 0; i < soundCount; ++i) {
        const char* path = soundFile(static_cast<Sound>(i));
        const SoundClip clip = loadSoundClip(path);
        if (!clip.error.empty()) {
            std::cerr << "Sound: cannot load " << path << " (" << clip.error << "), the game goes on without it"
                      << std::endl;
            continue;
        }
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, formatOf(clip), clip.samples.data(),
                     static_cast<ALsizei>(clip.samples.size() * sizeof(short)), clip.sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            std::cerr << "Sound: OpenAL refused " << path << ", the game goes on without it" << std::endl;
            alDeleteBuffers(1, &buffer);
            continue;
        }
        buffers[static_cast<std::size_t>(i)] = buffer;
    }
    alSourcei(ambienceSource, AL_BUFFER, static_cast<ALint>(buffers[static_cast<std::size_t>(Sound::Ambience)]));
}

unsigned OpenAlOutput::freeEffectSource() const
{
    for (const ALuint source : effectSources) {
        const ALint state = stateOf(source);
        if (state == AL_INITIAL || state == AL_STOPPED) {
            return source;
        }
    }
    return 0;
}

void OpenAlOutput::playEffect(Sound effect)
{
    const ALuint buffer = buffers[static_cast<std::size_t>(effect)];
    const ALuint source = freeEffectSource();
    // All voices busy is a pile-up of effects: one more would not be heard anyway.
    if (!audible || buffer == 0 || source == 0) {
        return;
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcePlay(source);
}

void OpenAlOutput::startAmbience()
{
    if (buffers[static_cast<std::size_t>(Sound::Ambience)] == 0) {
        return;
    }
    const ALint state = stateOf(ambienceSource);
    // Still going (fading out, or held), it turns back up where it is.
    if (state != AL_PLAYING && state != AL_PAUSED) {
        alSourceRewind(ambienceSource);
        ambienceGain = 0.0f;
        alSourcef(ambienceSource, AL_GAIN, ambienceGain);
        if (audible) {
            alSourcePlay(ambienceSource);
        } else {
            heldSources.push_back(ambienceSource);
        }
    }
    ambienceTarget = 1.0f;
}

void OpenAlOutput::stopAmbience()
{
    ambienceTarget = 0.0f;
    const auto held = std::find(heldSources.begin(), heldSources.end(), ambienceSource);
    if (held != heldSources.end()) {
        // Held means silent: it can stop at once.
        heldSources.erase(held);
        alSourceStop(ambienceSource);
        ambienceGain = 0.0f;
    }
}

void OpenAlOutput::setAudible(bool nowAudible)
{
    if (nowAudible == audible) {
        return;
    }
    audible = nowAudible;
    if (!audible) {
        // The listener's gain is ramped by the mixer; the sources are held once it is down.
        alListenerf(AL_GAIN, 0.0f);
        holdPending = true;
        // The wait starts at the next update, not the last: the frame of the
        // request may itself have taken longer than the ramp, and the mixer
        // has not yet heard of it.
        holdAt = -1.0;
        return;
    }
    holdPending = false;
    if (!heldSources.empty()) {
        alSourcePlayv(static_cast<ALsizei>(heldSources.size()), heldSources.data());
        heldSources.clear();
    }
    alListenerf(AL_GAIN, volumeGain);
}

// The listener's gain is ramped by the mixer, as for M, so a step does not click.
void OpenAlOutput::setVolume(float level)
{
    const float gain = gainForVolume(level);
    if (gain == volumeGain) {
        return;
    }
    volumeGain = gain;
    if (audible) {
        alListenerf(AL_GAIN, volumeGain);
    }
}

void OpenAlOutput::holdPlayingSources()
{
    for (const ALuint source : effectSources) {
        if (stateOf(source) == AL_PLAYING) {
            heldSources.push_back(source);
        }
    }
    if (stateOf(ambienceSource) == AL_PLAYING) {
        heldSources.push_back(ambienceSource);
    }
    if (!heldSources.empty()) {
        alSourcePausev(static_cast<ALsizei>(heldSources.size()), heldSources.data());
    }
}

void OpenAlOutput::fadeAmbience(double seconds)
{
    if (stateOf(ambienceSource) != AL_PLAYING) {
        return;
    }
    if (ambienceTarget == 0.0f && ambienceGain == 0.0f) {
        // Down to nothing since the last update: the mixer has ramped it out.
        alSourceStop(ambienceSource);
        return;
    }
    const auto step = static_cast<float>(seconds / ambienceFadeSeconds);
    ambienceGain = ambienceTarget > ambienceGain ? std::min(ambienceGain + step, ambienceTarget)
                                                 : std::max(ambienceGain - step, ambienceTarget);
    alSourcef(ambienceSource, AL_GAIN, ambienceGain);
}

void OpenAlOutput::update(double now)
{
    // A long frame (a restart, a busy machine) moves a fade a quarter of the
    // way at most, which the mixer spreads over one of its updates.
    const double seconds = lastUpdate < 0.0 ? 0.0 : std::clamp(now - lastUpdate, 0.0, 0.2);
    lastUpdate = now;
    if (holdPending && holdAt < 0.0) {
        holdAt = now + rampSeconds;
    } else if (holdPending && now >= holdAt) {
        holdPending = false;
        holdPlayingSources();
    }
    fadeAmbience(seconds);
}
