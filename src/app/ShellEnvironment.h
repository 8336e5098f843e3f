#pragma once

#include "app/ShellCallbacks.h"
#include "app/ShellLifeCycle.h"
#include "app/ShellReadOuts.h"
#include "app/ShellRequests.h"

namespace quellora::app {

// Everything the application delegate works with: the running program's life
// cycle, what it shows of it and what it asks of it. The composition root
// supplies the real one; tests a fake. The screens have their own
// (ScreenSources).
class ShellEnvironment : public ShellLifeCycle, public ShellReadOuts, public ShellRequests {};

} // namespace quellora::app
