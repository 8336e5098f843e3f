// Writes the interface's effect sounds, one WAVE file per sound named by its
// resource name, into the folder given as the only argument. Run by the build.
#include "core/sound/EffectSoundSynth.h"
#include "core/sound/WavFile.h"

#include <filesystem>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make-effect-sounds <folder>\n";
        return 64;
    }
    const std::filesystem::path folder(argv[1]);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const auto sound : quellora::EffectSoundSynth::allAppSounds) {
        const auto path = folder / (std::string(quellora::appSoundName(sound)) + ".wav");
        const auto buffer = quellora::AudioBuffer::fromMono(quellora::EffectSoundSynth::samples(sound));
        const auto status = buffer ? quellora::WavFile::write(*buffer, path.string())
                                   : quellora::Status::failure("no samples for " + path.string());
        if (!status) {
            std::cerr << "make-effect-sounds: " << status.message() << '\n';
            return 1;
        }
    }
    return 0;
}
