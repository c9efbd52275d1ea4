/*
 * Plays MP3 files by decoding them to one PCM format and derives what is heard from a count of
 * device frames. The base library keeps the streams and pairs a stream frame with the device frame
 * at which it sounds; settle() works out the position from that pair. The silent library takes the
 * count from a clock alone, the device library from a thread that mixes the playing streams and
 * writes them in chunks. One mutex covers streams and counters, while decoding for output and
 * device writes run outside it. init() must succeed before a stream can be created.
 */
#include "platform/AudioLib.h"

#include <alsa/asoundlib.h>
#include <kiss_fftr.h>
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Decodes one MP3 file to 44100 Hz 16-bit stereo; gapless, so the encoder's delay and padding are cut
// off and the length is exact.
class Mp3Decoder {
public:
    // Any failure of the first try leads to the second, so a file that is not MP3 at all is tried
    // twice before null comes back.
    static std::unique_ptr<Mp3Decoder> open(const std::string& path)
    {
        auto decoder = openWith(path, false);
        // A file at another rate negotiates no format without the resampler.
        return decoder ? std::move(decoder) : openWith(path, true);
    }

    ~Mp3Decoder()
    {
        mpg123_close(handle_);
        mpg123_delete(handle_);
    }

    int64_t lengthFrames() const { return length_; }

    // Frames [from, from + count) into out; what lies outside the file is silence.
    void readAt(int64_t from, int16_t* out, int64_t count)
    {
        // Cleared first, so every early return and short read below leaves silence behind.
        std::fill(out, out + count * 2, int16_t(0));
        // The part before the file's start stays silent: from -100 with count 441 skips 100
        // frames, then decodes 341 from frame 0.
        int64_t skip = std::clamp<int64_t>(-from, 0, count);
        from += skip;
        out += skip * 2;
        count -= skip;
        if (count <= 0 || from >= length_)
            return;
        // Reads that follow on from each other need no seek; only a jump does.
        if (from != cursor_) {
            off_t landed = mpg123_seek(handle_, off_t(from), SEEK_SET);
            // After a failed seek the cursor is -1, which no later position equals, so the next
            // read seeks again.
            cursor_ = landed < 0 ? -1 : int64_t(landed);
            if (cursor_ != from)
                return;
        }
        auto* bytes = reinterpret_cast<unsigned char*>(out);
        size_t wanted = size_t(count) * kAudioFrameBytes;
        size_t got = 0;
        while (got < wanted) {
            size_t done = 0;
            int rc = mpg123_read(handle_, bytes + got, wanted - got, &done);
            got += done;
            // A call may bring no audio but announce a format, or end with an error yet still
            // deliver bytes; only an error without bytes ends the loop.
            if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT && done == 0)
                break;
        }
        cursor_ += int64_t(got / kAudioFrameBytes);
    }

private:
    explicit Mp3Decoder(mpg123_handle* handle) : handle_(handle) {}

    static std::unique_ptr<Mp3Decoder> openWith(const std::string& path, bool resample)
    {
        int error = MPG123_OK;
        mpg123_handle* handle = mpg123_new(nullptr, &error);
        if (!handle)
            return nullptr;
        // Owned from here on, so each return below closes and deletes the handle. The constructor
        // is private, hence no make_unique.
        std::unique_ptr<Mp3Decoder> decoder(new Mp3Decoder(handle));
        mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_FORCE_STEREO | MPG123_QUIET, 0);
        // A full frame index keeps every seek exact and quick.
        mpg123_param(handle, MPG123_INDEX_SIZE, -1000, 0);
        if (resample)
            mpg123_param(handle, MPG123_FORCE_RATE, kAudioFrequency, 0);
        // Empties the list of accepted formats; with the single one added next, a file that cannot
        // be delivered that way fails instead of arriving in another format.
        mpg123_format_none(handle);
        if (mpg123_format(handle, kAudioFrequency, MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK)
            return nullptr;
        if (mpg123_open(handle, path.c_str()) != MPG123_OK)
            return nullptr;
        long rate = 0;
        int channels = 0, encoding = 0;
        // The scan goes through the whole file, which makes mpg123_length() exact instead of an
        // estimate.
        if (mpg123_scan(handle) != MPG123_OK || mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK
            || rate != kAudioFrequency || channels != 2 || encoding != MPG123_ENC_SIGNED_16)
            return nullptr;
        off_t length = mpg123_length(handle);
        // Back to the first frame, which is where cursor_ starts.
        if (length <= 0 || mpg123_seek(handle, 0, SEEK_SET) != 0)
            return nullptr;
        decoder->length_ = int64_t(length);
        return decoder;
    }

    mpg123_handle* handle_;
    int64_t length_ = 0;
    // Next frame the decoder will deliver, or -1 when unknown.
    int64_t cursor_ = 0;
};

// A file opened twice, because analysis and output read at different places and at different
// times; with one decoder they would seek against each other.
struct Stream {
    std::string path;
    int64_t lengthFrames = 0;
    std::unique_ptr<Mp3Decoder> probe; // spectrum and level, under the library's lock
    std::unique_ptr<Mp3Decoder> feed;  // the output thread's own
    AudioState state = kAudioStopped;
    int64_t anchorFrame = 0;  // where it stands, or where it stood when it last started
    int64_t anchorDevice = 0; // device frame from which anchorFrame is heard
};

class Hann {
public:
    Hann() : config_(kiss_fftr_alloc(kFftSize, 0, nullptr, nullptr))
    {
        for (int n = 0; n < kFftSize; ++n)
            window_[n] = float(0.5 - 0.5 * std::cos(2 * M_PI * n / kFftSize));
    }
    ~Hann() { kiss_fftr_free(config_); }
    // The FFT configuration is freed by its one owner.
    Hann(const Hann&) = delete;
    Hann& operator=(const Hann&) = delete;

    void magnitudes(const int16_t* stereo, SpectrumBuffer& out)
    {
        std::array<kiss_fft_scalar, kFftSize> in;
        std::array<kiss_fft_cpx, kFftSize / 2 + 1> bins;
        // Averages left and right and scales to about -1 to 1: both at 16384 gives 65536 after the
        // cast's sum is doubled, so each sample is (16384 + 16384) / 65536 = 0.5 before the
        // window.
        for (int n = 0; n < kFftSize; ++n)
            in[n] = window_[n] * float(stereo[2 * n] + stereo[2 * n + 1]) / 65536.0f;
        kiss_fftr(config_, in.data(), bins.data());
        // A Hann window sums to N/2, so a sine of amplitude A peaks at A * N / 4.
        for (int k = 0; k < kSpectrumBins; ++k)
            out[k] = std::hypot(bins[k].r, bins[k].i) * 4.0f / kFftSize;
    }

private:
    kiss_fftr_cfg config_;
    std::array<float, kFftSize> window_;
};

// Streams, positions and analysis; the device only says how many frames it has played and from which
// frame new audio can start.
class DecodingAudioLib : public AudioLib {
public:
    uint32_t version() override { return kAudioLibVersion; }

    bool init(int, int) override
    {
        // Held while the device opens, so a thread started there waits at its first lock until
        // init() is done. A second init() returns true without opening again.
        std::lock_guard lock(mutex_);
        if (ready_)
            return true;
        ready_ = openDevice();
        return ready_;
    }

    void free() override
    {
        {
            std::lock_guard lock(mutex_);
            if (!ready_)
                return;
            streams_.clear();
            ready_ = false;
        }
        // Outside the lock: the output thread needs the mutex to see that it should quit, and
        // joining it with the mutex held would hang.
        closeDevice();
    }

    AudioHandle streamCreateFile(const std::string& path) override
    {
        {
            std::lock_guard lock(mutex_);
            failure_ = ready_ ? StreamFailure::None : StreamFailure::NoDevice;
            if (!ready_)
                return kNoStream;
        }
        StreamFailure why = StreamFailure::None;
        std::error_code error;
        // These tests only settle the reason for a failure; a file that passes them and still does
        // not open counts as NotDecodable.
        if (!std::filesystem::is_regular_file(path, error) || !std::ifstream(path, std::ios::binary))
            why = StreamFailure::Unreadable;
        else if (std::filesystem::file_size(path, error) == 0)
            why = StreamFailure::Empty;
        // Opened without the lock, since the scan of a long file would otherwise hold up the
        // output thread.
        auto probe = why == StreamFailure::None ? Mp3Decoder::open(path) : nullptr;
        if (!probe) {
            std::lock_guard lock(mutex_);
            failure_ = why == StreamFailure::None ? StreamFailure::NotDecodable : why;
            return kNoStream;
        }
        auto stream = std::make_shared<Stream>();
        stream->path = path;
        stream->lengthFrames = probe->lengthFrames();
        stream->probe = std::move(probe);
        std::lock_guard lock(mutex_);
        // Handles count up rather than reusing freed numbers, so an old handle does not reach a
        // newer stream.
        AudioHandle handle = nextHandle_++;
        streams_[handle] = std::move(stream);
        return handle;
    }

    StreamFailure lastStreamFailure() override
    {
        std::lock_guard lock(mutex_);
        return failure_;
    }

    void streamFree(AudioHandle handle) override
    {
        std::lock_guard lock(mutex_);
        // Drops only the map's share; the output thread may still hold the stream for the chunk it
        // is mixing.
        streams_.erase(handle);
        wake();
    }

    // Lengths and positions are bytes of decoded PCM, not of the MP3 file.
    uint64_t length(AudioHandle handle) override
    {
        std::lock_guard lock(mutex_);
        Stream* s = find(handle);
        return s ? uint64_t(s->lengthFrames) * kAudioFrameBytes : 0;
    }

    uint64_t position(AudioHandle handle) override
    {
        std::lock_guard lock(mutex_);
        Stream* s = find(handle);
        return s ? uint64_t(settle(*s)) * kAudioFrameBytes : 0;
    }

    void play(AudioHandle handle, bool restart) override
    {
        std::lock_guard lock(mutex_);
        Stream* s = find(handle);
        if (!s)
            return;
        // Settled before the test, so a stream that has just run out counts as stopped and can be
        // started again.
        int64_t at = settle(*s);
        if (s->state == kAudioPlaying && !restart)
            return;
        s->anchorFrame = restart ? 0 : at;
        s->anchorDevice = writeHead();
        // Set after writeHead(), which looks for playing streams; counted already, this one could
        // keep an old clock running through the silence before it.
        s->state = kAudioPlaying;
        wake();
    }

    void pause(AudioHandle handle) override
    {
        std::lock_guard lock(mutex_);
        Stream* s = find(handle);
        if (!s)
            return;
        // The position is fixed while the stream still counts as playing; afterwards settle() just
        // returns this frame. A stopped stream stays stopped.
        s->anchorFrame = settle(*s);
        if (s->state == kAudioPlaying)
            s->state = kAudioPaused;
        wake();
    }

    void stop(AudioHandle handle) override
    {
        std::lock_guard lock(mutex_);
        Stream* s = find(handle);
        if (!s)
            return;
        // Keeps the position, so play() without restart goes on from here.
        s->anchorFrame = settle(*s);
        s->state = kAudioStopped;
        wake();
    }

    void seek(AudioHandle handle, uint64_t bytes) override
    {
        std::lock_guard lock(mutex_);
        Stream* s = find(handle);
        if (!s)
            return;
        // Called for its effect: a stream that has run out becomes stopped, and moving its anchor
        // does not set it playing again.
        settle(*s);
        // Rounds down to a whole frame, and a target past the end becomes the end.
        s->anchorFrame = int64_t(std::min<uint64_t>(bytes / kAudioFrameBytes, uint64_t(s->lengthFrames)));
        s->anchorDevice = writeHead();
        wake();
    }

    AudioState state(AudioHandle handle) override
    {
        std::lock_guard lock(mutex_);
        Stream* s = find(handle);
        if (!s)
            return kAudioStopped;
        // The end of a stream is noticed when someone asks, so the state is brought up to date
        // first.
        settle(*s);
        return s->state;
    }

    void spectrum(AudioHandle handle, SpectrumBuffer& out) override
    {
        std::lock_guard lock(mutex_);
        Stream* s = find(handle);
        // An unknown handle leaves out untouched, while a stream that is not playing fills it with
        // zeros.
        if (!s)
            return;
        if (!heardWindow(*s)) {
            out.fill(0.0f);
            return;
        }
        hann_.magnitudes(window_.data(), out);
    }

    uint32_t level(AudioHandle handle) override
    {
        std::lock_guard lock(mutex_);
        Stream* s = find(handle);
        if (!s || !heardWindow(*s))
            return 0;
        uint32_t peak[2] = {0, 0};
        // Samples alternate left and right, so the low bit of n picks the channel. Widened to int
        // first, as 32768 does not fit in int16_t.
        for (int n = 0; n < kFftSize * 2; ++n)
            peak[n & 1] = std::max<uint32_t>(peak[n & 1], uint32_t(std::abs(int(window_[n]))));
        // Left in the low half, right in the high: peaks 100 and 200 give 100 + 200 * 65536 =
        // 13107300.
        return peak[0] | (peak[1] << 16);
    }

protected:
    // Called with the lock held.
    virtual bool openDevice() = 0;
    // Device frames heard so far, on the same count as writeHead().
    virtual int64_t playedFrames() = 0;
    // The device frame at which audio started now will be heard.
    virtual int64_t writeHead() = 0;
    virtual void wake() {}
    // Called without the lock.
    virtual void closeDevice() = 0;

    // Where the stream is heard now; a stream that has played to its end stops there.
    int64_t settle(Stream& s)
    {
        if (s.state != kAudioPlaying)
            return s.anchorFrame;
        // With anchorFrame 1000 and anchorDevice 5000, 5441 played frames give 1441. While the
        // device is still short of the anchor, the stream stands at 1000.
        int64_t at = s.anchorFrame + std::max<int64_t>(0, playedFrames() - s.anchorDevice);
        if (at < s.lengthFrames)
            return at;
        s.state = kAudioStopped;
        s.anchorFrame = s.lengthFrames;
        return s.anchorFrame;
    }

    Stream* find(AudioHandle handle)
    {
        auto it = streams_.find(handle);
        return it == streams_.end() ? nullptr : it->second.get();
    }

    std::mutex mutex_;
    std::map<AudioHandle, std::shared_ptr<Stream>> streams_;

private:
    // The last kFftSize frames heard, into window_; false when the stream is not playing.
    bool heardWindow(Stream& s)
    {
        int64_t at = settle(s);
        if (s.state != kAudioPlaying)
            return false;
        // Near the start the window begins before frame 0, and readAt() fills that part with
        // silence.
        s.probe->readAt(at - kFftSize, window_.data(), kFftSize);
        return true;
    }

    bool ready_ = false;
    StreamFailure failure_ = StreamFailure::None;
    AudioHandle nextHandle_ = 1;
    Hann hann_;
    // Scratch space shared by spectrum() and level(), usable only under the lock.
    std::array<int16_t, kFftSize * 2> window_{};
};

int64_t framesIn(std::chrono::nanoseconds elapsed)
{
    // Split so that days of running neither overflow nor drift.
    int64_t ns = elapsed.count();
    // 1.5 s gives 44100 + 22050 = 66150. Multiplying the whole count at once would overflow after
    // about 58 hours.
    return ns / 1'000'000'000 * kAudioFrequency + ns % 1'000'000'000 * kAudioFrequency / 1'000'000'000;
}

AudioClock steadyClock()
{
    return [] { return std::chrono::steady_clock::now().time_since_epoch(); };
}

// Has no buffer, so what starts now is heard now: writeHead() equals playedFrames().
class SilentAudioLib : public DecodingAudioLib {
public:
    explicit SilentAudioLib(AudioClock clock) : clock_(std::move(clock))
    {
        if (!clock_)
            clock_ = steadyClock();
    }

protected:
    bool openDevice() override
    {
        start_ = clock_();
        return true;
    }
    int64_t playedFrames() override { return framesIn(clock_() - start_); }
    int64_t writeHead() override { return playedFrames(); }
    void closeDevice() override {}

private:
    AudioClock clock_;
    std::chrono::nanoseconds start_{};
};

// Plays on a device from a thread of its own, mixing every playing stream.
class DeviceAudioLib : public DecodingAudioLib {
public:
    DeviceAudioLib(std::unique_ptr<PcmDevice> device, AudioClock clock)
        : device_(std::move(device)), clock_(clock ? std::move(clock) : steadyClock())
    {
    }
    // Must happen here, not in the base: closeDevice() is virtual, and the thread uses members of
    // this class.
    ~DeviceAudioLib() override { free(); }

    std::string takeDeviceFailure() override
    {
        std::lock_guard lock(mutex_);
        return std::exchange(failure_, {});
    }

protected:
    bool openDevice() override
    {
        if (!device_->open())
            return false;
        quit_ = false;
        paced_ = false;
        failing_ = false;
        // No thread is running at this point, so both counts can start again from 0.
        written_ = played_ = 0;
        thread_ = std::thread([this] { run(); });
        return true;
    }

    // The lower of two counts: a device that accepts audio faster than it could sound would report
    // 6000 frames while the clock says 5000, and 5000 is taken.
    int64_t playedFrames() override { return paced_ ? std::min(played_, clockHead()) : played_; }
    // New audio starts here. The clock counts from when the device last fell silent, so time in which
    // nothing played never counts as heard.
    int64_t writeHead() override
    {
        bool sounding = false;
        // Each stream is settled before its state is read, so one that has just ended does not
        // count as sounding.
        for (auto& [handle, s] : streams_)
            sounding = sounding || (settle(*s), s->state == kAudioPlaying);
        if (!paced_ || !sounding)
            restartClock();
        // A writer that has fallen behind the clock: what it writes next is already late, so the new
        // audio counts from now, not from there.
        return std::max(written_, clockHead());
    }
    void wake() override { wakeup_.notify_all(); }

    void closeDevice() override
    {
        {
            // Set under the lock, so the thread cannot miss it between its test of quit_ and its
            // wait.
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wakeup_.notify_all();
        if (thread_.joinable())
            thread_.join();
        // Only after the join, since the thread writes to the device until then.
        device_->close();
    }

private:
    // 10 ms of audio at 44100 Hz.
    static constexpr int kChunkFrames = 441;
    // Above the device's own buffer, so that pacing holds back only a device that does not block.
    static constexpr int64_t kLeadFrames = kAudioFrequency / 10;

    // A stream chosen for the next chunk. The shared pointer keeps it alive while it is mixed
    // without the lock.
    struct Part {
        std::shared_ptr<Stream> stream;
        int64_t from;
    };

    // The device frame the clock says is heard now, since the device last started from silence.
    int64_t clockHead() { return paceFrame_ + framesIn(clock_() - paceStart_); }
    // Sets the clock's head to written_ as of now: restarted at 4410, it reads 4851 after 10 ms.
    void restartClock()
    {
        paced_ = true;
        paceStart_ = clock_();
        paceFrame_ = written_;
    }

    // Each turn has two halves. Under the lock it picks the streams for the next chunk, or waits;
    // without it, it decodes, mixes and writes. write() then advances the counters the next turn
    // starts from.
    void run()
    {
        std::vector<int16_t> mix(kChunkFrames * 2), part(kChunkFrames * 2);
        std::vector<Part> parts;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                for (;;) {
                    if (quit_)
                        return;
                    // Rebuilt after every wait, as streams may have been freed, moved or paused
                    // meanwhile.
                    parts.clear();
                    bool sounding = false;
                    for (auto& [handle, s] : streams_) {
                        settle(*s);
                        if (s->state != kAudioPlaying)
                            continue;
                        sounding = true;
                        // Where the next chunk falls in the stream: anchorFrame 0, anchorDevice
                        // 4410 and written_ 5292 give 882. If the anchor is still ahead, the
                        // result is negative and readAt() gives silence up to the start.
                        int64_t from = s->anchorFrame + (written_ - s->anchorDevice);
                        if (from < s->lengthFrames)
                            parts.push_back({s, from});
                    }
                    // A stream whose audio is all queued still plays until the device has played it.
                    if (sounding) {
                        if (!paced_)
                            restartClock();
                        // With written_ 9261 and the clock at 4410, 441 frames are beyond the
                        // lead, a wait of 10001 microseconds. Below zero, the next chunk is due.
                        int64_t ahead = written_ - clockHead() - kLeadFrames;
                        if (ahead < 0)
                            break;
                        // Short waits, so that a clock that is not the wall clock is followed too.
                        auto wait = std::chrono::microseconds(1'000'000 * ahead / kAudioFrequency + 1);
                        wakeup_.wait_for(lock, std::min<std::chrono::microseconds>(wait, std::chrono::milliseconds(20)));
                        continue;
                    }
                    // Queued audio is forgotten; for a device that does not pace, what the clock says
                    // was heard is what was.
                    if (int64_t heard = playedFrames(); written_ != heard) {
                        // What the device still holds belongs to streams no longer playing, and
                        // would otherwise sound after the pause or stop.
                        device_->drop();
                        written_ = played_ = heard;
                    }
                    paced_ = false;
                    // Nothing is due, so only wake() or closeDevice() needs to end this wait; a
                    // spurious wake-up just goes round the loop again.
                    wakeup_.wait(lock);
                }
            }
            std::fill(mix.begin(), mix.end(), int16_t(0));
            for (auto& p : parts) {
                // Opened at first use on this thread, outside the lock. Without a decoder the
                // stream adds silence, but its position still moves on.
                if (!p.stream->feed)
                    p.stream->feed = Mp3Decoder::open(p.stream->path);
                if (!p.stream->feed)
                    continue;
                p.stream->feed->readAt(p.from, part.data(), kChunkFrames);
                // Sums are held at the 16-bit limits: 30000 + 10000 becomes 32767 instead of
                // wrapping to a negative sample.
                for (size_t i = 0; i < mix.size(); ++i)
                    mix[i] = int16_t(std::clamp(int(mix[i]) + int(part[i]), -32768, 32767));
            }
            write(mix.data());
        }
    }

    void write(const int16_t* frames)
    {
        std::string error;
        // May block until the device has room, so it runs before the lock is taken.
        long rc = device_->write(frames, kChunkFrames, error);
        long delay = rc < 0 ? 0 : std::max(0L, device_->delay());
        std::lock_guard lock(mutex_);
        // A device gone away still keeps time (the pacing holds the writes to the clock), so playback
        // ends as it would; the failure is said once until the device takes audio again.
        if (rc < 0 && !failing_)
            failure_ = error.empty() ? "未知错误" : error;
        failing_ = rc < 0;
        // The full chunk counts even when the write failed, which keeps the streams moving through
        // their audio.
        written_ += kChunkFrames;
        // What is written less what is queued: 4410 with a delay of 2205 gives 2205. The lower
        // bound keeps a jumpy delay from moving the position backwards.
        played_ = std::clamp<int64_t>(written_ - delay, played_, written_);
    }

    std::unique_ptr<PcmDevice> device_;
    AudioClock clock_;
    std::thread thread_;
    std::condition_variable wakeup_;
    bool quit_ = false;
    int64_t written_ = 0;
    int64_t played_ = 0;
    bool paced_ = false;
    std::chrono::nanoseconds paceStart_{};
    int64_t paceFrame_ = 0;
    bool failing_ = false;
    // The device's message until takeDeviceFailure() collects it; separate from the base's private
    // failure_, which holds a StreamFailure.
    std::string failure_;
};

class AlsaPcm : public PcmDevice {
public:
    bool open() override
    {
        // Opened non-blocking so that a busy device fails at once instead of holding up init(),
        // which has the lock.
        if (snd_pcm_open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
            pcm_ = nullptr;
            return false;
        }
        // Back to blocking, so that writes wait for room in the buffer. The 1 after the rate
        // allows ALSA to resample for hardware that lacks 44100 Hz.
        if (snd_pcm_nonblock(pcm_, 0) < 0
            || snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 2, kAudioFrequency, 1,
                                  kLatencyMicroseconds)
                < 0) {
            close();
            return false;
        }
        return true;
    }

    long write(const int16_t* frames, long count, std::string& error) override
    {
        snd_pcm_sframes_t rc = snd_pcm_writei(pcm_, frames, snd_pcm_uframes_t(count));
        // Recovers from an underrun, a suspend or an interrupted call and then gives 0; other
        // errors come back unchanged and are reported.
        if (rc < 0)
            rc = snd_pcm_recover(pcm_, int(rc), 1);
        if (rc < 0)
            error = snd_strerror(int(rc));
        return long(rc);
    }

    long delay() override
    {
        snd_pcm_sframes_t delay = 0;
        return snd_pcm_delay(pcm_, &delay) < 0 ? 0 : long(delay);
    }

    void drop() override
    {
        snd_pcm_drop(pcm_);
        // Dropping leaves the PCM stopped; it has to be prepared before it takes audio again.
        snd_pcm_prepare(pcm_);
    }

    void close() override
    {
        // pcm_ is null after a failed open() or an earlier close().
        if (pcm_)
            snd_pcm_close(pcm_);
        pcm_ = nullptr;
    }

private:
    static constexpr unsigned kLatencyMicroseconds = 50000;
    snd_pcm_t* pcm_ = nullptr;
};

} // namespace

std::unique_ptr<AudioLib> createSilentAudioLib(AudioClock clock)
{
    return std::make_unique<SilentAudioLib>(std::move(clock));
}

std::unique_ptr<AudioLib> createAudioLib()
{
    // The value "null" selects the silent library; unset or anything else plays on the ALSA
    // default device, which is opened only by init().
    const char* choice = std::getenv("TELLURA_AUDIO");
    if (choice && std::strcmp(choice, "null") == 0)
        return createSilentAudioLib();
    return createDeviceAudioLib(std::make_unique<AlsaPcm>());
}

std::unique_ptr<AudioLib> createDeviceAudioLib(std::unique_ptr<PcmDevice> device, AudioClock clock)
{
    return std::make_unique<DeviceAudioLib>(std::move(device), std::move(clock));
}
