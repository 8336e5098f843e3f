/*
 * Lets the user choose, order and grade the missions of the draft alarm. Chips, row buttons and
 * the slider never change the widgets' state themselves: each passes a change to the controller's
 * edit(), and refresh() later reads the draft and brings the widgets into line. The chips and the
 * slider live as long as the section, while the numbered rows are thrown away and rebuilt when the
 * list or the difficulty differs from what was last shown.
 */
#include "ui/editor/MissionsSection.h"

#include "core/editor/AlarmEditorController.h"
#include "ui/design/ContinuousRect.h"
#include "ui/design/Dov.h"
#include "ui/design/FlowChips.h"
#include "ui/design/Fonts.h"
#include "ui/design/QtText.h"
#include "ui/design/SelectChip.h"
#include "ui/design/Slider.h"
#include "ui/design/SymbolView.h"
#include "ui/editor/EditorControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace quellora::ui {

namespace {

// A row of the list on its faint rounded plate.
class MissionRow final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(continuousRoundedRect(rect(), 9), DOV::C::glass1);
    }
};

// The difficulty on an accent capsule.
class Badge final : public QLabel {
public:
    Badge(const QString& label, QWidget* parent) : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
        setText(label);
        setObjectName(QStringLiteral("difficultyBadge"));
        setFont(uiFont(10, QFont::DemiBold));
        // The margins count towards the label's size, which leaves room for the capsule's rounded
        // ends around the text.
        setContentsMargins(6, 2, 6, 2);
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, DOV::C::accent);
        setPalette(palette);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal radius = height() / 2.0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(DOV::C::accent, 0.16));
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
        // Ended explicitly because QLabel::paintEvent() opens its own painter on this widget, and
        // two may not be active at once. The capsule goes first so that the text lands on top of
        // it.
        painter.end();
        QLabel::paintEvent(event);
    }
};

} // namespace

// Builds both the empty state and the filled one; the refresh() at the end decides which of them
// shows.
MissionsSection::MissionsSection(editor::AlarmEditorController& editor, QWidget* parent)
    : QWidget(parent), m_editor(editor)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(editorText(QStringLiteral("None: one tap stops it."), 12, QFont::Normal, DOV::C::fg2, this));

    auto* chipBox = new QWidget(this);
    auto* chips = new FlowChips(8, chipBox);
    // Chips are appended in the order of selectableMissionTypes, and refresh() pairs the two by
    // index, so neither may be reordered or filtered alone. The mission is captured by value
    // because the loop variable is gone by the time a chip is clicked.
    for (const MissionType mission : selectableMissionTypes) {
        auto* chip = new SelectChip(
            qtText(editor::missionTitle(mission)), qtText(editor::missionSymbol(mission)), false,
            [this, mission] { m_editor.edit([&](Alarm& alarm) { editor::toggleMission(alarm, mission); }); }, chipBox);
        m_chips.push_back(chip);
        chips->addWidget(chip);
    }
    column->addWidget(chipBox);

    m_hint = new QWidget(this);
    auto* hint = new QHBoxLayout(m_hint);
    hint->setContentsMargins(0, 0, 0, 0);
    hint->setSpacing(6);
    hint->addWidget(new SymbolView(QStringLiteral("hand.tap"), 11, DOV::C::accent, m_hint));
    hint->addWidget(
        editorText(QStringLiteral("No mission. One tap stops the alarm."), 12, QFont::Normal, DOV::C::fg2, m_hint), 1);
    column->addWidget(m_hint);

    m_list = new QWidget(this);
    m_list->setObjectName(QStringLiteral("missionList"));
    m_listRows = new QVBoxLayout(m_list);
    m_listRows->setContentsMargins(0, 0, 0, 0);
    m_listRows->setSpacing(6);
    column->addWidget(m_list);

    m_difficulty = new QWidget(this);
    auto* difficulty = new QVBoxLayout(m_difficulty);
    difficulty->setContentsMargins(0, 0, 0, 0);
    difficulty->setSpacing(4);
    auto* heading = new QHBoxLayout;
    heading->addWidget(editorText(QStringLiteral("Difficulty"), 12, QFont::Medium, DOV::C::fg1, m_difficulty), 1);
    m_difficultyLabel = editorText({}, 12, QFont::DemiBold, DOV::C::accent, m_difficulty);
    m_difficultyLabel->setWordWrap(false);
    heading->addWidget(m_difficultyLabel);
    difficulty->addLayout(heading);
    m_slider = accentSlider(1, 5, m_difficulty);
    m_slider->setObjectName(QStringLiteral("difficulty"));
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    difficulty->addWidget(m_slider);
    // Any change of value counts as an edit, whether it came from the user or from code, which is
    // why refresh() silences the slider before moving it.
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        m_editor.edit([&](Alarm& alarm) { alarm.missionDifficulty = editor::sliderDifficulty(value); });
    });
    column->addWidget(m_difficulty);

    auto* preview = new QPushButton(QStringLiteral("Preview this mission"), this);
    preview->setObjectName(QStringLiteral("previewMission"));
    preview->setCursor(Qt::PointingHandCursor);
    preview->setFont(uiFont(13, QFont::DemiBold));
    preview->setStyleSheet(QStringLiteral("QPushButton { color: #FF9A4D; background: rgba(255,154,77,38);"
                                          " border: 1px solid rgba(255,154,77,90); border-radius: 7px;"
                                          " padding: 5px 12px; }"));
    connect(preview, &QPushButton::clicked, this, [this] { m_editor.preview(); });
    column->addSpacing(2);
    column->addWidget(preview, 0, Qt::AlignLeft);
    refresh();
}

// The view calls this after every change of the draft, including those made in other cards, so it
// must be cheap to repeat and must not edit the draft.
void MissionsSection::refresh()
{
    const Alarm& draft = m_editor.draft();
    const auto chosen = draft.chosenMissions();
    for (std::size_t i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setSelected(std::find(chosen.begin(), chosen.end(), selectableMissionTypes[i]) != chosen.end());
    m_hint->setVisible(chosen.empty());
    m_list->setVisible(!chosen.empty());
    m_difficulty->setVisible(!chosen.empty());
    m_difficultyLabel->setText(qtText(editor::difficultyLabel(draft.missionDifficulty)));
    // A difficulty outside 1 to 5 leaves the slider where it is, while the label still describes
    // the stored value. Setting 7 would be clamped to 5 and show a number the draft does not hold.
    if (draft.missionDifficulty >= 1 && draft.missionDifficulty <= 5 && m_slider->value() != draft.missionDifficulty) {
        // Without this, moving the slider to match the draft would come back through valueChanged
        // as a new edit. The block ends with this scope.
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(static_cast<int>(draft.missionDifficulty));
    }
    // Rows are replaced only when the missions, their order or the difficulty changed; the
    // difficulty counts because every row carries it on a badge. The new values are stored first,
    // since rebuildList() reads m_shownList.
    if (chosen != m_shownList || draft.missionDifficulty != m_shownDifficulty) {
        m_shownList = chosen;
        m_shownDifficulty = draft.missionDifficulty;
        rebuildList();
    }
}

void MissionsSection::rebuildList()
{
    // The rows go later: the click that changed the list may come from one.
    while (QLayoutItem* item = m_listRows->takeAt(0)) {
        if (QWidget* row = item->widget()) {
            // A row waiting for deleteLater() is still a child of the list, so it is hidden to
            // keep it from showing among the new rows.
            row->hide();
            row->deleteLater();
        }
        // takeAt() hands over the layout item, which does not own its widget, so the two are freed
        // separately.
        delete item;
    }
    const int count = static_cast<int>(m_shownList.size());
    for (int i = 0; i < count; ++i)
        m_listRows->addWidget(missionRow(i, m_shownList[static_cast<std::size_t>(i)], count));
}

// index counts from 0 while the number shown and the object name count from 1. The move buttons
// keep the index they were built with, which stays right because any change of order rebuilds all
// the rows.
QWidget* MissionsSection::missionRow(int index, MissionType mission, int count)
{
    auto* row = new MissionRow(m_list);
    row->setObjectName(QStringLiteral("missionRow%1").arg(index + 1));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(10, 7, 10, 7);
    line->setSpacing(10);
    auto* number = editorText(QString::number(index + 1), 12, QFont::Bold, DOV::C::fg3, row);
    number->setWordWrap(false);
    number->setFixedWidth(16);
    number->setAlignment(Qt::AlignCenter);
    line->addWidget(number);
    line->addWidget(new SymbolView(qtText(editor::missionSymbol(mission)), 12, DOV::C::accent, row));
    auto* title = editorText(qtText(editor::missionTitle(mission)), 13, QFont::Medium, DOV::C::fg1, row);
    title->setWordWrap(false);
    line->addWidget(title);
    line->addWidget(new Badge(qtText(editor::difficultyLabel(m_editor.draft().missionDifficulty)), row));
    line->addStretch(1);
    // Adds one button at the end of the line, so the calls below set the order from left to right.
    // It captures local variables by reference and must not be kept after this method returns.
    auto button = [&](const QString& symbol, std::function<void()> action, bool enabled) {
        auto* icon = new IconButton(symbol, 22, 11, DOV::C::fg2, DOV::C::glass2, row);
        icon->setEnabled(enabled);
        connect(icon, &QAbstractButton::clicked, this, std::move(action));
        line->addWidget(icon);
    };
    // The ends of the list cannot move outwards: of three rows, row 0 has no "up" and row 2 no
    // "down", and a single row has both disabled.
    button(
        QStringLiteral("chevron.up"),
        [this, index] { m_editor.edit([&](Alarm& alarm) { editor::moveMission(alarm, index, -1); }); }, index > 0);
    button(
        QStringLiteral("chevron.down"),
        [this, index] { m_editor.edit([&](Alarm& alarm) { editor::moveMission(alarm, index, +1); }); },
        index < count - 1);
    // Removes by mission and not by position, so it needs no index and is always enabled.
    button(
        QStringLiteral("xmark"),
        [this, mission] { m_editor.edit([&](Alarm& alarm) { editor::removeMission(alarm, mission); }); }, true);
    return row;
}

} // namespace quellora::ui
