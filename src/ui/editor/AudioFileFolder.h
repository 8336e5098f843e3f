#pragma once

#include <QString>

namespace quellora::ui {

// Where the chooser of a sound file opens: the user's music folder (the XDG
// user folder, ~/Music unless the user named another) when it exists, else
// the home folder. Never the program's working folder, which a user did not
// pick and may not even be able to read.
QString audioFileStartFolder();

} // namespace quellora::ui
