#pragma once

#include "core/companion/EvolutionCommandLine.h"
#include "ui/companion/EvolutionSequenceView.h"

#include <functional>
#include <memory>

class QScreen;

namespace quellora::ui {
class RingingWindow;
}

namespace quellora::app {

// "--preview-evolution [--from n] [--to n]": the companion's evolution played
// once over the sunrise sky, full screen and with its jingle, as a wake-up
// would play it. Ends with status 0 when the scene is over or at Escape; a
// stage that is no stage is refused in one line with status 1 before any
// window opens, and so is a session without a screen.
int runEvolutionPreview(int argc, char** argv);

// The preview's window covering `screen`, not shown yet. `onFinished` runs
// when the scene is over, `onEscape` at the Escape key.
std::unique_ptr<ui::RingingWindow> makeEvolutionPreviewWindow(EvolutionStages stages, QScreen* screen, TimePoint start,
                                                              ui::EvolutionSequenceView::Services services,
                                                              std::function<void()> onFinished,
                                                              std::function<void()> onEscape);

} // namespace quellora::app
