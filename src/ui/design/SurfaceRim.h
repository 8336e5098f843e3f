#pragma once

#include <QWidget>

#include <functional>

namespace quellora::ui {

// A click-through layer kept above a container's children, so a card's rim
// is drawn over its content as well as around it.
class SurfaceRim : public QWidget {
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter&, const QRectF&)>;
    SurfaceRim(QWidget* host, Painter paint);

    // Called by the host when its children change or it resizes.
    void follow();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Painter m_paint;
};

} // namespace quellora::ui
