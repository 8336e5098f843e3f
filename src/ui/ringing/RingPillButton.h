#pragma once

#include "ui/design/Dov.h"

#include <QAbstractButton>
#include <QFont>

#include <optional>

namespace quellora::ui {

// How one of the ring screen's capsule buttons looks: an optional symbol, a
// text and an optional trailing text in a row, padded on a capsule with a
// fill (or gradient), an optional hairline border and an optional soft shadow.
struct PillLook {
    QString symbol;
    QString text;
    QString trailing;
    QColor trailingColour;
    QFont font;
    QColor textColour;
    qreal paddingX = 0;
    qreal paddingY = 0;
    qreal spacing = 8;
    QColor fill;
    std::optional<GradientToken> gradient;
    QColor border = Qt::transparent;
    QColor shadowColour = Qt::transparent;
    qreal shadowRadius = 0;
    QPointF shadowOffset;

    bool operator==(const PillLook&) const = default;
};

// `look` at `scale` of its design size: text, padding, spacing and shadow;
// the text no smaller than minimumTextPixels unless designed smaller.
PillLook scaledPillLook(PillLook look, qreal scale);

// The capsule's own size, without its shadow.
QSizeF pillSize(const PillLook& look);
// Draws the capsule (its shadow included) with the capsule filling `rect`.
void paintPill(QPainter& painter, const PillLook& look, const QRectF& rect);
// Where the text's line goes in a capsule filling `rect`.
QRectF pillTextRect(const PillLook& look, const QRectF& rect);
// Where the trailing text's line goes in a capsule filling `rect` (empty
// without one).
QRectF pillTrailingRect(const PillLook& look, const QRectF& rect);

// The buttons of the ring screen.
PillLook startButtonLook(const QString& label);
PillLook snoozePillLook(const QString& text, const QString& left);
PillLook awakeButtonLook();
PillLook previewExitLook();
// Capsules that are painted, not clicked.
PillLook ambientCapsuleLook();
PillLook previewBadgeLook();

// A capsule button. Its widget leaves room for the shadow around the
// capsule; only the capsule takes clicks.
class RingPillButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit RingPillButton(PillLook look, QWidget* parent = nullptr);

    const PillLook& look() const { return m_look; }
    void setLook(PillLook look);
    // Moves on with every new look: what a picture of the pill is kept by.
    int lookChanges() const { return m_lookChanges; }
    // The screen under the button paints its look into the picture it keeps
    // of itself; the button then only takes the clicks.
    void setDrawnByScreen(bool drawn) { m_drawnByScreen = drawn; }
    bool isDrawnByScreen() const { return m_drawnByScreen; }
    // The capsule inside the widget.
    QRectF capsuleRect() const;
    // Where the widget goes so its capsule fills `capsule` (parent coordinates).
    QRect geometryFor(const QRectF& capsule) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    int shadowMargin() const;

    PillLook m_look;
    bool m_drawnByScreen = false;
    int m_lookChanges = 0;
};

} // namespace quellora::ui
