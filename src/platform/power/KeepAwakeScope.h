#pragma once

namespace quellora::platform {

// What a keep-awake hold keeps from happening. Before a ring only sleep: the
// screen may still blank and lock through the night. While a ring window is
// on screen the display must stay lit, so idle too.
enum class KeepAwakeScope { Sleep, SleepAndIdle };

} // namespace quellora::platform
