/*
 * Fades widgets in and out by giving them a graphics effect and running an animation that belongs
 * to it. Both transitions share one helper and differ in the look they compute and in what they do
 * at the end: drop the effect, or delete the widget. The effect's presence on the widget is also
 * what marks a transition as running.
 */
#include "ui/ringing/RingTransitions.h"

#include "ui/design/Easing.h"

#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace quellora::ui {

namespace {

// Runs `look(t)` for t from 0 to 1 on an effect owned by `widget`, then `done`.
void animate(QWidget* widget, int durationMs, std::function<void(FadeScaleEffect&, qreal)> look,
             std::function<void(QWidget&, FadeScaleEffect*)> done)
{
    auto* effect = new FadeScaleEffect;
    // Set before the effect is installed, so the widget is not drawn at full opacity first.
    look(*effect, 0);
    // The widget owns the effect and deletes any earlier one along with its child animation, so a
    // new transition stops a running one before that one finishes.
    widget->setGraphicsEffect(effect);
    auto* animation = new QVariantAnimation(effect);
    // A duration of zero or less becomes 1 ms.
    animation->setDuration(std::max(durationMs, 1));
    animation->setEasingCurve(easeInOut());
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    QPointer<FadeScaleEffect> guarded = effect;
    QObject::connect(animation, &QVariantAnimation::valueChanged, effect, [guarded, look](const QVariant& value) {
        if (guarded)
            look(*guarded, value.toDouble());
    });
    QPointer<QWidget> target = widget;
    QObject::connect(animation, &QVariantAnimation::finished, widget, [target, guarded, done] {
        // Finish outside the animation's own signal: finishing deletes it.
        QMetaObject::invokeMethod(
            target,
            [target, guarded, done] {
                // The widget may be gone by the time the queued call runs, and the effect may have
                // been replaced, in which case `guarded` is null.
                if (target)
                    done(*target, guarded);
            },
            Qt::QueuedConnection);
    });
    animation->start();
}

} // namespace

FadeScaleEffect::FadeScaleEffect(QObject* parent) : QGraphicsEffect(parent) {}

void FadeScaleEffect::setLook(qreal opacity, qreal scale)
{
    m_opacity = opacity;
    m_scale = scale;
    update();
}

void FadeScaleEffect::draw(QPainter* painter)
{
    // At full opacity and size the source is drawn directly, without going through a pixmap.
    if (m_opacity >= 1 && m_scale == 1) {
        drawSource(painter);
        return;
    }
    if (m_opacity <= 0)
        return;
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset);
    if (pixmap.isNull())
        return;
    painter->save();
    // Multiplied, so an opacity already set on the painter still counts.
    painter->setOpacity(painter->opacity() * m_opacity);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // The pixmap's size is in device pixels: 400 × 200 at a ratio of 2 covers 200 × 100 logical
    // units.
    const QRectF target(QPointF(offset), QSizeF(pixmap.size()) / pixmap.devicePixelRatio());
    // Moving the centre to the origin and back makes the scale leave the centre in place.
    painter->translate(target.center());
    painter->scale(m_scale, m_scale);
    painter->translate(-target.center());
    painter->drawPixmap(target.topLeft(), pixmap);
    painter->restore();
}

void fadeIn(QWidget* widget, int durationMs, qreal fromScale)
{
    if (!widget)
        return;
    animate(
        widget, durationMs,
        [fromScale](FadeScaleEffect& effect, qreal t) { effect.setLook(t, fromScale + (1 - fromScale) * t); },
        [](QWidget& done, FadeScaleEffect* effect) {
            // Removes the effect only if it is still the widget's own, so a later transition is
            // left alone. Removal deletes the effect and its animation, and isTransitioning()
            // turns false.
            if (effect && done.graphicsEffect() == effect)
                done.setGraphicsEffect(nullptr);
        });
}

void fadeOutAndDelete(QWidget* widget, int durationMs, qreal toScale)
{
    if (!widget)
        return;
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    animate(
        widget, durationMs,
        [toScale](FadeScaleEffect& effect, qreal t) { effect.setLook(1 - t, 1 + (toScale - 1) * t); },
        [](QWidget& done, FadeScaleEffect*) { done.deleteLater(); });
}

bool isTransitioning(const QWidget* widget)
{
    return widget && qobject_cast<const FadeScaleEffect*>(widget->graphicsEffect()) != nullptr;
}

} // namespace quellora::ui
