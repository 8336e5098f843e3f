#pragma once

#include "ui/design/SkyGlass.h"

#include <QWidget>

namespace quellora::ui {

class SurfaceRim;

// The frosted-glass container of a card's content. On the dark window it is a
// translucent white plate with a hairline rim; on a sky screen it becomes the
// dark violet sky glass with corners of at least 18 points. It adds no
// padding: the content fills it.
class DOVGlass : public QWidget {
    Q_OBJECT
public:
    explicit DOVGlass(qreal radius = 20, GlassWeight weight = GlassWeight::regular, QWidget* content = nullptr,
                      QWidget* parent = nullptr);

    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    qreal radius() const { return m_radius; }
    GlassWeight weight() const { return m_weight; }
    void setWeight(GlassWeight weight);
    // The corner radius actually drawn: at least 18 over the sky.
    qreal effectiveRadius() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_radius;
    GlassWeight m_weight;
    QWidget* m_content = nullptr;
    SurfaceRim* m_rim = nullptr;
};

} // namespace quellora::ui
