#include "art/MatchSounds.h"

#include "art/MatchSynth.h"

#include <array>
#include <cctype>
#include <map>
#include <string>
#include <string_view>

namespace kd::art {

using namespace synth;

namespace {

// --- the songs as data ------------------------------------------------------------------------------

enum class LeadVoice { Square, Pulse, Triangle };
enum class Perc { Shaker, Rim, Conga };

// One ground's loop in 4/4. Patterns are text so they read like a score:
// - chords: one per bar, notes low to high; the first note is the bar's root for the bass;
// - bass: one bar of eighth-note steps, repeated: R root, r root an octave up, F the fifth, '.' hold,
//   '-' rest;
// - lead: eighth-note steps over every bar: a note name ("F#5"), '.' hold, '-' rest; '|' is ignored;
// - drums: one bar of sixteenth-note steps, repeated: 'X' loud, 'x' soft, '.' none.
struct SongDef {
    float bpm;
    int bars;
    std::array<std::string_view, 8> chords;
    std::string_view bass;
    std::string_view lead;
    std::string_view kick, snare, hat, perc;
    Perc percKind;
    LeadVoice leadVoice;
    float leadCutoff; // Hz
    float echo;       // level of the lead's first echo, a dotted quarter later
    float padCutoff;  // Hz
    bool arpeggio;    // a soft sixteenth-note arpeggio of the chord
};

// Each bpm gives a whole number of samples per beat at 44.1 kHz, so bars tile the loop exactly.
constexpr std::array<SongDef, 4> kSongs{{
    // A bright afternoon: C major, four on the floor.
    {126.0f,
     8,
     {"C4 E4 G4", "G3 B3 D4", "A3 C4 E4", "F3 A3 C4", "C4 E4 G4", "G3 B3 D4", "F3 A3 C4", "G3 B3 D4 F4"},
     "R . r R F . r .",
     "E5 . D5 E5 G5 . E5 . | D5 . B4 D5 G5 . D5 . | C5 . E5 . A5 . G5 E5 | F5 . E5 D5 C5 . - - |"
     "E5 . D5 E5 G5 . C6 . | B5 . A5 G5 D5 . G5 . | A5 . G5 F5 E5 . D5 C5 | D5 . . . B4 . - -",
     "X...x...X...x...",
     "....X.......X...",
     "x.x.x.x.x.x.x.x.",
     "..x...x...x...x.",
     Perc::Shaker,
     LeadVoice::Square,
     3200.0f,
     0.18f,
     1400.0f,
     false},
    // Under the floodlights: A minor, half-time, a soft echoing lead.
    {100.0f,
     6,
     {"A3 C4 E4", "F3 A3 C4", "C4 E4 G4", "G3 B3 D4", "F3 A3 C4", "E3 G#3 B3"},
     "R . . R . . F .",
     "A4 . . . C5 . E5 . | F5 . . . E5 . C5 . | E5 . . . G5 . E5 D5 | D5 . . . B4 . G4 . |"
     "A4 . C5 . F5 . E5 . | E5 . . . G#4 . B4 .",
     "X.....x...X.....",
     "........X.......",
     "x.x.x.x.x.x.x.x.",
     "......x.....x.x.",
     Perc::Conga,
     LeadVoice::Triangle,
     2500.0f,
     0.35f,
     900.0f,
     false},
    // Carnival in the stands: G major, samba drums and a bright pulse lead.
    {140.0f,
     8,
     {"G3 B3 D4", "E3 G3 B3", "C4 E4 G4", "D4 F#4 A4", "G3 B3 D4", "E3 G3 B3", "A3 C4 E4", "D4 F#4 A4 C5"},
     "R . F r . F R .",
     "D5 . G5 . B5 . A5 G5 | E5 . G5 . B5 . - - | C5 E5 G5 . E5 . C6 . | A5 . F#5 . D5 . - - |"
     "D5 . G5 . B5 . D6 . | B5 . A5 G5 E5 . G5 . | A5 . C6 . B5 . A5 . | F#5 . E5 . D5 . F#5 .",
     "x...X...x...X...",
     "................",
     "xxXxxxXxxxXxxxXx",
     "X.XX.X.X.XX.X.X.",
     Perc::Rim,
     LeadVoice::Pulse,
     4000.0f,
     0.12f,
     1600.0f,
     false},
    // A cold clear evening: F major with a lydian lift, slow, with a bell arpeggio.
    {90.0f,
     4,
     {"F3 A3 C4 E4", "G3 B3 D4", "A3 C4 E4 G4", "C4 E4 G4"},
     "R . . . F . . .",
     "A5 . G5 . E5 . C5 . | B5 . A5 . G5 . D5 . | C6 . B5 . A5 . E5 . | G5 . . . E5 . D5 .",
     "X.......x.......",
     "....x.......x...",
     "..x...x...x...x.",
     "x.x.x.x.x.x.x.x.",
     Perc::Shaker,
     LeadVoice::Triangle,
     2200.0f,
     0.30f,
     1000.0f,
     true},
}};

static_assert(
    [] {
        for (const SongDef& song : kSongs)
            if (song.bars < 1 || song.bars > static_cast<int>(song.chords.size())) return false;
        return true;
    }(),
    "every bar of a song needs its chord");

// MIDI number of a note name such as "C4", "F#5" or "Bb3"; −1 if it is not one.
int parseNote(std::string_view s) {
    if (s.size() < 2) return -1;
    constexpr std::array<int, 7> kPitch{9, 11, 0, 2, 4, 5, 7}; // A … G
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int note = kPitch[static_cast<std::size_t>(letter - 'A')];
    std::size_t i = 1;
    if (s[i] == '#' || s[i] == 'b') {
        note += s[i] == '#' ? 1 : -1;
        ++i;
    }
    if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return -1;
    return note + 12 * (s[i] - '0' + 1);
}

std::vector<std::string_view> tokens(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '|')) ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '|') ++i;
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}

struct NoteEvent {
    int step;   // eighth-note steps from the start of the loop
    int length; // steps
    int midi;
};

// A line of note names, holds and rests as note events.
std::vector<NoteEvent> parseLine(std::string_view text) {
    std::vector<NoteEvent> notes;
    const auto list = tokens(text);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int midi = parseNote(list[i]);
        if (midi >= 0)
            notes.push_back({static_cast<int>(i), 1, midi});
        else if (list[i] == "." && !notes.empty() && notes.back().step + notes.back().length == static_cast<int>(i))
            ++notes.back().length;
    }
    return notes;
}

std::vector<int> parseChord(std::string_view text) {
    std::vector<int> notes;
    for (std::string_view t : tokens(text))
        if (const int m = parseNote(t); m >= 0) notes.push_back(m);
    return notes;
}

// --- rendering into a loop --------------------------------------------------------------------------

// The loop being built. Each note is rendered on its own and added modulo the loop's length, so a tail
// that runs past the end sounds at the start: played looped, the join is just two neighbouring samples
// of the same music.
class Loop {
public:
    explicit Loop(int length) : samples_(static_cast<std::size_t>(length), 0.0f) {}
    int length() const { return static_cast<int>(samples_.size()); }
    void mix(int at, const std::vector<float>& note, float gain = 1.0f) {
        const int n = length();
        int j = ((at % n) + n) % n;
        for (float s : note) {
            samples_[static_cast<std::size_t>(j)] += gain * s;
            if (++j == n) j = 0;
        }
    }
    // Adds `part`, a loop of its own that divides this one's length, over and over to the end.
    void tile(const Loop& part) {
        const std::size_t period = part.samples_.size();
        for (std::size_t start = 0; start < samples_.size(); start += period)
            for (std::size_t i = 0; i < period && start + i < samples_.size(); ++i)
                samples_[start + i] += part.samples_[i];
    }
    std::vector<float>& samples() { return samples_; }

private:
    std::vector<float> samples_;
};

// The lead, each note with its echo: two repeats `delay` samples apart, folded round the loop too.
template <class Oscillator> void renderLead(Loop& loop, const SongDef& song, int stepSamples, Oscillator oscillator) {
    constexpr float kRelease = 0.12f;
    constexpr int kBlock = 16;
    const int delay = stepSamples * 3;
    std::vector<float> note;
    for (const NoteEvent& event : parseLine(song.lead)) {
        const float hz = midiToHz(static_cast<float>(event.midi));
        const float held = static_cast<float>(event.length * stepSamples) / kRate - 0.02f;
        note.assign(static_cast<std::size_t>(samplesFor(held + kRelease)), 0.0f);
        OnePole a(song.leadCutoff), b(song.leadCutoff);
        Envelope env(0.008f, 0.15f, 0.65f, held, kRelease);
        float phase = 0.0f;
        for (std::size_t start = 0; start < note.size(); start += kBlock) {
            // Vibrato creeps in on held notes only, as a player would add it; it moves slowly enough to
            // be set once per block.
            const float t = static_cast<float>(start) / kRate;
            const float depth = 0.004f * std::clamp((t - 0.2f) / 0.2f, 0.0f, 1.0f);
            const float step = hz * (1.0f + depth * fastSin(5.2f * t - std::floor(5.2f * t))) / kRate;
            const std::size_t stop = std::min(note.size(), start + kBlock);
            for (std::size_t i = start; i < stop; ++i)
                note[i] = 0.30f * env.next() * b.lowPass(a.lowPass(oscillator(advance(phase, step))));
        }
        const int at = event.step * stepSamples;
        loop.mix(at, note);
        loop.mix(at + delay, note, song.echo);
        loop.mix(at + 2 * delay, note, song.echo * song.echo);
    }
}

void renderLead(Loop& loop, const SongDef& song, int stepSamples) {
    switch (song.leadVoice) {
    case LeadVoice::Square:
        renderLead(loop, song, stepSamples, [](float phase) { return phase < 0.5f ? 0.8f : -0.8f; });
        break;
    case LeadVoice::Pulse:
        renderLead(loop, song, stepSamples, [](float phase) { return phase < 0.25f ? 0.9f : -0.3f; });
        break;
    case LeadVoice::Triangle:
        renderLead(loop, song, stepSamples, [](float phase) { return 4.0f * std::abs(phase - 0.5f) - 1.0f; });
        break;
    }
}

void renderPad(Loop& loop, const SongDef& song, int barSamples) {
    constexpr float kAttack = 0.25f, kRelease = 0.5f;
    const float held = static_cast<float>(barSamples) / kRate - 0.05f;
    // Songs come back to the same chords; each is rendered once.
    std::map<std::string_view, std::vector<float>> rendered;
    for (int bar = 0; bar < song.bars; ++bar) {
        const std::string_view name = song.chords[static_cast<std::size_t>(bar)];
        if (const auto found = rendered.find(name); found != rendered.end()) {
            loop.mix(bar * barSamples, found->second);
            continue;
        }
        std::vector<float>& chordTone = rendered[name];
        chordTone.assign(static_cast<std::size_t>(samplesFor(held + kRelease)), 0.0f);
        // Every note of the chord shares one filter and one envelope: they start and stop together.
        for (int midi : parseChord(name)) {
            // Two saws a few cents apart give the slow shimmer of a string section.
            const float step1 = midiToHz(static_cast<float>(midi)) * 1.003f / kRate;
            const float step2 = midiToHz(static_cast<float>(midi)) * 0.997f / kRate;
            // Phases from the sample index rather than a running sum, so the loop has no chain from
            // one sample to the next and the compiler can vectorise it.
            float* out = chordTone.data();
            const int count = static_cast<int>(chordTone.size());
            for (int i = 0; i < count; ++i) {
                const float x1 = static_cast<float>(i) * step1, x2 = 0.37f + static_cast<float>(i) * step2;
                const float saw1 = x1 - static_cast<float>(static_cast<int>(x1));
                const float saw2 = x2 - static_cast<float>(static_cast<int>(x2));
                out[i] += saw1 + saw2 - 1.0f;
            }
        }
        OnePole a(song.padCutoff), b(song.padCutoff);
        Envelope env(kAttack, 1.0f, 1.0f, held, kRelease);
        for (float& s : chordTone) s = 0.13f * env.next() * b.lowPass(a.lowPass(s));
        loop.mix(bar * barSamples, chordTone);
    }
}

void renderBass(Loop& loop, const SongDef& song, int stepSamples) {
    const auto pattern = tokens(song.bass);
    constexpr std::size_t kStepsPerBar = 8;
    // The same note held as long sounds the same wherever it falls; each is rendered once.
    std::map<std::pair<int, std::size_t>, std::vector<float>> rendered;
    for (int bar = 0; bar < song.bars; ++bar) {
        const auto chord = parseChord(song.chords[static_cast<std::size_t>(bar)]);
        if (chord.empty()) continue;
        int root = chord.front();
        while (root >= 48) root -= 12; // into the bass register, C2 … B2
        while (root < 36) root += 12;
        for (std::size_t s = 0; s < pattern.size() && s < kStepsPerBar; ++s) {
            const std::string_view p = pattern[s];
            if (p != "R" && p != "r" && p != "F") continue;
            std::size_t len = 1;
            while (s + len < pattern.size() && pattern[s + len] == ".") ++len;
            const int midi = root + (p == "r" ? 12 : p == "F" ? 7 : 0);
            const int at = (bar * static_cast<int>(kStepsPerBar) + static_cast<int>(s)) * stepSamples;
            if (const auto found = rendered.find({midi, len}); found != rendered.end()) {
                loop.mix(at, found->second);
                continue;
            }
            std::vector<float>& note = rendered[{midi, len}];
            const float hz = midiToHz(static_cast<float>(midi));
            const float held = static_cast<float>(static_cast<int>(len) * stepSamples) / kRate - 0.03f;
            note.assign(static_cast<std::size_t>(samplesFor(held + 0.06f)), 0.0f);
            OnePole filter(1500.0f);
            Envelope env(0.004f, 0.18f, 0.45f, held, 0.05f);
            float phase = 0.0f;
            for (std::size_t i = 0; i < note.size(); ++i) {
                // A plucked bass: the filter opens on the attack and closes as the note settles.
                if (i % 64 == 0) filter.setCutoff(250.0f + 1400.0f * std::exp(-static_cast<float>(i) / kRate / 0.08f));
                advance(phase, hz / kRate);
                const float tone = filter.lowPass(2.0f * phase - 1.0f) + 0.6f * fastSin(phase);
                note[i] = 0.45f * env.next() * tone;
            }
            loop.mix(at, note);
        }
    }
}

void renderArpeggio(Loop& loop, const SongDef& song, int barSamples) {
    const int sixteenth = barSamples / 16;
    std::vector<float> note(static_cast<std::size_t>(samplesFor(0.35f)));
    for (int bar = 0; bar < song.bars; ++bar) {
        const auto chord = parseChord(song.chords[static_cast<std::size_t>(bar)]);
        if (chord.empty()) continue;
        // The chord over two octaves above the pad, climbed up and down step by step.
        std::vector<int> tones;
        for (int octave : {12, 24})
            for (int midi : chord) tones.push_back(midi + octave);
        const int top = static_cast<int>(tones.size()) - 1;
        for (int s = 0; s < 16; ++s) {
            const int k = s % (2 * top);
            const float hz = midiToHz(static_cast<float>(tones[static_cast<std::size_t>(k <= top ? k : 2 * top - k)]));
            Sine tone(hz), over(hz * 3.0f);
            Envelope env(0.003f, 0.09f, 0.0f, 0.33f, 0.02f);
            for (float& x : note) x = 0.14f * env.next() * (tone.next() + 0.15f * over.next());
            loop.mix(bar * barSamples + s * sixteenth, note);
        }
    }
}

// --- drums ------------------------------------------------------------------------------------------

enum class Drum { Kick, Snare, Hat, OpenHat, Shaker, Rim, Conga };

float drumLength(Drum drum) {
    switch (drum) {
    case Drum::Kick: return 0.45f;
    case Drum::Snare:
    case Drum::Conga: return 0.3f;
    case Drum::OpenHat: return 0.3f;
    default: return 0.15f;
    }
}

// One hit, `gain` loud. The last few milliseconds fade so a long decay never stops on a step.
void renderDrum(std::vector<float>& out, Drum drum, float gain, Noise& rng) {
    const float length = drumLength(drum);
    out.assign(static_cast<std::size_t>(samplesFor(length)), 0.0f);
    OnePole hp1(7000.0f), hp2(7000.0f), lp(4000.0f);
    BandPass shaker(6500.0f, 1.5f);
    Envelope body = drum == Drum::Kick      ? Envelope(0.0015f, 0.22f, 0.0f, length - 0.005f, 0.005f)
                    : drum == Drum::Snare   ? Envelope(0.001f, 0.06f, 0.0f, length - 0.005f, 0.005f)
                    : drum == Drum::Rim     ? Envelope(0.0008f, 0.035f, 0.0f, length - 0.005f, 0.005f)
                    : drum == Drum::Conga   ? Envelope(0.001f, 0.12f, 0.0f, length - 0.005f, 0.005f)
                    : drum == Drum::Shaker  ? Envelope(0.008f, 0.035f, 0.0f, length - 0.005f, 0.005f)
                    : drum == Drum::OpenHat ? Envelope(0.0008f, 0.09f, 0.0f, length - 0.005f, 0.005f)
                                            : Envelope(0.0008f, 0.03f, 0.0f, length - 0.005f, 0.005f);
    Envelope snap(0.001f, 0.11f, 0.0f, length - 0.005f, 0.005f);
    float phase = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float e = body.next();
        float s = 0.0f;
        switch (drum) {
        case Drum::Kick: s = e * fastSin(advance(phase, (48.0f + 110.0f * std::exp(-t / 0.035f)) / kRate)); break;
        case Drum::Snare:
            s = 0.5f * e * fastSin(advance(phase, 190.0f / kRate)) +
                0.6f * snap.next() * lp.lowPass(hp1.highPass(rng.white()));
            break;
        case Drum::Hat:
        case Drum::OpenHat: s = 0.5f * e * hp2.highPass(hp1.highPass(rng.white())); break;
        case Drum::Shaker: s = 0.8f * e * shaker.process(rng.white()); break;
        case Drum::Rim: s = 0.5f * e * (fastSin(advance(phase, 780.0f / kRate)) + 0.4f * rng.white()); break;
        case Drum::Conga:
            s = 0.6f * e * fastSin(advance(phase, (260.0f + 60.0f * std::exp(-t / 0.02f)) / kRate));
            break;
        }
        out[i] = gain * s;
    }
}

// The drums play the same bar throughout, so one bar is rendered (tails folded round it) and tiled.
void renderDrums(Loop& loop, const SongDef& song, int barSamples, std::uint32_t seed) {
    Noise rng(seed);
    const int sixteenth = barSamples / 16;
    Loop bar(barSamples);
    std::vector<float> hit;
    const auto line = [&](std::string_view pattern, Drum loud, Drum soft, float gain) {
        for (std::size_t s = 0; s < pattern.size() && s < 16; ++s) {
            if (pattern[s] != 'X' && pattern[s] != 'x') continue;
            const bool accent = pattern[s] == 'X';
            renderDrum(hit, accent ? loud : soft, accent ? gain : gain * 0.55f, rng);
            bar.mix(static_cast<int>(s) * sixteenth, hit);
        }
    };
    line(song.kick, Drum::Kick, Drum::Kick, 0.42f);
    line(song.snare, Drum::Snare, Drum::Snare, 0.28f);
    line(song.hat, Drum::OpenHat, Drum::Hat, 0.15f);
    const Drum perc = song.percKind == Perc::Shaker ? Drum::Shaker
                      : song.percKind == Perc::Rim  ? Drum::Rim
                                                    : Drum::Conga;
    line(song.perc, perc, perc, 0.20f);
    loop.tile(bar);
}

} // namespace

int groundMusicCount() { return static_cast<int>(kSongs.size()); }

AudioClipPtr makeGroundMusic(int groundId) {
    if (groundId < 0 || groundId >= groundMusicCount()) groundId = 0;
    const SongDef& song = kSongs[static_cast<std::size_t>(groundId)];
    const int beat = static_cast<int>(std::lround(kRate * 60.0f / song.bpm));
    const int bar = beat * 4, step = beat / 2;
    Loop loop(bar * song.bars);
    renderPad(loop, song, bar);
    renderBass(loop, song, step);
    renderDrums(loop, song, bar, 0xD7u + static_cast<std::uint32_t>(groundId) * 7919u);
    if (song.arpeggio) renderArpeggio(loop, song, bar);
    renderLead(loop, song, step);
    // No fades: the clip loops, and its ends already meet.
    return finishClip("music" + std::to_string(groundId), std::move(loop.samples()), 0.0f, 0.0f);
}

} // namespace kd::art
