#include "art/MatchSounds.h"

#include "art/MatchSynth.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cctype>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
    // The loudest sample of the loop as mixed, before it is scaled to kPeak: the loop is scaled as it is
    // played, never held whole to measure. The music's tests say the right value when a song changes.
    float loudest;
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
     false,
     1.08201432f},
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
     false,
     1.0872134f},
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
     false,
     1.06532657f},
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
     true,
     0.942085564f},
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

// --- the loop as a list of notes --------------------------------------------------------------------

// A loop is never held whole: it is a list of notes, and a stream makes the samples of the notes that
// sound in each stretch as it is played. A note that runs past the loop's end sounds at its start, so
// played round and round, the join is just two neighbouring samples of the same music. Each sample is
// the notes sounding there added in the list's order, then scaled so the loudest of the loop sits at
// kPeak: exactly the samples of the loop rendered whole, note by note, into one buffer.

enum class Part { Pad, Bass, Drums, Arpeggio, Lead };

struct Note {
    Part part = Part::Pad;
    int at = 0;     // first sample, 0 … loop length − 1
    int length = 0; // samples
    float gain = 1.0f;
    float hz = 0.0f;   // bass, arpeggio and lead
    float held = 0.0f; // seconds before the release: pad, bass and lead
    // The pad's chord: each note's two detuned saws, as steps a sample.
    std::vector<std::pair<float, float>> saws;
};

Note noteOf(Part part, int at, int length) {
    Note note;
    note.part = part;
    note.at = at;
    note.length = length;
    return note;
}

struct Score {
    const SongDef* song = nullptr;
    std::uint32_t drumSeed = 0;
    int loop = 0, bar = 0, step = 0; // samples
    std::vector<Note> notes;         // in the order they are added up
    float scale = 1.0f;              // brings the loudest sample to kPeak
};

constexpr float kPadAttack = 0.25f, kPadRelease = 0.5f;
constexpr float kLeadRelease = 0.12f;
constexpr int kLeadBlock = 16;
constexpr int kBassSteps = 8;

void addPad(Score& score) {
    const SongDef& song = *score.song;
    const float held = static_cast<float>(score.bar) / kRate - 0.05f;
    for (int bar = 0; bar < song.bars; ++bar) {
        Note note = noteOf(Part::Pad, bar * score.bar, samplesFor(held + kPadRelease));
        note.held = held;
        for (int midi : parseChord(song.chords[static_cast<std::size_t>(bar)]))
            note.saws.emplace_back(midiToHz(static_cast<float>(midi)) * 1.003f / kRate,
                                   midiToHz(static_cast<float>(midi)) * 0.997f / kRate);
        score.notes.push_back(std::move(note));
    }
}

void addBass(Score& score) {
    const SongDef& song = *score.song;
    const auto pattern = tokens(song.bass);
    for (int bar = 0; bar < song.bars; ++bar) {
        const auto chord = parseChord(song.chords[static_cast<std::size_t>(bar)]);
        if (chord.empty()) continue;
        int root = chord.front();
        while (root >= 48) root -= 12; // into the bass register, C2 … B2
        while (root < 36) root += 12;
        for (std::size_t s = 0; s < pattern.size() && s < kBassSteps; ++s) {
            const std::string_view p = pattern[s];
            if (p != "R" && p != "r" && p != "F") continue;
            std::size_t len = 1;
            while (s + len < pattern.size() && pattern[s + len] == ".") ++len;
            const int midi = root + (p == "r" ? 12 : p == "F" ? 7 : 0);
            const float held = static_cast<float>(static_cast<int>(len) * score.step) / kRate - 0.03f;
            Note note =
                noteOf(Part::Bass, (bar * kBassSteps + static_cast<int>(s)) * score.step, samplesFor(held + 0.06f));
            note.hz = midiToHz(static_cast<float>(midi));
            note.held = held;
            score.notes.push_back(std::move(note));
        }
    }
}

void addArpeggio(Score& score) {
    const SongDef& song = *score.song;
    const int sixteenth = score.bar / 16;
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
            Note note = noteOf(Part::Arpeggio, bar * score.bar + s * sixteenth, samplesFor(0.35f));
            note.hz = midiToHz(static_cast<float>(tones[static_cast<std::size_t>(k <= top ? k : 2 * top - k)]));
            score.notes.push_back(std::move(note));
        }
    }
}

// Each note of the lead with its echo: two repeats a dotted quarter apart, each quieter.
void addLead(Score& score) {
    const SongDef& song = *score.song;
    const int delay = score.step * 3;
    for (const NoteEvent& event : parseLine(song.lead)) {
        const float held = static_cast<float>(event.length * score.step) / kRate - 0.02f;
        Note note = noteOf(Part::Lead, event.step * score.step, samplesFor(held + kLeadRelease));
        note.hz = midiToHz(static_cast<float>(event.midi));
        note.held = held;
        for (const float gain : {1.0f, song.echo, song.echo * song.echo}) {
            note.gain = gain;
            score.notes.push_back(note);
            note.at = (note.at + delay) % score.loop;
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

// The drums play the same bar throughout, so one bar is rendered, its tails folded round it, and repeated.
std::vector<float> renderDrumBar(const Score& score) {
    const SongDef& song = *score.song;
    Noise rng(score.drumSeed);
    const int sixteenth = score.bar / 16;
    std::vector<float> bar(static_cast<std::size_t>(score.bar), 0.0f);
    std::vector<float> hit;
    const auto line = [&](std::string_view pattern, Drum loud, Drum soft, float gain) {
        for (std::size_t s = 0; s < pattern.size() && s < 16; ++s) {
            if (pattern[s] != 'X' && pattern[s] != 'x') continue;
            const bool accent = pattern[s] == 'X';
            renderDrum(hit, accent ? loud : soft, accent ? gain : gain * 0.55f, rng);
            std::size_t j = s * static_cast<std::size_t>(sixteenth);
            for (const float x : hit) {
                bar[j] += x;
                if (++j == bar.size()) j = 0;
            }
        }
    };
    line(song.kick, Drum::Kick, Drum::Kick, 0.42f);
    line(song.snare, Drum::Snare, Drum::Snare, 0.28f);
    line(song.hat, Drum::OpenHat, Drum::Hat, 0.15f);
    const Drum perc = song.percKind == Perc::Shaker ? Drum::Shaker
                      : song.percKind == Perc::Rim  ? Drum::Rim
                                                    : Drum::Conga;
    line(song.perc, perc, perc, 0.20f);
    return bar;
}

// --- playing the notes ------------------------------------------------------------------------------

// The samples of one note, from its first on: the oscillators, filters and envelope of its part.
class NoteVoice {
public:
    // Ready for the note's sample `offset`, from where it is, or from its start.
    void seek(const Score& score, const Note& note, int offset) {
        if (made_ < 0 || made_ > offset) restart(score, note);
        while (made_ < offset) next(score, note);
    }

    float next(const Score& score, const Note& note) {
        const int k = made_++;
        switch (note.part) {
        case Part::Pad: {
            // Phases from the sample index rather than a running sum, as the saws of a string section.
            float x = 0.0f;
            for (const auto& [step1, step2] : note.saws) {
                const float x1 = static_cast<float>(k) * step1, x2 = 0.37f + static_cast<float>(k) * step2;
                const float saw1 = x1 - static_cast<float>(static_cast<int>(x1));
                const float saw2 = x2 - static_cast<float>(static_cast<int>(x2));
                x += saw1 + saw2 - 1.0f;
            }
            return 0.13f * env_.next() * b_.lowPass(a_.lowPass(x));
        }
        case Part::Bass: {
            // A plucked bass: the filter opens on the attack and closes as the note settles.
            if (k % 64 == 0) a_.setCutoff(250.0f + 1400.0f * std::exp(-static_cast<float>(k) / kRate / 0.08f));
            advance(phase_, note.hz / kRate);
            const float tone = a_.lowPass(2.0f * phase_ - 1.0f) + 0.6f * fastSin(phase_);
            return 0.45f * env_.next() * tone;
        }
        case Part::Arpeggio: return 0.14f * env_.next() * (tone_.next() + 0.15f * over_.next());
        case Part::Lead: {
            // Vibrato creeps in on held notes only, as a player would add it; it moves slowly enough to be
            // set once per block.
            if (k % kLeadBlock == 0) {
                const float t = static_cast<float>(k) / kRate;
                const float depth = 0.004f * std::clamp((t - 0.2f) / 0.2f, 0.0f, 1.0f);
                step_ = note.hz * (1.0f + depth * fastSin(5.2f * t - std::floor(5.2f * t))) / kRate;
            }
            return 0.30f * env_.next() * b_.lowPass(a_.lowPass(lead(score.song->leadVoice, advance(phase_, step_))));
        }
        case Part::Drums: break;
        }
        return 0.0f;
    }

private:
    static float lead(LeadVoice voice, float phase) {
        switch (voice) {
        case LeadVoice::Square: return phase < 0.5f ? 0.8f : -0.8f;
        case LeadVoice::Pulse: return phase < 0.25f ? 0.9f : -0.3f;
        case LeadVoice::Triangle: return 4.0f * std::abs(phase - 0.5f) - 1.0f;
        }
        return 0.0f;
    }

    void restart(const Score& score, const Note& note) {
        made_ = 0;
        phase_ = 0.0f;
        switch (note.part) {
        case Part::Pad:
            a_ = b_ = OnePole(score.song->padCutoff);
            env_ = Envelope(kPadAttack, 1.0f, 1.0f, note.held, kPadRelease);
            break;
        case Part::Bass:
            a_ = OnePole(1500.0f);
            env_ = Envelope(0.004f, 0.18f, 0.45f, note.held, 0.05f);
            break;
        case Part::Arpeggio:
            tone_ = Sine(note.hz);
            over_ = Sine(note.hz * 3.0f);
            env_ = Envelope(0.003f, 0.09f, 0.0f, 0.33f, 0.02f);
            break;
        case Part::Lead:
            a_ = b_ = OnePole(score.song->leadCutoff);
            env_ = Envelope(0.008f, 0.15f, 0.65f, note.held, kLeadRelease);
            break;
        case Part::Drums: break;
        }
    }

    int made_ = -1; // samples made of the note, −1 before its first
    OnePole a_, b_;
    Envelope env_{0.0f, 0.0f, 0.0f};
    Sine tone_{0.0f}, over_{0.0f};
    float phase_ = 0.0f;
    float step_ = 0.0f;
};

// One voice's way round a loop: a voice for each note, and the drum bar.
class MusicStream final : public SampleStream {
public:
    explicit MusicStream(std::shared_ptr<const Score> score)
        : score_(std::move(score)), voices_(score_->notes.size()), drums_(renderDrumBar(*score_)) {}

    void next(float* out, std::size_t count) override {
        while (count > 0) {
            // Stretches short enough that no note can sound twice in one.
            const int m = std::min({static_cast<int>(std::min<std::size_t>(count, kStretch)), score_->loop - at_});
            make(out, m);
            out += m;
            count -= static_cast<std::size_t>(m);
            at_ = (at_ + m) % score_->loop;
        }
    }

    static constexpr std::size_t kStretch = 1024;

private:
    // Samples at_ … at_ + m − 1 of the loop.
    void make(float* out, int m) {
        const Score& score = *score_;
        std::fill(out, out + m, 0.0f);
        for (std::size_t i = 0; i < score.notes.size(); ++i) {
            const Note& note = score.notes[i];
            if (note.part == Part::Drums) {
                for (int j = 0; j < m; ++j)
                    out[j] += note.gain * drums_[static_cast<std::size_t>((at_ + j) % score.bar)];
                continue;
            }
            // The note as it started last time round (its tail past the loop's end), then this time.
            for (const int start : {note.at - score.loop, note.at}) {
                const int from = std::max(at_, start), to = std::min(at_ + m, start + note.length);
                if (from >= to) continue;
                NoteVoice& voice = voices_[i];
                voice.seek(score, note, from - start);
                for (int j = from; j < to; ++j) out[j - at_] += note.gain * voice.next(score, note);
            }
        }
        for (int j = 0; j < m; ++j) out[j] *= score.scale;
    }

    std::shared_ptr<const Score> score_;
    std::vector<NoteVoice> voices_;
    std::vector<float> drums_;
    int at_ = 0;
};

std::shared_ptr<const Score> scoreOf(int groundId) {
    const SongDef& song = kSongs[static_cast<std::size_t>(groundId)];
    auto score = std::make_shared<Score>();
    score->song = &song;
    score->drumSeed = 0xD7u + static_cast<std::uint32_t>(groundId) * 7919u;
    const int beat = static_cast<int>(std::lround(kRate * 60.0f / song.bpm));
    score->bar = beat * 4;
    score->step = beat / 2;
    score->loop = score->bar * song.bars;
    addPad(*score);
    addBass(*score);
    score->notes.push_back(noteOf(Part::Drums, 0, score->loop));
    if (song.arpeggio) addArpeggio(*score);
    addLead(*score);
    for ([[maybe_unused]] const Note& note : score->notes)
        assert(note.length + static_cast<int>(MusicStream::kStretch) <= score->loop && "a note outlasts its loop");
    score->scale = kPeak / song.loudest;
    return score;
}

} // namespace

int groundMusicCount() { return static_cast<int>(kSongs.size()); }

AudioClipPtr makeGroundMusic(int groundId) {
    if (groundId < 0 || groundId >= groundMusicCount()) groundId = 0;
    auto score = scoreOf(groundId);
    auto clip = std::make_shared<AudioClip>();
    clip->name = "music" + std::to_string(groundId);
    clip->sampleRate = kRate;
    clip->streamLength = score->loop;
    clip->openStream = [score]() -> std::unique_ptr<SampleStream> { return std::make_unique<MusicStream>(score); };
    return clip;
}

} // namespace kd::art
