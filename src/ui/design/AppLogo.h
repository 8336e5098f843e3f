#pragma once

#include <QIcon>
#include <QWidget>

namespace quellora::ui {

// The application's mark at `size`: its icon when it has one, else a drawn
// rounded square shaded dawn-gold to coral with a white sunrise, clipped to
// corners of 0.22 of the size. Decoration only: hidden from assistive tools.
void paintAppLogo(QPainter& painter, const QRectF& rect, const QIcon& icon);

class AppLogo : public QWidget {
    Q_OBJECT
public:
    explicit AppLogo(qreal size, QWidget* parent = nullptr);
    qreal logoSize() const { return m_size; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_size;
};

// Gives a clickable view the pointing-hand pointer while the mouse is over it.
void applyLinkCursor(QWidget* widget);

} // namespace quellora::ui
