/*
 * Composes the game's effects and music loops from synthesiser calls and hands them out as clips
 * by name. A composing function writes tones, notes and noises into a Synth, and one table ties
 * each of these functions to a name, a length, a noise seed and a peak. clip() looks the name up,
 * caches an AudioClip and gives it a callback that makes the samples on demand. Table and cache
 * are function-local statics built on first use, so pointers into them outlast the scenes that use
 * them.
 */
#include "content/SoundBank.h"

#include <functional>
#include <map>
#include <memory>

#include "platform/audio/Synth.h"

namespace content {

using platform::AudioClip;
using platform::Synth;
using Wave = platform::Synth::Wave;
using Env = platform::Synth::Envelope;

namespace {

constexpr int kSampleRate = 22050;
constexpr Env kPluck{0.004f, 0.12f, 0.25f, 0.08f};
constexpr Env kPad{0.08f, 0.3f, 0.7f, 0.3f};
constexpr Env kHit{0.001f, 0.05f, 0.3f, 0.1f};
constexpr Env kBeep{0.004f, 0.02f, 0.9f, 0.03f};

// ---- effects ---------------------------------------------------------------------------

void buttonClick(Synth& s) {
  s.tone(0.0f, 0.07f, 1400.0f, 900.0f, Wave::Sine, 1.0f, {0.001f, 0.03f, 0.2f, 0.03f});
  s.noise(0.0f, 0.012f, 0.3f, 0.6f, {0.0005f, 0.005f, 0.2f, 0.005f});
}

// Two clicks 0.09 s apart, the second lower and quieter than the first, give the press and the
// release of a switch.
void lightOnOff(Synth& s) {
  s.noise(0.0f, 0.02f, 0.8f, 0.9f, {0.0005f, 0.008f, 0.1f, 0.01f});
  s.tone(0.0f, 0.05f, 2200.0f, 1800.0f, Wave::Triangle, 0.4f, kHit);
  s.noise(0.09f, 0.02f, 0.6f, 0.7f, {0.0005f, 0.008f, 0.1f, 0.01f});
  s.tone(0.09f, 0.05f, 1600.0f, 1400.0f, Wave::Triangle, 0.3f, kHit);
}

void horn(Synth& s) {
  const Env e{0.02f, 0.05f, 0.85f, 0.08f};
  // Both pitches are layered the same way: saw and square at the pitch itself, a sine one octave
  // up. For g = 0.5 their gains are 0.25, 0.15 and 0.15.
  for (auto [hz, g] : {std::pair{392.0f, 0.5f}, std::pair{494.0f, 0.45f}}) {
    s.tone(0.0f, 0.65f, hz, hz, Wave::Saw, g * 0.5f, e);
    s.tone(0.0f, 0.65f, hz, hz, Wave::Square, g * 0.3f, e);
    s.tone(0.0f, 0.65f, hz * 2.0f, hz * 2.0f, Wave::Sine, g * 0.3f, e);
  }
  s.lowPass(2500.0f);
}

/// An engine's steady hum, looped under a driven vehicle; its source's pitch follows the speed.
void engine(Synth& s) {
  const Env e{0.02f, 0.0f, 1.0f, 0.02f};
  // 55 and 110 Hz both complete whole cycles in the one-second clip, so the waves meet in phase
  // where the loop closes. Keep that when changing the pitch or the length.
  s.tone(0.0f, 1.0f, 55.0f, 55.0f, Wave::Saw, 0.5f, e);
  s.tone(0.0f, 1.0f, 110.0f, 110.0f, Wave::Square, 0.2f, e);
  s.noise(0.0f, 1.0f, 0.08f, 0.2f, e);
  s.lowPass(700.0f);
}

void levelComplete(Synth& s) {
  const int notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    const float t = 0.12f * float(i);
    // The first three notes overlap, lasting 0.3 s at steps of 0.12 s; the fourth starts at 0.36 s
    // and is held for 1.2 s.
    const float d = i == 3 ? 1.2f : 0.3f;
    s.note(t, d, notes[i], Wave::Triangle, 0.6f, {0.005f, 0.1f, 0.6f, d * 0.5f});
    s.note(t, d, notes[i] + 12, Wave::Sine, 0.2f, {0.005f, 0.1f, 0.4f, d * 0.5f});
  }
  // The closing chord runs from 0.48 to 1.73 s, just inside the 1.8 s that the table gives this
  // clip.
  for (int n : {60, 64, 67}) s.note(0.48f, 1.25f, n, Wave::Sine, 0.25f, kPad);
}

void levelFailed(Synth& s) {
  const int notes[] = {67, 66, 65};
  for (int i = 0; i < 3; ++i) s.note(0.35f * float(i), 0.32f, notes[i], Wave::Saw, 0.3f, {0.02f, 0.1f, 0.7f, 0.08f});
  // The last note sags and wobbles, the classic "too bad".
  s.tone(1.05f, 0.8f, Synth::midiToHz(64), Synth::midiToHz(62), Wave::Saw, 0.3f, {0.02f, 0.2f, 0.7f, 0.3f});
  // The same two-semitone slide one octave lower, to give the ending some weight.
  s.tone(1.05f, 0.8f, Synth::midiToHz(52), Synth::midiToHz(50), Wave::Triangle, 0.4f, {0.02f, 0.2f, 0.7f, 0.3f});
  s.lowPass(1800.0f);
}

void xpIncreament(Synth& s) {
  s.note(0.0f, 0.07f, 83, Wave::Square, 0.25f, kBeep);
  // Starts exactly when the first note ends, five semitones higher; the sine below doubles it an
  // octave up.
  s.note(0.07f, 0.25f, 88, Wave::Square, 0.25f, {0.003f, 0.05f, 0.5f, 0.15f});
  s.note(0.07f, 0.25f, 100, Wave::Sine, 0.15f, {0.003f, 0.05f, 0.3f, 0.15f});
}

void carPurchased(Synth& s) {
  s.noise(0.0f, 0.08f, 0.5f, 0.8f, kHit);  // the drawer
  // The bell chord waits 0.08 s, until the drawer noise is over.
  for (int n : {84, 88, 91}) s.note(0.08f, 0.9f, n, Wave::Sine, 0.35f, {0.002f, 0.2f, 0.3f, 0.5f});
  s.note(0.08f, 0.9f, 96, Wave::Triangle, 0.15f, {0.002f, 0.1f, 0.2f, 0.5f});
}

void timerWarning(Synth& s) {
  s.tone(0.0f, 0.15f, 880.0f, 880.0f, Wave::Square, 0.3f, kBeep);
  s.tone(0.0f, 0.15f, 1760.0f, 1760.0f, Wave::Sine, 0.3f, kBeep);
}

// Shared by both directions: swapping the two pitches turns the rising sweep into a falling one.
// The sine keeps the ratio 1.5 all the way, so 180 to 900 Hz is joined by 270 to 1350 Hz.
void transform(Synth& s, float fromHz, float toHz) {
  s.tone(0.0f, 0.7f, fromHz, toHz, Wave::Square, 0.25f, {0.01f, 0.1f, 0.8f, 0.1f});
  s.tone(0.0f, 0.7f, fromHz * 1.5f, toHz * 1.5f, Wave::Sine, 0.25f, {0.01f, 0.1f, 0.8f, 0.1f});
  for (int i = 0; i < 6; ++i) s.noise(0.1f * float(i), 0.03f, 0.35f, 0.5f, kHit);  // ratchets
  s.lowPass(3000.0f);
  s.echo(0.09f, 0.3f);
}

void blast(Synth& s) {
  s.noise(0.0f, 1.5f, 1.0f, 0.08f, {0.002f, 0.25f, 0.35f, 1.0f});
  s.noise(0.0f, 0.2f, 0.5f, 0.6f, {0.001f, 0.05f, 0.2f, 0.12f});
  s.tone(0.0f, 0.8f, 90.0f, 30.0f, Wave::Sine, 0.9f, {0.002f, 0.2f, 0.4f, 0.5f});
}

// The noise and both tails scale with `length`: at 0.25 s the noise lasts 0.15 s, at 0.16 s it
// lasts 0.096 s. The table passes the same number here as for the clip's seconds, so change the
// two together.
void punch(Synth& s, float fromHz, float toHz, float brightness, float length) {
  s.noise(0.0f, length * 0.6f, 0.7f, brightness, {0.0005f, 0.03f, 0.2f, length * 0.3f});
  s.tone(0.0f, length, fromHz, toHz, Wave::Sine, 1.0f, {0.001f, 0.04f, 0.3f, length * 0.6f});
}

// `latchAt` sets the latch against the thunk, which starts at 0: opening uses 0, so both sound
// together, and closing uses 0.05, so the latch follows. The thunk falls to 60 % of its pitch, 140
// to 84 Hz for example.
void door(Synth& s, float thunkHz, float latchAt) {
  s.noise(latchAt, 0.03f, 0.6f, 0.7f, kHit);  // the latch
  s.tone(0.0f, 0.3f, thunkHz, thunkHz * 0.6f, Wave::Sine, 0.9f, {0.002f, 0.06f, 0.3f, 0.2f});
  s.noise(0.0f, 0.12f, 0.5f, 0.15f, kHit);
}

// ---- music: 8-second loops at 120 beats a minute -----------------------------------------

constexpr float kBeat = 0.5f;
// 2 seconds, so the four bars of a loop fill the 4 * kBar = 8 seconds that its table entry asks
// for.
constexpr float kBar = 4 * kBeat;

struct Chord {
  int root;           // MIDI number of the bass
  int third, fifth;   // semitones above the root
};

// Holds each bar's triad for the whole bar, one octave above the bass so that the two stay apart.
// {48, 4, 7} sounds the notes 60, 64 and 67.
void chords(Synth& s, const Chord (&bars)[4], float padGain) {
  for (int b = 0; b < 4; ++b) {
    const Chord& c = bars[b];
    const float t = kBar * float(b);
    for (int n : {c.root + 12, c.root + 12 + c.third, c.root + 12 + c.fifth})
      s.note(t, kBar, n, Wave::Triangle, padGain, kPad);
  }
}

void mainmenu(Synth& s) {
  const Chord bars[4] = {{48, 4, 7}, {43, 4, 7}, {45, 3, 7}, {41, 4, 7}};  // C G Am F
  chords(s, bars, 0.12f);
  for (int b = 0; b < 4; ++b) {
    const Chord& c = bars[b];
    const float t = kBar * float(b);
    // Bass on the first and third beats, the root and then the fifth above it. At 1.8 beats each
    // note stops just before the next one starts.
    s.note(t, kBeat * 1.8f, c.root, Wave::Sine, 0.5f, kPluck);
    s.note(t + 2 * kBeat, kBeat * 1.8f, c.root + 7, Wave::Sine, 0.4f, kPluck);
    // Eighth notes two octaves above the bass: the C bar plays 72, 76, 79, 84, 79, 76, 84, 79.
    const int arp[8] = {0, c.third, c.fifth, 12, c.fifth, c.third, 12, c.fifth};
    for (int i = 0; i < 8; ++i)
      s.note(t + float(i) * kBeat / 2, kBeat / 2, c.root + 24 + arp[i], Wave::Sine, 0.18f, kPluck);
  }
}

void selection(Synth& s) {
  const Chord bars[4] = {{41, 4, 7}, {46, 4, 7}, {48, 4, 7}, {41, 4, 7}};  // F Bb C F
  chords(s, bars, 0.1f);
  for (int b = 0; b < 4; ++b) {
    const Chord& c = bars[b];
    const float t = kBar * float(b);
    for (int i = 0; i < 4; ++i) s.note(t + float(i) * kBeat, kBeat * 0.9f, c.root, Wave::Triangle, 0.35f, kPluck);
    // Played half a beat after each bass note. Over the F bar, root 41, it gives 77, 84, 81 and
    // 72.
    const int line[4] = {12, c.fifth + 12, c.third + 12, c.fifth};
    for (int i = 0; i < 4; ++i)
      s.note(t + float(i) * kBeat + kBeat / 2, kBeat / 2, c.root + 24 + line[i], Wave::Triangle, 0.16f, kPluck);
  }
  // 0.375 s is three sixteenth notes, so the repeats stay on the beat grid.
  s.echo(kBeat * 0.75f, 0.25f);
}

void gamePlayMusic(Synth& s) {
  const Chord bars[4] = {{45, 3, 7}, {41, 4, 7}, {48, 4, 7}, {43, 4, 7}};  // Am F C G
  chords(s, bars, 0.08f);
  for (int b = 0; b < 4; ++b) {
    const Chord& c = bars[b];
    const float t = kBar * float(b);
    for (int i = 0; i < 8; ++i) {  // driving eighth-note bass
      // An octave below the chord's root, except that each fourth eighth jumps back up to it: 33,
      // 33, 33, 45 in the A minor bar.
      const int n = c.root - 12 + (i % 4 == 3 ? 12 : 0);
      s.note(t + float(i) * kBeat / 2, kBeat / 2 * 0.9f, n, Wave::Saw, 0.22f, {0.003f, 0.08f, 0.4f, 0.04f});
    }
    for (int i = 0; i < 4; ++i) {  // kick on every beat, hi-hat between
      const float k = t + float(i) * kBeat;
      s.tone(k, 0.18f, 120.0f, 45.0f, Wave::Sine, 0.7f, {0.001f, 0.05f, 0.3f, 0.1f});
      s.noise(k + kBeat / 2, 0.05f, 0.12f, 1.0f, {0.0005f, 0.02f, 0.2f, 0.02f});
    }
    const int riff[4] = {12, c.fifth, c.third + 12, c.fifth + 12};
    for (int i = 0; i < 4; ++i)
      s.note(t + float(i) * kBeat, kBeat * 0.7f, c.root + 24 + riff[i], Wave::Square, 0.06f, kPluck);
  }
  s.lowPass(3500.0f);
}

// One row of the sound table. `seconds` sizes both the Synth and the AudioClip, so the announced
// length and the rendered one come from the same number. `music` is left out for effects and then
// stays false.
struct Entry {
  std::string name;
  float seconds;
  uint32_t seed;  // of the noise
  float peak;     // loudest sample
  std::function<void(Synth&)> compose;
  bool music = false;
};

// Built once and never changed afterwards, so pointers to its rows stay valid; the sample
// callbacks rely on that. Names must be unique, because the search stops at the first match.
const std::vector<Entry>& entries() {
  static const std::vector<Entry> all = {
      {"buttonClick", 0.09f, 1, 0.7f, buttonClick},
      {"lightOnOff", 0.2f, 1, 0.6f, lightOnOff},
      {"horn", 0.7f, 1, 0.75f, horn},
      {"levelComplete", 1.8f, 1, 0.8f, levelComplete},
      {"levelFailed", 1.9f, 1, 0.7f, levelFailed},
      {"xpIncreament", 0.35f, 1, 0.6f, xpIncreament},
      {"carPurchased", 1.0f, 1, 0.8f, carPurchased},
      {"timerWarning", 0.16f, 1, 0.7f, timerWarning},
      {"robotToCar", 0.8f, 7, 0.7f, [](Synth& s) { transform(s, 180.0f, 900.0f); }},
      {"carToRobot", 0.8f, 7, 0.7f, [](Synth& s) { transform(s, 900.0f, 180.0f); }},
      {"blast", 1.6f, 11, 0.9f, blast},
      {"punchSound", 0.25f, 3, 0.85f, [](Synth& s) { punch(s, 160.0f, 55.0f, 0.25f, 0.25f); }},
      {"stickManPunchSound", 0.16f, 4, 0.85f, [](Synth& s) { punch(s, 420.0f, 140.0f, 0.7f, 0.16f); }},
      {"carDoorOpen", 0.4f, 8, 0.8f, [](Synth& s) { door(s, 140.0f, 0.0f); }},
      {"carDoorClose", 0.4f, 9, 0.8f, [](Synth& s) { door(s, 95.0f, 0.05f); }},
      {"engine", 1.0f, 12, 0.6f, engine},
      {"mainmenu", 4 * kBar, 1, 0.6f, mainmenu, true},
      {"selection", 4 * kBar, 1, 0.6f, selection, true},
      {"gamePlayMusic", 4 * kBar, 5, 0.6f, gamePlayMusic, true},
  };
  return all;
}

const Entry* find(std::string_view name) {
  for (const Entry& e : entries())
    if (e.name == name) return &e;
  return nullptr;
}

// std::less<> lets the map be searched with a string_view without building a string. The
// unique_ptr keeps a clip at one address however many are added.
std::map<std::string, std::unique_ptr<AudioClip>, std::less<>>& made() {
  static std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips;
  return clips;
}

}  // namespace

// An unknown name returns before anything is cached. A known one gets its clip on the first call,
// and later calls return the same pointer.
const AudioClip* SoundBank::clip(std::string_view name) {
  auto& clips = made();
  if (auto it = clips.find(name); it != clips.end()) return it->second.get();
  const Entry* entry = find(name);
  if (!entry) return nullptr;
  // The samples are made when first needed (by the sound output, at once or over several
  // frames), so scenes built in tests that only record what plays pay nothing for them.
  auto make = [entry, synth = std::shared_ptr<Synth>()](size_t work, std::vector<float>& samples) mutable {
    if (!synth) {
      synth = std::make_shared<Synth>(entry->seconds, kSampleRate, entry->seed);
      entry->compose(*synth);  // only notes the calls down: the work comes after
    }
    // False means that work is left: the synth stays in the closure, and the next call carries on
    // with it instead of composing again.
    if (!synth->work(work)) return false;
    samples = synth->render(entry->peak);
    // Frees the synth once its samples are handed over. A call after this would start again from
    // the composing function.
    synth.reset();
    return true;
  };
  auto clip = std::make_unique<AudioClip>(entry->name, kSampleRate, Synth::sampleCount(entry->seconds, kSampleRate),
                                          std::move(make));
  // The key cannot be there yet, since the lookup above missed it, so this always stores the new
  // clip.
  return clips.emplace(entry->name, std::move(clip)).first->second.get();
}

// Lists the names in table order, effects first and then music, without making a clip.
const std::vector<std::string>& SoundBank::names() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> out;
    for (const Entry& e : entries()) out.push_back(e.name);
    return out;
  }();
  return list;
}

// Reads the table alone, so asking makes no clip; an unknown name counts as not music.
bool SoundBank::isMusic(std::string_view name) {
  const Entry* entry = find(name);
  return entry && entry->music;
}

}  // namespace content
