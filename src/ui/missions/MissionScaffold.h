#pragma once

#include "ui/missions/CardShadow.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace quellora::ui {

// The card that frames every mission: the title, the instruction, the step
// dots when there are two steps or more, and the mission's own content, on a
// frosted glass card at most `maxWidth` wide. The card sits centred in the
// scaffold's rectangle and shrinks with a narrow window.
class MissionScaffold : public QWidget {
    Q_OBJECT
public:
    struct Progress {
        int done = 0;
        int total = 0;
    };

    static constexpr qreal padding = 32;
    static constexpr qreal spacing = 20;
    static constexpr qreal headerSpacing = 6;
    static constexpr qreal dotSize = 9;
    static constexpr qreal dotSpacing = 8;
    static constexpr qreal cornerRadius = 28;

    // Takes `content` as its child.
    MissionScaffold(QString title, QString instruction, std::optional<Progress> progress, qreal maxWidth,
                    QWidget* content, QWidget* parent = nullptr);

    // Lets the content draw `bleed` points past its slot on every side (a
    // glow, a shadow): the content widget is that much larger than its slot
    // and its size hint counts the bleed.
    void setContentBleed(int bleed);
    void setInstruction(const QString& instruction);
    void setProgress(std::optional<Progress> progress);
    const QString& title() const { return m_title; }
    const QString& instruction() const { return m_instruction; }
    std::optional<Progress> progress() const { return m_progress; }
    qreal maxWidth() const { return m_maxWidth; }
    QWidget* content() const { return m_content; }

    // Whether dots are drawn: only for two steps or more.
    bool showsDots() const { return m_progress && m_progress->total >= 2; }
    // The card in the scaffold's own coordinates.
    QRectF cardRect() const;
    // The centre of dot `index`, counting from 0.
    QPointF dotCentre(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Layout {
        QRectF card;
        QRectF title;
        QRectF instruction;
        QRectF dots;
        QRectF content;
    };
    Layout layoutFor(QSizeF area) const;
    qreal contentHeight(qreal width) const;
    void relayout();

    QString m_title;
    QString m_instruction;
    std::optional<Progress> m_progress;
    qreal m_maxWidth;
    QWidget* m_content;
    int m_bleed = 0;
    CardShadow m_shadow;
};

} // namespace quellora::ui
