/*
 * Reads a clip's size and length from the nested boxes of an MP4 file and plays the clip as a
 * clock without decoding pictures. Prepare and Play mostly set flags; Tick, run from a frame hook,
 * does the probing, advances the time and raises the prepared, ended and error events. A clip
 * needs its probed info before it can start, so an early Play is remembered until then.
 */
#include "engine/media/VideoPlayer.h"

#include <cmath>
#include <cstdint>
#include <fstream>

#include "engine/core/Time.h"

namespace engine::media {

// ---- MP4 header ----

namespace {
// Bounds-checked access to the file by absolute offset; a read that doesn't fit fails instead of
// returning part of the data.
class BoxReader {
public:
    explicit BoxReader(const std::string& path) : _in(path, std::ios::binary) {
        if (_in) {
            _in.seekg(0, std::ios::end);
            const auto end = _in.tellg();
            _size = end > 0 ? static_cast<std::uint64_t>(end) : 0;
        }
    }
    bool Open() const { return static_cast<bool>(_in); }
    std::uint64_t Size() const { return _size; }

    bool Read(std::uint64_t at, void* out, std::size_t n) {
        // Compared by subtraction, because at + n could wrap around for a huge offset taken from
        // the file.
        if (at > _size || n > _size - at) return false;
        // An earlier short read leaves the stream in a failed state, which would make the
        // following read fail too.
        _in.clear();
        _in.seekg(static_cast<std::streamoff>(at));
        _in.read(static_cast<char*>(out), static_cast<std::streamsize>(n));
        return _in.gcount() == static_cast<std::streamsize>(n);
    }
    // Big-endian number of at most 8 bytes, the size of the buffer: 00 00 03 E8 gives 1000.
    std::optional<std::uint64_t> Be(std::uint64_t at, int bytes) {
        unsigned char b[8];
        if (!Read(at, b, static_cast<std::size_t>(bytes))) return std::nullopt;
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v = (v << 8) | b[i];
        return v;
    }

    struct Box {
        std::string type;
        std::uint64_t payload = 0;  // where the payload starts
        std::uint64_t end = 0;      // one past the box
    };
    // The boxes directly inside [from, to), at most `limit` of them.
    std::vector<Box> Children(std::uint64_t from, std::uint64_t to, int limit = 4096) {
        std::vector<Box> out;
        std::uint64_t at = from;
        while (at + 8 <= to && static_cast<int>(out.size()) < limit) {
            auto size = Be(at, 4);
            char type[4];
            if (!size || !Read(at + 4, type, 4)) break;
            // A box starts with a 4-byte size, header included, and a 4-byte type. Size 1 means
            // the real size follows in 8 more bytes; size 0 means the box runs to the end of its
            // range.
            std::uint64_t header = 8, total = *size;
            if (total == 1) {
                auto large = Be(at + 8, 8);
                if (!large) break;
                header = 16;
                total = *large;
            } else if (total == 0) {
                total = to - at;
            }
            // Rejecting a size below the header also keeps the loop moving forward. The boxes
            // found before a broken one are still returned.
            if (total < header || total > to - at) break;
            out.push_back({std::string(type, 4), at + header, at + total});
            at += total;
        }
        return out;
    }

private:
    std::ifstream _in;
    std::uint64_t _size = 0;
};

// The result points into the given vector, so callers keep that vector in a named variable while
// they use it.
const BoxReader::Box* Find(const std::vector<BoxReader::Box>& boxes, const char* type) {
    for (const auto& b : boxes)
        if (b.type == type) return &b;
    return nullptr;
}
}  // namespace

std::optional<VideoInfo> ProbeMp4(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<VideoInfo> {
        if (error) *error = why;
        return std::nullopt;
    };
    BoxReader r(path);
    if (!r.Open()) return fail("cannot open '" + path + "'");
    const auto top = r.Children(0, r.Size());
    const auto* moov = Find(top, "moov");
    if (!moov) return fail("'" + path + "' is not an MP4 file");
    const auto inMoov = r.Children(moov->payload, moov->end);

    VideoInfo info;
    const auto* mvhd = Find(inMoov, "mvhd");
    if (!mvhd) return fail("'" + path + "' has no movie header");
    auto version = r.Be(mvhd->payload, 1);
    const bool v1 = version && *version == 1;
    // Skips the version and flags (4 bytes) and two timestamps, 4 bytes each in version 0 and 8
    // each in version 1. The timescale and then the duration follow.
    const std::uint64_t fields = mvhd->payload + 4 + (v1 ? 16 : 8);
    auto timescale = r.Be(fields, 4);
    auto duration = r.Be(fields + 4, v1 ? 8 : 4);
    if (!timescale || !duration || fields + 4 + (v1 ? 8 : 4) > mvhd->end || *timescale == 0)
        return fail("'" + path + "' has a broken movie header");
    // The duration counts timescale units: 5500 at 1000 per second is 5.5 seconds.
    info.duration = static_cast<double>(*duration) / static_cast<double>(*timescale);

    for (const auto& trak : inMoov) {
        if (trak.type != "trak") continue;
        const auto inTrak = r.Children(trak.payload, trak.end);
        const auto* tkhd = Find(inTrak, "tkhd");
        if (!tkhd) continue;
        auto tv = r.Be(tkhd->payload, 1);
        // Width and height are the last two fields of the track header; the wider times of version
        // 1 move them 12 bytes further.
        const std::uint64_t sizeAt = tkhd->payload + (tv && *tv == 1 ? 88 : 76);
        if (sizeAt + 8 > tkhd->end) continue;
        auto w = r.Be(sizeAt, 4), h = r.Be(sizeAt + 4, 4);
        if (!w || !h) continue;
        // 16.16 fixed point, so the upper half is the whole pixels: 0x07800000 gives 1920. Tracks
        // of zero size, such as sound, are passed over.
        const int width = static_cast<int>(*w >> 16), height = static_cast<int>(*h >> 16);
        if (width > 0 && height > 0) {
            info.width = width;
            info.height = height;
            return info;
        }
    }
    return fail("'" + path + "' has no video track");
}

// ---- the state machine ----

void TimedVideoPlayer::SetUrl(const std::string& path) {
    // The qualified call runs this class's Stop even if a derived class overrides it.
    TimedVideoPlayer::Stop();
    _url = path;
    _info.reset();
    _preparing = false;
    _playWhenPrepared = false;
}

// Only requests the probe; the next Tick does it, so the events come during a frame and not inside
// this call.
void TimedVideoPlayer::Prepare() {
    if (_info || _preparing) return;
    _preparing = true;
}

void TimedVideoPlayer::Play() {
    if (!_info) {
        _playWhenPrepared = true;
        TimedVideoPlayer::Prepare();
        return;
    }
    // Resuming keeps the time and doesn't raise the started event again.
    if (_paused) {
        _paused = false;
        _playing = true;
        return;
    }
    if (_playing) return;
    Start();
}

void TimedVideoPlayer::Start() {
    // Play after the end begins again from zero.
    if (_time >= Length()) _time = 0.0;
    _playing = true;
    _paused = false;
    _started.Invoke();
}

void TimedVideoPlayer::Pause() {
    if (!_playing) return;
    _playing = false;
    _paused = true;
}

void TimedVideoPlayer::Stop() {
    _playing = false;
    _paused = false;
    // A pending preparation still finishes, but no longer starts the clip.
    _playWhenPrepared = false;
    _time = 0.0;
}

void TimedVideoPlayer::Tick(double seconds) {
    if (_preparing) {
        // Cleared before the handlers run, so one that sets a new address and prepares it isn't
        // undone.
        _preparing = false;
        std::string error;
        _info = Probe(_url, &error);
        if (!_info) {
            _playWhenPrepared = false;
            _error.Invoke(error);
            return;
        }
        _prepared.Invoke();
        // Looked at after the prepared event, so a handler that calls Stop cancels the start.
        if (_playWhenPrepared) {
            _playWhenPrepared = false;
            Start();
        }
        return;  // the clip starts moving on the next frame
    }
    // Written as a negation so that NaN is turned away as well as zero and negative steps.
    if (!_playing || !(seconds > 0.0)) return;
    _time += seconds;
    if (_time >= Length()) {
        // Clamped so Remaining is exactly 0: 5.49 + 0.02 in a 5.5 second clip stays at 5.5.
        // Playing is cleared before the event, so a handler may call Play to loop.
        _time = Length();
        _playing = false;
        _ended.Invoke();
    }
}

// ---- desktop ----

DesktopVideoPlayer::DesktopVideoPlayer() {
    // The hook may run once more after removal (hooks of a phase run from a copy).
    std::weak_ptr<const bool> alive = _alive;
    _hook = App::AddHook(
        FramePhase::Input,
        [this, alive] {
            if (!alive.expired()) Tick(Time::unscaledDeltaTime());
        },
        [this, alive] { return !alive.expired() && Ticking() ? -App::kNever : App::kNever; });
}

DesktopVideoPlayer::~DesktopVideoPlayer() {
    // Expires the hook's weak pointer, which both hook functions test before they touch this.
    _alive.reset();
    App::RemoveHook(_hook);
}

std::optional<VideoInfo> DesktopVideoPlayer::Probe(const std::string& path, std::string* error) {
    return ProbeMp4(path, error);
}

}  // namespace engine::media
