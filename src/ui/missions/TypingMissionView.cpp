/*
 * Shows a phrase to type and marks each character as the user goes. Keys land in an all but
 * invisible line edit; its edits go to the mission, which decides what counts, and the field is
 * then set to what the mission kept. The content widget holds no progress of its own: at each
 * paint it lays the phrase out again from the mission's runs. Height, field position and painting
 * all rest on the same layout function, so they agree on where the lines break.
 */
#include "ui/missions/TypingMissionView.h"

#include "core/missions/SplitMix64Draw.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/missions/MissionFonts.h"
#include "ui/missions/MissionScaffold.h"
#include "ui/missions/MissionServices.h"
#include "ui/design/QtText.h"
#include "ui/missions/TabularText.h"

#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>

namespace quellora::ui {

namespace {

std::string pickPhrase(int difficulty, const MissionServices& services)
{
    SplitMix64Draw draw(missionSeed(services));
    return std::string(TypingMission::pickPhrase(difficulty, draw));
}

QFont phraseFont()
{
    return serifFont(30, QFont::Medium);
}
QFont counterFont()
{
    return uiFont(13, QFont::DemiBold);
}

QColor colourOf(TypingMark mark)
{
    switch (mark) {
    case TypingMark::typedRight:
        return Qt::white;
    case TypingMark::typedWrong:
        return colorFromHex(0xFF6B6B);
    case TypingMark::next:
        return DOV::C::dawnSun;
    case TypingMark::ahead:
        return DOV::C::fg3;
    }
    // Reached only by a value outside the four cases; it is drawn as text still ahead.
    return DOV::C::fg3;
}

// The phrase laid out in lines no wider than `width`, each run coloured and
// underlined as its mark says.
struct PhraseLayout {
    // Held by pointer because a QTextLayout can't be copied, while this struct is returned by
    // value.
    std::unique_ptr<QTextLayout> layout;
    qreal height = 0;
};

PhraseLayout layOutPhrase(const TypingMission& mission, qreal width)
{
    QString text;
    QList<QTextLayout::FormatRange> formats;
    for (const TypingRun& run : mission.runs()) {
        const QString character = qtText(run.character);
        QTextCharFormat format;
        format.setForeground(colourOf(run.mark));
        format.setFontUnderline(run.mark == TypingMark::typedWrong || run.mark == TypingMark::next);
        // The range starts at the text's length before the character is added, so the append must
        // come after. Lengths are in UTF-16 units: a character of two units at position 5 covers 5
        // and 6, and the next range starts at 7.
        formats.append({static_cast<int>(text.size()), static_cast<int>(character.size()), format});
        text += character;
    }
    PhraseLayout out;
    out.layout = std::make_unique<QTextLayout>(text, phraseFont());
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WordWrap);
    out.layout->setTextOption(option);
    out.layout->setFormats(formats);
    // Lines may only be created between beginLayout and endLayout. Each line needs its width
    // before its height is read, as the width decides how much text it takes.
    out.layout->beginLayout();
    qreal y = 0;
    for (QTextLine line = out.layout->createLine(); line.isValid(); line = out.layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height() + TypingMissionView::lineSpacing;
    }
    out.layout->endLayout();
    // Spacing belongs between lines, so the last one is taken off: three lines of height 36 bring
    // y to 132 and the height to 124. The max keeps the result from going below zero if no line
    // was made.
    out.height = std::max<qreal>(0, y - TypingMissionView::lineSpacing);
    return out;
}

} // namespace

// The coloured phrase over the hidden field, and the counter below; a click
// anywhere on it gives the field the focus back.
class TypingMissionView::Content : public QWidget {
public:
    Content(TypingMissionView& view) : m_view(view) { setAttribute(Qt::WA_TranslucentBackground); }

    bool hasHeightForWidth() const override { return true; }
    // Adds up the same parts that paintEvent stacks: the padded phrase, the gap and the counter.
    // The phrase part is rounded up so that a fraction of a point is not cut off at the bottom.
    int heightForWidth(int width) const override
    {
        return static_cast<int>(std::ceil(phraseBlockHeight(width))) + spacing + counterHeight();
    }
    QSize sizeHint() const override
    {
        const int width = static_cast<int>(phraseMaxWidth);
        return {width, heightForWidth(width)};
    }

    qreal phraseWidth(qreal width) const { return std::min(width, phraseMaxWidth); }
    qreal phraseBlockHeight(qreal width) const
    {
        return layOutPhrase(m_view.m_mission, phraseWidth(width)).height + 2 * phrasePadding;
    }
    static int counterHeight() { return QFontMetrics(counterFont()).height(); }

    // Puts the one-pixel field in the middle of the phrase block. It needs m_field, so the
    // constructor calls it once the field exists, and resizing repeats it because the block's
    // height depends on the width.
    void placeField()
    {
        const qreal block = phraseBlockHeight(width());
        m_view.m_field->setGeometry(width() / 2, static_cast<int>(block / 2), 1, 1);
    }

protected:
    void resizeEvent(QResizeEvent*) override { placeField(); }

    void mousePressEvent(QMouseEvent* event) override
    {
        m_view.m_field->setFocus(Qt::MouseFocusReason);
        event->accept();
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const qreal lineWidth = phraseWidth(width());
        const PhraseLayout phrase = layOutPhrase(m_view.m_mission, lineWidth);
        // The lines are centred within lineWidth, and this offset centres that column: 800 wide
        // with 560 of text starts at 120.
        phrase.layout->draw(&painter, QPointF((width() - lineWidth) / 2, phrasePadding));

        const qreal block = phrase.height + 2 * phrasePadding;
        painter.setPen(DOV::C::fg3);
        drawTabularText(painter, QRectF(0, block + spacing, width(), counterHeight()), Qt::AlignHCenter | Qt::AlignTop,
                        counterFont(), qtText(m_view.m_mission.counter()));
    }

private:
    TypingMissionView& m_view;
};

TypingMissionView::TypingMissionView(int difficulty, const MissionServices& services,
                                     std::function<void(MissionOutcome)> onComplete, QWidget* parent)
    : QWidget(parent), m_mission(pickPhrase(difficulty, services), std::move(onComplete))
{
    setObjectName(QStringLiteral("typingMission"));
    m_content = new Content(*this);

    m_field = new QLineEdit(m_content);
    m_field->setObjectName(QStringLiteral("typingField"));
    m_field->setFrame(false);
    m_field->setPlaceholderText(QString());
    m_field->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    m_field->setContextMenuPolicy(Qt::NoContextMenu);
    QPalette palette = m_field->palette();
    // Text and selection are made transparent as well as the background, so that nothing typed
    // shows through over the phrase.
    for (const auto role : {QPalette::Text, QPalette::Base, QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(role, Qt::transparent);
    m_field->setPalette(palette);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: transparent; border: none; }"));
    auto* faint = new QGraphicsOpacityEffect(m_field);
    faint->setOpacity(0.01);
    m_field->setGraphicsEffect(faint);
    // textEdited reports the user's edits but not setText, so the correction made in fieldEdited
    // does not call it again.
    connect(m_field, &QLineEdit::textEdited, this, &TypingMissionView::fieldEdited);
    m_content->placeField();

    m_scaffold = new MissionScaffold(qtText(TypingMission::title(difficulty)), qtText(TypingMission::instruction),
                                     std::nullopt, 480, m_content, this);
    setFocusProxy(m_field);
}

void TypingMissionView::fieldEdited(const QString& text)
{
    // The edit may complete the mission and run the owner's callback, which may delete this view;
    // no member may be touched after that without the check.
    const QPointer<TypingMissionView> alive(this);
    m_mission.edit(text.toStdString());
    if (!alive)
        return;
    // Text past the phrase's end was cut back: the field shows what counts.
    const QString kept = qtText(m_mission.typed());
    // Setting the text moves the cursor to the end, so it is left alone when nothing was cut.
    if (m_field->text() != kept)
        m_field->setText(kept);
    m_content->update();
}

void TypingMissionView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show made by the program sets the focus; spontaneous ones come from the
    // window system, such as a window being restored.
    if (m_appeared || event->spontaneous())
        return;
    m_appeared = true;
    // With the field as the timer's context, the call is dropped if the field is destroyed before
    // the delay ends.
    QTimer::singleShot(TypingMission::focusDelay, m_field,
                       [field = m_field] { field->setFocus(Qt::OtherFocusReason); });
}

void TypingMissionView::resizeEvent(QResizeEvent*)
{
    m_scaffold->setGeometry(rect());
}

} // namespace quellora::ui
