#pragma once

#include "ui/design/SpringAnimator.h"

#include <QAbstractButton>

namespace quellora::ui {

// The push buttons of the screens: `primary` is the warm orange button of a
// screen's main action (with a soft orange glow beneath), `secondary` a glass
// button for the others. 38 points high; as wide as the label plus 18 points
// each side, or the full width offered. Pressing shrinks the
// button to 98 % and it springs back without overshoot.
class DOVButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Style {
        primary,
        secondary,
        // The glass of cards over the open sky (a dark violet plate), for a
        // secondary action that must read on a pale daytime sky too.
        skyGlass,
    };
    // How much of a disabled button shows.
    static constexpr qreal disabledOpacity = 0.4;
    enum class Sizing {
        fitLabel,  // as wide as the label
        fillWidth, // as wide as offered
    };

    DOVButton(const QString& text, Style style, Sizing sizing = Sizing::fitLabel, QWidget* parent = nullptr);

    Style buttonStyle() const { return m_style; }
    // A symbol of the kit drawn before the label in the label's colour; none when empty.
    void setSymbol(const QString& symbol);
    QString symbol() const { return m_symbol; }
    Sizing sizing() const { return m_sizing; }
    // The scale now drawn (1 at rest, 0.98 held down).
    qreal pressScale() const { return m_scale.value(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Style m_style;
    Sizing m_sizing;
    QString m_symbol;
    SpringAnimator m_scale;
};

// Draws a button of `style` with `text`, led by `symbol` when there is one,
// filling `rect` (before the press scale).
void paintButton(QPainter& painter, DOVButton::Style style, const QString& text, const QRectF& rect,
                 const QString& symbol = {});

} // namespace quellora::ui
