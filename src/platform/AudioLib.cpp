#include "platform/AudioLib.h"

#include <alsa/asoundlib.h>
#include <cstdlib>
#include <cstring>

namespace {

class AlsaAudioLib : public AudioLib {
public:
    ~AlsaAudioLib() override { free(); }
    uint32_t version() override { return kAudioLibVersion; }
    bool init(int, int frequency) override
    {
        if (pcm_)
            return true;
        if (snd_pcm_open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
            pcm_ = nullptr;
            return false;
        }
        if (snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 2,
                               static_cast<unsigned>(frequency), 1, 100000) < 0) {
            free();
            return false;
        }
        return true;
    }
    void free() override
    {
        if (pcm_)
            snd_pcm_close(pcm_);
        pcm_ = nullptr;
    }

private:
    snd_pcm_t* pcm_ = nullptr;
};

class NullAudioLib : public AudioLib {
public:
    uint32_t version() override { return kAudioLibVersion; }
    bool init(int, int) override { return true; }
    void free() override {}
};

} // namespace

std::unique_ptr<AudioLib> createAudioLib()
{
    const char* choice = std::getenv("TELLURA_AUDIO");
    if (choice && std::strcmp(choice, "null") == 0)
        return std::make_unique<NullAudioLib>();
    return std::make_unique<AlsaAudioLib>();
}
