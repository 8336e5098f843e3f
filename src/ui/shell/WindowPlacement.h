#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace quellora::ui {

// A window manager's frame is only known once it has framed the window; until
// then a title bar and thin borders of a common desktop are assumed.
inline constexpr QMargins assumedWindowFrame{4, 32, 4, 4};

// The client rectangle of a window whose frame must lie within `available`
// (a screen's area without its panels): `client` as it is where its frame
// fits, else no larger than the area allows and moved in by as little as
// needed. `frame` is what the window manager adds around the client.
QRect fitClientInto(const QRect& client, const QMargins& frame, const QRect& available);

// The client rectangle of a new window of `size` centred in `available`,
// fitted as above.
QRect centredClient(const QSize& size, const QMargins& frame, const QRect& available);

} // namespace quellora::ui
