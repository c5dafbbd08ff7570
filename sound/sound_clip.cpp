/*
 * Decodes a whole sound file into 16-bit samples in one read. Each failure becomes a clip that
 * carries only its error text, and an opened file is closed on every path.
 */
#include "sound/sound_clip.h"

#include <sndfile.h>

namespace {

SoundClip failed(std::string error)
{
    SoundClip clip;
    clip.error = std::move(error);
    return clip;
}

}  // namespace

SoundClip loadSoundClip(const char* path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path, SFM_READ, &info);
    if (!file) {
        // With no handle to ask, null fetches the error of the failed open.
        return failed(sf_strerror(nullptr));
    }
    SoundClip clip;
    if (info.channels < 1 || info.channels > 2) {
        clip = failed("it has " + std::to_string(info.channels) + " channels");
    } else if (info.frames <= 0) {
        clip = failed("it holds no samples");
    } else {
        clip.channels = info.channels;
        clip.sampleRate = info.samplerate;
        // A frame holds one sample per channel: 1000 stereo frames need 2000 shorts.
        clip.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
        const sf_count_t read = sf_readf_short(file, clip.samples.data(), info.frames);
        if (read != info.frames) {
            clip = failed("it ends early");
        }
    }
    sf_close(file);
    return clip;
}
