// The sounds: effects synthesised with sox, the praise and title voices spoken by espeak-ng,
// and a short looping tune, all encoded to mp3 with lame. Each recipe works in its own
// scratch folder, so recipes can run in parallel.
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "assets/generator/pack.h"
#include "assets/generator/process.h"

namespace gen {

namespace {

using Args = std::vector<std::string>;

// One recipe's scratch folder and the tools it calls.
class Studio {
public:
    Studio(const Toolbox& tools, const std::string& name) : tools_(tools) {
        std::string slug;
        for (char c : name) slug += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        dir_ = tools.workDir / slug;
        std::filesystem::create_directories(dir_);
    }

    std::string file(const std::string& name) const { return (dir_ / name).string(); }

    // sox with -n input (synthesis) into `out` at 44.1 kHz; one tone a channel.
    void synth(const std::string& out, const Args& chains, int channels = 1) {
        Args argv{tools_.sox, "-n", "-r", "44100", "-c", std::to_string(channels), file(out)};
        argv.insert(argv.end(), chains.begin(), chains.end());
        run(argv);
    }
    // sox from `in` to `out` through `effects`.
    void process(const std::string& in, const std::string& out, const Args& effects) {
        Args argv{tools_.sox, file(in), "-r", "44100", "-c", "1", file(out)};
        argv.insert(argv.end(), effects.begin(), effects.end());
        run(argv);
    }
    // Mixes inputs (name, volume) into `out`.
    void mix(const std::vector<std::pair<std::string, double>>& inputs, const std::string& out) {
        Args argv{tools_.sox, "-m"};
        for (const auto& [name, volume] : inputs) {
            argv.insert(argv.end(), {"-v", std::to_string(volume), file(name)});
        }
        argv.push_back(file(out));
        run(argv);
    }
    void speak(const std::string& text, const std::string& out, int pitch, int speed) {
        run({tools_.espeak, "-v", "en-us+f3", "-p", std::to_string(pitch), "-s", std::to_string(speed), "-a",
             "180", "-w", file(out), text});
    }
    void encode(const std::string& wav, const std::filesystem::path& mp3, int kbps) {
        run({tools_.lame, "--quiet", "--noreplaygain", "-m", "m", "-b", std::to_string(kbps), file(wav),
             mp3.string()});
    }

private:
    void run(const Args& argv) { gen::run(argv, dir_ / "log.txt"); }

    const Toolbox& tools_;
    std::filesystem::path dir_;
};

// A sound effect: sox synthesis chains, then effects, normalised to a peak of `peakDb`, as a
// 96 kbps mp3. Steady sounds peak lower than short ones, so they do not sound louder.
void addEffect(Pack& pack, const std::string& name, Args chains, Args effects, int peakDb = -2) {
    pack.add(name, [name, chains, effects, peakDb](const Toolbox& tools, const std::filesystem::path& out) {
        Studio s(tools, name);
        s.synth("raw.wav", chains);
        Args fx = effects;
        fx.insert(fx.end(), {"gain", "-n", std::to_string(peakDb)});
        s.process("raw.wav", "fx.wav", fx);
        s.encode("fx.wav", out, 96);
    });
}

void addVoice(Pack& pack, const std::string& name, const std::string& text, int pitch) {
    pack.add(name, [name, text, pitch](const Toolbox& tools, const std::filesystem::path& out) {
        Studio s(tools, name);
        s.speak(text, "raw.wav", pitch, 150);
        s.process("raw.wav", "voice.wav", {"highpass", "120", "pad", "0.03", "0.15", "gain", "-n", "-1"});
        s.encode("voice.wav", out, 96);
    });
}

// The background tune: 8 bars at 120 beats a minute (16 s), melody over bass and soft chords,
// ending where it starts so it loops.
void addMusic(Pack& pack) {
    pack.add("Background_music.mp3", [](const Toolbox& tools, const std::filesystem::path& out) {
        Studio s(tools, "Background_music.mp3");
        const double eighth = 0.25;
        // Melody: (note, eighths), 8 eighths a bar.
        const std::vector<std::pair<std::string, int>> melody{
            {"E5", 1}, {"G5", 1}, {"C6", 2}, {"B5", 1}, {"G5", 1}, {"E5", 2},  // C
            {"D5", 1}, {"G5", 1}, {"B5", 2}, {"A5", 1}, {"G5", 1}, {"D5", 2},  // G
            {"C5", 1}, {"E5", 1}, {"A5", 2}, {"G5", 1}, {"E5", 1}, {"C5", 2},  // Am
            {"F5", 2}, {"A5", 1}, {"G5", 1}, {"F5", 1}, {"E5", 1}, {"D5", 2},  // F
            {"E5", 1}, {"G5", 1}, {"C6", 2}, {"D6", 1}, {"C6", 1}, {"G5", 2},  // C
            {"B5", 1}, {"A5", 1}, {"G5", 2}, {"D5", 1}, {"G5", 1}, {"B5", 2},  // G
            {"A5", 1}, {"G5", 1}, {"F5", 1}, {"A5", 1}, {"G5", 2}, {"E5", 2},  // F
            {"D5", 1}, {"E5", 1}, {"F5", 1}, {"D5", 1}, {"C5", 4},             // G C
        };
        Args chains;
        for (size_t i = 0; i < melody.size(); ++i) {
            const double d = eighth * melody[i].second;
            if (i > 0) chains.push_back(":");
            chains.insert(chains.end(), {"synth", std::to_string(d), "pluck", melody[i].first, "fade",
                                         "0.005", std::to_string(d), std::to_string(d * 0.4)});
        }
        s.synth("melody.wav", chains);
        // Bass: root, fifth, octave, fifth in quarters; chords held a bar each.
        const std::vector<std::array<std::string, 4>> bars{
            {"C3", "G3", "C4", "E4"}, {"G2", "D3", "G3", "B3"}, {"A2", "E3", "A3", "C4"},
            {"F2", "C3", "F3", "A3"}, {"C3", "G3", "C4", "E4"}, {"G2", "D3", "G3", "B3"},
            {"F2", "C3", "F3", "A3"}, {"G2", "D3", "G3", "B3"},
        };
        Args bass, pad;
        for (size_t b = 0; b < bars.size(); ++b) {
            const auto& n = bars[b];
            for (const std::string& note : {n[0], n[1], n[2], n[1]}) {
                if (!bass.empty()) bass.push_back(":");
                bass.insert(bass.end(), {"synth", "0.5", "triangle", note, "fade", "0.01", "0.5", "0.25"});
            }
            if (!pad.empty()) pad.push_back(":");
            pad.insert(pad.end(),
                       {"synth", "2", "sine", n[1], "sine", n[2], "sine", n[3], "fade", "0.3", "2", "0.5"});
        }
        s.synth("bass.wav", bass);
        s.synth("pad3.wav", pad, 3);
        s.process("pad3.wav", "pad.wav", {"remix", "-"});
        s.mix({{"melody.wav", 0.8}, {"bass.wav", 0.45}, {"pad.wav", 0.25}}, "mix.wav");
        s.process("mix.wav", "music.wav",
                  {"reverb", "30", "gain", "-n", "-3", "trim", "0", "16", "fade", "0.01", "16", "0.05"});
        s.encode("music.wav", out, 128);
    });
}

}  // namespace

void addSoundAssets(Pack& pack) {
    // Taps: a soft falling blip for most buttons, a two-note chirp for the selection screen.
    addEffect(pack, "tap button.mp3", {"synth", "0.08", "sine", "1500-600"},
              {"fade", "q", "0.003", "0.08", "0.05"});
    addEffect(pack, "Tap Button.mp3",
              {"synth", "0.05", "triangle", "990", ":", "synth", "0.1", "triangle", "1480"},
              {"fade", "0.002", "0.15", "0.06"});
    // A rising sparkling arpeggio: a step is done.
    addEffect(pack, "tool_particle.mp3",
              {"synth", "0.07", "pluck", "C6", ":", "synth", "0.07", "pluck", "E6", ":", "synth", "0.07",
               "pluck", "G6", ":", "synth", "0.5", "pluck", "C7"},
              {"pad", "0", "0.3", "reverb", "40"});
    addEffect(pack, "Cucumber put.mp3", {"synth", "0.18", "sine", "380-110"},
              {"fade", "q", "0.002", "0.18", "0.15"}, -4);
    addEffect(pack, "pimple remove.mp3", {"synth", "0.1", "sine", "1100-180"},
              {"fade", "q", "0.001", "0.1", "0.07"});
    addEffect(pack, "eyebrow hair pick.mp3", {"synth", "0.09", "pluck", "A7"},
              {"highpass", "1500", "fade", "0", "0.09", "0.05"});
    // Running water, looped while the shower is held.
    addEffect(pack, "Shower.mp3", {"synth", "3", "pinknoise"},
              {"highpass", "500", "lowpass", "7000", "tremolo", "9", "15", "fade", "0.05", "3", "0.05"}, -5);
    // Rubbing: a squelchy cream, a brisk towel.
    addEffect(pack, "Cream_mask.mp3", {"synth", "1.05", "brownnoise"},
              {"bandpass", "500", "400", "tremolo", "7", "80", "fade", "0.05", "1.05", "0.25"});
    addEffect(pack, "towel RUB.mp3", {"synth", "0.78", "whitenoise"},
              {"bandpass", "1800", "1200", "tremolo", "11", "85", "fade", "0.03", "0.78", "0.2"});
    // Hissing steam over a low hum.
    addEffect(pack, "steam machine.mp3",
              {"synth", "1.95", "whitenoise", "synth", "1.95", "sine", "amod", "0.7", "60"},
              {"highpass", "1800", "fade", "0.25", "1.95", "0.4"}, -5);
    // A gentle rolling shimmer for the under-eye roller.
    addEffect(pack, "EyeDarkCercleRmv.mp3",
              {"synth", "0.45", "sine", "500-700", ":", "synth", "0.45", "sine", "700-500", ":", "synth",
               "0.45", "sine", "500-700", ":", "synth", "0.45", "sine", "700-500"},
              {"tremolo", "18", "30", "fade", "0.05", "1.8", "0.3"}, -9);

    addVoice(pack, "perfect.mp3", "Perfect!", 65);
    addVoice(pack, "Vary_Good.mp3", "Very good!", 65);
    addVoice(pack, "Well_Done.mp3", "Well done!", 65);
    addVoice(pack, "amzing.mp3", "Amazing!", 70);
    addVoice(pack, "Excellent.mp3", "Excellent!", 65);
    addVoice(pack, "GOOD_JOB.mp3", "Good job!", 65);
    addVoice(pack, "owsome.mp3", "Awesome!", 70);
    addVoice(pack, "zenobra.mp3", "Beauty Salon!", 75);
    addMusic(pack);
}

}  // namespace gen
