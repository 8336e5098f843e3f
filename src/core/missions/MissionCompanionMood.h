#pragma once

namespace quellora {

// How the companion beside a mission looks at the mission's progress: asleep
// below half of it, waking from half, happy once it is done.
enum class MissionCompanionMood { asleep, waking, happy };

} // namespace quellora
