#pragma once

#include "core/companion/EvolutionFrame.h"

#include <QImage>
#include <QSize>

#include <mutex>

namespace quellora::ui {

// The pictures of the evolution movie: the scene over the sunrise sky with a
// darkened rim. The sky is not quite opaque, and a picture keeps that slight
// alpha (the stills are written so); its premultiplied colours are the
// picture over black, which is what the movie encoder takes when it drops the
// alpha. The sky and its rim do not change with t, so they are painted once;
// the scene's dimmer holds still through most of it, so the sky under the
// dimmer is kept too, and every frame starts from a copy of that.
class EvolutionMoviePicture {
public:
    explicit EvolutionMoviePicture(QSize pixels);

    // One frame, one pixel a point. May be called from several threads at once.
    QImage render(const EvolutionFrame& frame) const;

    const QImage& backdrop() const { return m_backdrop; }

private:
    QImage dimmedBackdrop(const EvolutionFrame& frame) const;

    QImage m_backdrop;
    // The sky under the last dimmer that two frames asked for.
    struct Dimmed {
        double dimmer = -1;
        QImage picture;
        double lastAsked = -1;
    };
    mutable std::mutex m_mutex;
    mutable Dimmed m_dimmed;
};

} // namespace quellora::ui
