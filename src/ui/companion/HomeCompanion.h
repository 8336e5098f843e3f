#pragma once

#include "ui/home/HomeServices.h"

namespace quellora::ui {

// The home screen's companion card drawn by the companion itself: a
// DuzavView that follows the card's look (stage, mood, animation, daylight,
// drowsiness and gaze).
CompanionHooks homeCompanionHooks();

} // namespace quellora::ui
