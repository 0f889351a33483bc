// soundgen: writes the game's sound clips as WAV files (mono, 16-bit PCM,
// 22050 Hz). Every clip is synthesised from sine, triangle and noise voices
// with simple envelopes, so the output is the same on every run.
//
//   soundgen <output folder>
//
// The clips shipped under assets/Sounds/ were made with this program.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Synthesises a fixed set of short clips and saves each as a WAV file. A clip function describes
// its sound as a few voices, and Add mixes each one into a shared buffer of doubles, growing it
// when needed. Voices may overlap and sum beyond 1.0, since values are only limited when WriteWav
// turns them into 16-bit samples. Each clip starts its own noise source from the same state, so
// its samples don't depend on which clips were made before it. The main function makes and writes
// the clips one by one and stops at the first that can't be written.
constexpr int kRate = 22050;
constexpr double kPi = std::numbers::pi;

using Samples = std::vector<double>;

// The sample count is cut to a whole number: 0.05 s is 1102.5 samples and gives 1102.
Samples Silence(double seconds) { return Samples(static_cast<std::size_t>(seconds * kRate), 0.0); }

// A fixed pseudo-random source for noise voices.
struct Noise {
    // The state carries on from voice to voice within a clip, so changing or reordering noisy
    // voices alters the noise of later ones.
    std::uint32_t state = 0x1234567u;
    double Next() {
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, and dividing by 2^23 gives 0 up to just below 2, so
        // the result lies in [-1, 1).
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
    }
};

// Takes the phase in cycles, not radians. Phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1, and the
// wave repeats for each whole cycle.
double Triangle(double phase) {
    double p = phase - std::floor(phase);
    return 4.0 * std::abs(p - 0.5) - 1.0;
}

// Adds a voice starting at `start` seconds: frequency may glide from f0 to f1,
// the envelope is a short attack and an exponential decay.
struct Voice {
    double start = 0, length = 0.1, f0 = 440, f1 = 440, gain = 0.5;
    // A larger decay fades faster: at 8 the level drops to about 37% after 1/8 s.
    double attack = 0.004, decay = 8.0;  // decay: 1/seconds
    double harmonic2 = 0.0, harmonic3 = 0.0;
    bool triangle = false;
    // Share of noise in the mix, from 0 for pure tone to 1 for noise alone.
    double noise = 0.0;
};

void Add(Samples& out, const Voice& v, Noise& noise) {
    const auto first = static_cast<std::size_t>(v.start * kRate);
    const auto count = static_cast<std::size_t>(v.length * kRate);
    // Only ever grows the buffer, so voices mixed in earlier keep their samples and a clip can
    // start out empty.
    if (out.size() < first + count) out.resize(first + count, 0.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double k = t / v.length;
        const double f = v.f0 + (v.f1 - v.f0) * k;
        // The phase is summed step by step because the frequency may glide. Computing it as f * t
        // would bend the pitch wrongly and end the glide far from f1.
        phase += f / kRate;
        // The attack rises in a straight line from 0 at t = 0, so a voice starts silent whatever
        // value its wave begins with.
        double env = std::min(1.0, t / v.attack) * std::exp(-v.decay * t);
        // A short release at the end keeps every voice click-free.
        const double tail = v.length - t;
        // Fades the last 10 ms to zero: with 5 ms left, the level is halved.
        if (tail < 0.01) env *= tail / 0.01;
        double s = v.triangle ? Triangle(phase) : std::sin(2 * kPi * phase);
        s += v.harmonic2 * std::sin(4 * kPi * phase) + v.harmonic3 * std::sin(6 * kPi * phase);
        // Noise is drawn only by voices that use it, so purely tonal voices leave the source's
        // state untouched.
        if (v.noise > 0) s = s * (1.0 - v.noise) + noise.Next() * v.noise;
        // Added to what is there, not assigned, which is what lets voices sound together.
        out[first + i] += v.gain * env * s;
    }
}

// Equal temperament: 12 semitones double the frequency, so Note(12) is 880 Hz and Note(3) about
// 523 Hz. Negative values go below A4.
double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

bool WriteWav(const std::filesystem::path& path, const Samples& samples) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    // WAV fields are little-endian, so the bytes are put out lowest first, independent of the
    // machine's own byte order.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint16_t v) {
        f.put(static_cast<char>(v & 0xff));
        f.put(static_cast<char>(v >> 8));
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size counts everything after its own field: 36 more header bytes plus the data.
    u32(36 + dataBytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    // Bytes per second, followed by bytes per sample frame and bits per sample. All three must
    // change together if the sample width or channel count does.
    u32(kRate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(dataBytes);
    for (double s : samples) {
        const double clipped = std::clamp(s, -1.0, 1.0);
        // Full scale is 32000, a little under the 16-bit limit of 32767. Going through int16_t
        // keeps the two's complement bits, so -32000 is stored as 0x8300.
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clipped * 32000.0))));
    }
    return static_cast<bool>(f);
}

Samples Click() {
    Noise n;
    Samples s = Silence(0.05);
    Add(s, {.length = 0.05, .f0 = 1800, .f1 = 1500, .gain = 0.6, .attack = 0.001, .decay = 90, .noise = 0.25}, n);
    return s;
}

Samples Letter() {
    Noise n;
    Samples s = Silence(0.07);
    Add(s, {.length = 0.07, .f0 = 1175, .f1 = 1245, .gain = 0.5, .attack = 0.002, .decay = 55, .harmonic2 = 0.2}, n);
    return s;
}

Samples WordFound() {
    Noise n;
    Samples s;
    Add(s, {.start = 0.0, .length = 0.18, .f0 = Note(19), .f1 = Note(19), .gain = 0.45, .decay = 14, .harmonic2 = 0.3},
        n);
    // Starts at 0.1 s while the first note still has 0.08 s to run, so the two overlap. It is five
    // semitones higher.
    Add(s, {.start = 0.1, .length = 0.3, .f0 = Note(24), .f1 = Note(24), .gain = 0.45, .decay = 9, .harmonic2 = 0.3},
        n);
    return s;
}

Samples WordWrong() {
    Noise n;
    Samples s;
    Add(s, {.length = 0.3, .f0 = 190, .f1 = 120, .gain = 0.5, .decay = 7, .harmonic2 = 0.5, .harmonic3 = 0.35,
            .triangle = true},
        n);
    return s;
}

Samples Coins() {
    Noise n;
    Samples s;
    Add(s, {.start = 0.0, .length = 0.12, .f0 = Note(22), .f1 = Note(22), .gain = 0.4, .decay = 25, .harmonic3 = 0.3},
        n);
    Add(s, {.start = 0.07, .length = 0.2, .f0 = Note(27), .f1 = Note(27), .gain = 0.4, .decay = 16, .harmonic3 = 0.3},
        n);
    return s;
}

Samples Win() {
    Noise n;
    Samples s;
    // Semitones from A4, as Note takes them.
    const int notes[] = {3, 7, 10, 15};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i)
        Add(s, {.start = 0.13 * i, .length = 0.25, .f0 = Note(notes[i]), .f1 = Note(notes[i]), .gain = 0.35,
                .decay = 6, .harmonic2 = 0.25, .triangle = true},
            n);
    // The four notes sound again as one chord, entering at 0.55 s under the end of the last single
    // note, which runs until 0.64 s. The gain per note is lower because four add up: 4 * 0.18 =
    // 0.72 before harmonics.
    for (int note : notes)
        Add(s, {.start = 0.55, .length = 0.75, .f0 = Note(note), .f1 = Note(note), .gain = 0.18, .decay = 3.5,
                .harmonic2 = 0.2},
            n);
    return s;
}

Samples Bark(bool happy) {
    Noise n;
    Samples s;
    if (happy) {
        // Two rising chirps with a 0.05 s gap: the first ends at 0.13 s and the second starts at
        // 0.18 s.
        for (int i = 0; i < 2; ++i)
            Add(s, {.start = 0.18 * i, .length = 0.13, .f0 = 480, .f1 = 820, .gain = 0.55, .attack = 0.006,
                    .decay = 14, .harmonic2 = 0.4, .harmonic3 = 0.2, .noise = 0.35},
                n);
    } else {
        // One long falling glide with a slow attack and little noise, which sets it apart from the
        // short chirps above.
        Add(s, {.length = 0.6, .f0 = 950, .f1 = 480, .gain = 0.4, .attack = 0.03, .decay = 3.5, .harmonic2 = 0.25,
                .noise = 0.08},
            n);
    }
    return s;
}

// Eight seconds at 120 beats a minute: C, A minor, F, G, one bar each, with a
// bass on every beat and a melody in eighth notes. Every note ends before the
// loop does, so the clip loops without a seam.
Samples MusicLoop() {
    Noise n;
    Samples s = Silence(8.0);
    const double beat = 0.5;
    const int bass[4] = {-21, -24, -28, -26};  // C3 A2 F2 G2
    const int chords[4][3] = {{3, 7, 10}, {0, 3, 7}, {-4, 0, 3}, {-2, 2, 5}};
    const int melody[4][8] = {{15, 10, 12, 10, 7, 10, 12, 15},
                              {12, 10, 7, 3, 7, 10, 12, 10},
                              {8, 12, 15, 12, 8, 7, 8, 10},
                              {14, 12, 10, 7, 10, 12, 14, 10}};
    for (int bar = 0; bar < 4; ++bar) {
        // A bar is 4 * 0.5 = 2 s, so the bars start at 0, 2, 4 and 6 s.
        const double barStart = bar * 4 * beat;
        for (int b = 0; b < 4; ++b)
            Add(s, {.start = barStart + b * beat, .length = 0.45, .f0 = Note(bass[bar]), .f1 = Note(bass[bar]),
                    .gain = 0.3, .attack = 0.01, .decay = 4, .triangle = true},
                n);
        for (int note : chords[bar])
            Add(s, {.start = barStart, .length = 1.9, .f0 = Note(note), .f1 = Note(note), .gain = 0.07,
                    .attack = 0.08, .decay = 0.8},
                n);
        // Eighth notes are 0.25 s apart and last 0.22 s, so they never overlap. The last one ends
        // at 7.97 s, inside the loop. Adding 12 plays the table an octave higher.
        for (int e = 0; e < 8; ++e)
            Add(s, {.start = barStart + e * beat / 2, .length = 0.22, .f0 = Note(melody[bar][e] + 12),
                    .f1 = Note(melody[bar][e] + 12), .gain = 0.12, .attack = 0.005, .decay = 9, .harmonic2 = 0.15},
                n);
    }
    // Pins the loop to exactly 8 s, or 176400 samples, even if a note is later changed to run past
    // the end.
    s.resize(static_cast<std::size_t>(8.0 * kRate));
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen <output folder>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // The error code isn't read here: if the folder can't be made, opening the first clip fails
    // and is reported below.
    std::filesystem::create_directories(dir, ec);
    // Pairs each file name, without its extension, with the function that makes the clip. Bark
    // needs an argument, so lambdas wrap it.
    const std::vector<std::pair<const char*, std::function<Samples()>>> clips = {
        {"click", Click},         {"letter", Letter},  {"word_found", WordFound},
        {"word_wrong", WordWrong}, {"coins", Coins},    {"win", Win},
        {"bark_happy", [] { return Bark(true); }},      {"bark_sad", [] { return Bark(false); }},
        {"music_loop", MusicLoop},
    };
    for (const auto& [name, make] : clips) {
        const auto path = dir / (std::string(name) + ".wav");
        if (!WriteWav(path, make())) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
