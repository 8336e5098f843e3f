#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <vector>

namespace quellora::ui {

// The soft light around the evolving companion: shadows of zero offset of
// the companion's layer, one or two colours under one another. The layer's
// shape is taken at half its resolution and blurred there; drawn stretched
// back over the layer, the glow looks the same at a fraction of the cost,
// which a full-screen scene needs at every display refresh.
class EvolutionGlow {
public:
    struct Shadow {
        QColor colour;
        double opacity = 0;
        double radius = 0; // in points, about twice the blur's deviation
    };

    // The glow and where it lies on a grid of half the layer's pixels; and
    // where the layer itself has anything, in its own pixels.
    struct Made {
        QImage glow;
        QRect area;
        QRect shape;
    };

    // The glow of `layer` (premultiplied), `scale` pixels a point: `inner`
    // over `outer`. Empty areas when the layer is empty.
    Made make(const QImage& layer, qreal scale, const Shadow& inner, const Shadow& outer);

private:
    std::vector<std::uint8_t> m_shape;
    std::vector<std::uint8_t> m_inner;
    std::vector<std::uint8_t> m_outer;
    std::vector<std::uint8_t> m_work;
    std::vector<int> m_sums;
};

} // namespace quellora::ui
