#pragma once

#include "core/companion/EvolutionFrame.h"

#include <QImage>
#include <QSize>

namespace quellora::ui {

// The pictures of the evolution movie: the scene over the sunrise sky with a
// darkened rim. The sky is not quite opaque, and a picture keeps that slight
// alpha (the stills are written so); its premultiplied colours are the
// picture over black, which is what the movie encoder takes when it drops the
// alpha. The sky and its rim do not change with t, so they are painted once
// and every frame starts from a copy of them.
class EvolutionMoviePicture {
public:
    explicit EvolutionMoviePicture(QSize pixels);

    // One frame, one pixel a point. May be called from several threads at once.
    QImage render(const EvolutionFrame& frame) const;

    const QImage& backdrop() const { return m_backdrop; }

private:
    QImage m_backdrop;
};

} // namespace quellora::ui
