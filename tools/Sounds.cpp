// The synthesised sound effects: a few families of short sounds (clicks, chimes, fanfares, paper, bells,
// work, guns), each number with a pitch and length of its own.
#include "tools/Sounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tools {

namespace {

constexpr int kRate = 22050;

// A generator of its own for the noise, so the sounds never depend on anything but their number.
class Noise {
public:
    explicit Noise(uint32_t seed) : fState(seed * 2654435761u + 1u) {}
    double Next() // -1 .. 1
    {
        fState = fState * 1664525u + 1013904223u;
        return double(int32_t(fState >> 8) - (1 << 23)) / double(1 << 23);
    }

private:
    uint32_t fState;
};

using Buffer = std::vector<double>;

size_t Samples(int ms)
{
    return size_t(int64_t(ms) * kRate / 1000);
}

// Adds a tone at `at` ms: a sine with two overtones, a quick attack and an exponential fall.
void AddTone(Buffer& b, int at, int ms, double freq, double level, double fall)
{
    const size_t start = Samples(at);
    const size_t n = Samples(ms);
    if (b.size() < start + n) b.resize(start + n, 0.0);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double attack = std::min(1.0, double(i) / (0.004 * kRate));
        const double envelope = attack * std::exp(-fall * t);
        const double phase = 2.0 * std::numbers::pi * freq * t;
        const double wave = std::sin(phase) + 0.35 * std::sin(2.0 * phase) + 0.15 * std::sin(3.0 * phase);
        b[start + i] += level * envelope * wave / 1.5;
    }
}

// Adds noise at `at` ms, smoothed by a one-pole low pass (smooth 0 none .. near 1 dark), falling away.
void AddNoise(Buffer& b, int at, int ms, double level, double fall, double smooth, uint32_t seed)
{
    const size_t start = Samples(at);
    const size_t n = Samples(ms);
    if (b.size() < start + n) b.resize(start + n, 0.0);
    Noise noise(seed);
    double low = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        low = smooth * low + (1.0 - smooth) * noise.Next();
        const double gain = smooth > 0.0 ? 1.0 / (1.0 - smooth * 0.9) : 1.0;
        b[start + i] += level * std::exp(-fall * t) * low * gain;
    }
}

std::vector<int16_t> ToSamples(const Buffer& b)
{
    std::vector<int16_t> out(b.size());
    // A short fade at the end, so no sound stops with a click.
    const size_t tail = std::min(b.size(), Samples(5));
    for (size_t i = 0; i < b.size(); ++i) {
        double v = b[i];
        if (i + tail >= b.size() && tail > 0) v *= double(b.size() - i) / double(tail);
        out[i] = int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 30000.0));
    }
    return out;
}

// A pitch for the number within a family: the numbers of one family climb a pentatonic scale.
double PitchOf(uint32_t number, double base)
{
    static constexpr int kSteps[] = {0, 2, 4, 7, 9};
    const uint32_t k = number % 10u;
    const int semitones = kSteps[k % 5] + 12 * int(k / 5);
    return base * std::pow(2.0, semitones / 12.0);
}

Buffer Make(uint32_t number)
{
    Buffer b;
    if (number == 7000) { // the click
        AddNoise(b, 0, 30, 0.8, 160.0, 0.2, number);
        AddTone(b, 0, 30, 1800.0, 0.25, 140.0);
    } else if (number == 7002) { // nothing to aim at
        AddTone(b, 0, 160, 140.0, 0.6, 12.0);
        AddTone(b, 0, 160, 147.0, 0.4, 12.0);
    } else if (number >= 7003 && number <= 7006) { // a screen opened from the map
        const double f = PitchOf(number, 523.25);
        AddTone(b, 0, 140, f, 0.5, 18.0);
        AddTone(b, 70, 220, f * 1.5, 0.45, 12.0);
    } else if (number >= 3000 && number <= 3009) { // buildings opening
        const double f = PitchOf(number, 261.63);
        AddTone(b, 0, 380, f, 0.55, 7.0);
        AddTone(b, 0, 380, f * 2.0, 0.2, 9.0);
    } else if (number >= 3010 && number <= 3039) { // notices and the remaining buildings
        const double f = PitchOf(number, 392.0);
        AddTone(b, 0, 160, f, 0.45, 10.0);
        AddTone(b, 110, 160, f * 1.25, 0.45, 10.0);
        AddTone(b, 220, 300, f * 1.5, 0.5, 6.0);
    } else if (number >= 4000 && number <= 5999) { // paper, bids and the press
        AddNoise(b, 0, 220, 0.55, 9.0, 0.55, number);
        AddNoise(b, 90, 160, 0.35, 14.0, 0.35, number + 1);
    } else if (number >= 8001 && number <= 8004) { // the council's bell
        const double f = PitchOf(number, 196.0);
        AddTone(b, 0, 900, f, 0.6, 3.0);
        AddTone(b, 0, 900, f * 2.76, 0.2, 5.0);
    } else if (number >= 9000 && number <= 9099) { // civilians at work
        const int blows = 1 + int(number % 3u);
        for (int k = 0; k < blows; ++k) {
            AddNoise(b, 120 * k, 110, 0.7, 30.0, 0.7, number * 7u + uint32_t(k));
            AddTone(b, 120 * k, 110, PitchOf(number, 110.0), 0.35, 28.0);
        }
    } else if (number == 15022 || number == 17001) { // the rally call
        const double f = number == 15022 ? 392.0 : 349.23;
        AddTone(b, 0, 150, f, 0.5, 6.0);
        AddTone(b, 150, 150, f * 1.25, 0.5, 6.0);
        AddTone(b, 300, 320, f * 1.5, 0.55, 4.0);
    } else if (number == 15015) { // the march
        for (int k = 0; k < 3; ++k) AddNoise(b, 130 * k, 120, 0.6, 25.0, 0.85, number + uint32_t(k));
    } else if (number >= 15000 && number <= 15099) { // fire: musketry bright, guns and blasts dark
        const bool heavy = number == 15002 || number == 15003 || number == 15005;
        const double smooth = heavy ? 0.95 : 0.45;
        AddNoise(b, 0, heavy ? 700 : 260, 0.9, heavy ? 5.0 : 16.0, smooth, number);
        if (number == 15001 || number == 15014)
            AddNoise(b, 70, 220, 0.6, 18.0, 0.5, number + 3u); // a second volley
    } else {                                                   // anything else: a plain short tone
        AddTone(b, 0, 200, PitchOf(number, 440.0), 0.5, 12.0);
    }
    return b;
}

// Every sound number the game plays.
std::vector<uint32_t> SoundNumbers()
{
    std::vector<uint32_t> numbers;
    // Buildings opening: 3000 plus the buildings' offsets (0-14 and 35).
    for (uint32_t n = 3000; n <= 3014; ++n) numbers.push_back(n);
    for (uint32_t n : {3015u, 3019u, 3020u, 3021u, 3022u, 3023u, 3024u, 3026u, 3027u, 3029u, 3030u,
                       3031u, 3033u, 3035u, 4000u, 5000u, 5102u, 5103u, 5104u, 5106u, 5300u, 7000u,
                       7002u, 7003u, 7004u, 7005u, 7006u, 8001u, 8002u, 8003u, 8004u})
        numbers.push_back(n);
    for (uint32_t n = 9000; n <= 9017; ++n) numbers.push_back(n); // the civilians' work
    for (uint32_t n : {15000u, 15001u, 15002u, 15003u, 15004u, 15005u, 15014u, 15015u, 15022u, 17001u})
        numbers.push_back(n);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFFu);
    Put16(out, v >> 16);
}

} // namespace

std::vector<uint8_t> EncodeWave(const std::vector<int16_t>& samples)
{
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    Put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);         // PCM
    Put16(out, 1);         // one channel
    Put32(out, kRate);     // samples a second
    Put32(out, kRate * 2); // bytes a second
    Put16(out, 2);         // block alignment
    Put16(out, 16);        // bits a sample
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, dataBytes);
    for (const int16_t s : samples) Put16(out, uint16_t(s));
    return out;
}

std::vector<SynthesisedSound> SynthesiseSounds()
{
    std::vector<SynthesisedSound> sounds;
    for (const uint32_t number : SoundNumbers())
        sounds.push_back({number, EncodeWave(ToSamples(Make(number)))});
    return sounds;
}

} // namespace tools
