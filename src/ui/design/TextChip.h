#pragma once

#include <QLabel>
#include <QRectF>

class QPainter;

namespace quellora::ui {

// A dark capsule hugging one short line of text, where the sky behind the
// line can be nearly as bright as the text itself (the dawn's glow, a
// daylight sky): small gold and pale texts read on it at 4.5:1 or more
// however bright the sky.
inline constexpr qreal textChipOpacity = 0.55;
// How far the capsule reaches above and below the line; its ends are round
// and reach half its height beyond the text.
inline constexpr qreal textChipBleed = 2;

// The capsule alone, filling `chip`.
void paintTextChip(QPainter& painter, const QRectF& chip);

// A label whose line sits on such a capsule.
class ChipLabel final : public QLabel {
public:
    explicit ChipLabel(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fitMargins();
};

} // namespace quellora::ui
