#pragma once

#include "core/companion/EvolutionCommandLine.h"
#include "core/companion/EvolutionMoviePlan.h"
#include "core/util/Result.h"

#include <string>

namespace quellora::platform {
class MovieTools;
}

namespace quellora::app {

// "--render-evolution [folder] [--from n] [--to n] [--max-bytes n]": the
// companion's evolution rendered without a display into the folder: the
// movie "evolution.mp4" (H.264 and AAC), its sound "evolution.wav" and seven
// stills. Prints "Wrote " and the movie's path and returns 0, or prints
// "Render failed: " and the reason and returns 1.
int runEvolutionRender(int argc, char** argv);

// How long and how large the movie is: the program always renders the full
// scene; a test may ask for a smaller picture.
struct EvolutionRenderSettings {
    int frameCount = EvolutionMoviePlan::movieFrameCount;
    EvolutionMoviePlan::PictureSize picture{EvolutionMoviePlan::movieWidth, EvolutionMoviePlan::movieHeight};
    // Threads that draw frames; 0 for one per processor.
    int workers = 0;
};

// Renders the request's files and returns the movie's absolute path. Needs a
// QGuiApplication (for the fonts) and must be called on its thread. Only
// the render's own files in the folder are replaced; a failed render leaves
// no movie behind.
Result<std::string> renderEvolution(const EvolutionRenderRequest& request, platform::MovieTools& tools,
                                    const EvolutionRenderSettings& settings = {});

} // namespace quellora::app
