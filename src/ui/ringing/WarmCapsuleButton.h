#pragma once

#include <QAbstractButton>
#include <QVariantAnimation>

namespace quellora::ui {

// The wake-up screen's main buttons ("Amen", "Start my day"): dark bold text
// on a capsule filled with the orange button gradient, no other chrome.
// `padding` is the space around the text; the optional coral shadow sits
// below the capsule. The button can fade in and out as a whole.
class WarmCapsuleButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        QSizeF padding;      // left/right and top/bottom
        bool shadow = false; // a soft coral shadow 6 points below
    };

    WarmCapsuleButton(const QString& text, Look look, QWidget* parent = nullptr);

    qreal opacity() const { return m_opacity; }
    // Draws the button at `scale` of its design size: text, padding and shadow.
    void setScale(qreal scale);
    qreal scale() const { return m_scale; }
    void setOpacity(qreal opacity);
    // Fades to fully shown or hidden over `millis`; a hidden button takes no clicks.
    void fadeTo(bool shown, int millis);

    QSize sizeHint() const override;
    // The space the shadow needs around the capsule.
    QMargins shadowMargins() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Only the capsule takes clicks, never its shadow.
    bool hitButton(const QPoint& pos) const override;

private:
    Look m_look;
    qreal m_opacity = 1;
    qreal m_scale = 1;
    QVariantAnimation m_fade;
};

} // namespace quellora::ui
