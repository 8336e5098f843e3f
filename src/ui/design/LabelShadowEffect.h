#pragma once

#include <QColor>
#include <QFont>
#include <QGraphicsEffect>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>

#include <optional>

class QLabel;

namespace quellora::ui {

// A soft drop shadow under a label's text, kept as a picture. A label over
// something animated is repainted many times a second, and blurring its text
// afresh each time (as the stock drop-shadow effect does) cost more than the
// animation beneath it; this one draws its text and shadow again only when
// what the label shows changes.
class LabelShadowEffect : public QGraphicsEffect {
public:
    // `blurRadius` is the platform's shadow radius in points, about twice the
    // Gaussian's sigma, as for every other soft shadow of the kit.
    LabelShadowEffect(QLabel* label, const QColor& colour, qreal blurRadius, QPointF offset);

    QRectF boundingRectFor(const QRectF& rect) const override;

    // How many times the picture has been made: once per look of the label.
    int picturesMade() const { return m_picturesMade; }

protected:
    void draw(QPainter* painter) override;
    void sourceChanged(ChangeFlags flags) override;

private:
    // Everything a plain text label's pixels depend on.
    struct Look {
        QString text;
        QFont font;
        QColor colour;
        QSize size;
        int alignment = 0;
        int textFormat = 0;
        bool wordWrap = false;
        bool enabled = true;
        int margin = 0;
        int indent = 0;
        qreal pixelRatio = 1;
        bool operator==(const Look&) const = default;
    };
    Look lookNow(qreal pixelRatio) const;

    // The label owns the effect, so it is there whenever the effect draws.
    QLabel* m_label;
    QColor m_colour;
    qreal m_blurRadius;
    QPointF m_offset;
    std::optional<Look> m_look;
    QImage m_picture;
    QPoint m_pictureOrigin;
    int m_picturesMade = 0;
};

} // namespace quellora::ui
