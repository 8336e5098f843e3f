#pragma once

#include <QWidget>

namespace quellora::ui {

// Any content on the sky's glass: the dark violet plate at `strength`
// opacity behind it and the fine gradient rim over it. No padding, no clip.
class SkyGlassPanel : public QWidget {
    Q_OBJECT
public:
    SkyGlassPanel(qreal cornerRadius, qreal strength, QWidget* parent = nullptr);

    qreal cornerRadius() const { return m_radius; }
    qreal strength() const { return m_strength; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_radius;
    qreal m_strength;
};

} // namespace quellora::ui
