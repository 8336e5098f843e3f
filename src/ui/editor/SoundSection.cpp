/*
 * Turns clicks and drags on the sound controls into calls on the editor controller, and draws the
 * result from the controller's draft and sound mode. The handlers don't restyle the chips
 * themselves. refresh() does that, reading the mode once and using it to light the chips and to
 * show or hide the video row and the import notice. Volume and the extra-loud switch run both
 * ways, so their paths are guarded to keep a refresh from being written back as if it were the
 * user's edit.
 */
#include "ui/editor/SoundSection.h"

#include "core/editor/AlarmEditorController.h"
#include "ui/design/Dov.h"
#include "ui/design/FlowChips.h"
#include "ui/design/Fonts.h"
#include "ui/design/QtText.h"
#include "ui/design/SelectChip.h"
#include "ui/design/Slider.h"
#include "ui/design/SwitchRow.h"
#include "ui/design/SymbolView.h"
#include "ui/editor/EditorControls.h"
#include "ui/editor/VideoRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace quellora::ui {

namespace {

// Slider positions are whole numbers, so a volume from 0 to 1 is scaled by this: position 735 is
// stored as 0.735.
constexpr int volumeSteps = 1000; // fine enough to read as continuous

QWidget* extraLoudLabel(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(2);
    stack->addWidget(symbolTitle(QStringLiteral("speaker.wave.3.fill"), QStringLiteral("Extra loud if ignored"), box));
    stack->addWidget(editorText(QStringLiteral("After 30 seconds without you."), 11, QFont::Normal, DOV::C::fg2, box));
    return box;
}

} // namespace

SoundSection::SoundSection(editor::AlarmEditorController& editor, FilePicker pickFile, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_pickFile(std::move(pickFile))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* chipBox = new QWidget(this);
    auto* chips = new FlowChips(8, chipBox);
    // The chips are stored in the order of allSynthTones, and refresh() relies on that to match a
    // chip to its tone by index.
    for (const SynthTone tone : allSynthTones) {
        auto* chip = new SelectChip(
            qtText(displayName(tone)), {}, false, [this, tone] { m_editor.chooseTone(tone); }, chipBox);
        m_tones.push_back(chip);
        chips->addWidget(chip);
    }
    m_video = new SelectChip(
        QStringLiteral("YouTube"), QStringLiteral("play.rectangle.fill"), false, [this] { m_editor.openVideoRow(); },
        chipBox);
    m_video->setObjectName(QStringLiteral("videoChip"));
    chips->addWidget(m_video);
    m_custom = new SelectChip(
        QString(), QStringLiteral("folder"), false, [this] { pickCustomSound(); }, chipBox);
    m_custom->setObjectName(QStringLiteral("customSound"));
    chips->addWidget(m_custom);
    column->addWidget(chipBox);
    m_videoRow = new VideoRow(editor, this);
    column->addWidget(m_videoRow);

    m_notice = new QWidget(this);
    auto* notice = new QHBoxLayout(m_notice);
    notice->setContentsMargins(0, 0, 0, 0);
    notice->setSpacing(8);
    // Both symbols are placed in the row, and refresh() shows one of them at a time.
    m_savedSymbol = new SymbolView(QStringLiteral("checkmark.circle.fill"), 13, DOV::C::success, m_notice);
    m_warningSymbol = new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), 13, DOV::C::orange, m_notice);
    m_noticeText = editorText({}, 11, QFont::Normal, DOV::C::fg2, m_notice);
    auto* remove = new QPushButton(QStringLiteral("Remove"), m_notice);
    remove->setObjectName(QStringLiteral("removeCustomSound"));
    remove->setFlat(true);
    remove->setCursor(Qt::PointingHandCursor);
    remove->setStyleSheet(QStringLiteral("QPushButton { color: #FF9A4D; font-size: 11px; font-weight: 600;"
                                         " border: none; background: transparent; }"));
    connect(remove, &QPushButton::clicked, this, [this] { m_editor.removeCustomSound(); });
    notice->addWidget(m_savedSymbol, 0, Qt::AlignTop);
    notice->addWidget(m_warningSymbol, 0, Qt::AlignTop);
    notice->addWidget(m_noticeText, 1);
    notice->addWidget(remove, 0, Qt::AlignTop);
    column->addWidget(m_notice);

    m_error = editorText({}, 11, QFont::DemiBold, DOV::C::danger, this);
    m_error->setObjectName(QStringLiteral("soundImportError"));
    column->addWidget(m_error);

    auto* volumeRow = new QHBoxLayout;
    volumeRow->setSpacing(8);
    volumeRow->addWidget(new SymbolView(QStringLiteral("speaker.wave.1"), 13, DOV::C::fg2, this));
    m_volume = accentSlider(0, volumeSteps, this);
    m_volume->setObjectName(QStringLiteral("volume"));
    volumeRow->addWidget(m_volume, 1);
    volumeRow->addWidget(new SymbolView(QStringLiteral("speaker.wave.3"), 13, DOV::C::fg2, this));
    m_percent = editorText({}, 12, QFont::DemiBold, DOV::C::fg3, this);
    m_percent->setWordWrap(false);
    m_percent->setFixedWidth(40);
    m_percent->setAlignment(Qt::AlignCenter);
    volumeRow->addWidget(m_percent);
    m_play = new IconButton(QStringLiteral("play.circle.fill"), 26, 18, DOV::C::accent, Qt::transparent, this);
    m_play->setObjectName(QStringLiteral("playPreview"));
    volumeRow->addWidget(m_play);
    column->addLayout(volumeRow);
    // A press is reported apart from the values, so the controller hears that a drag has begun
    // before the drag's changes arrive. Keyboard steps change the value without a press.
    connect(m_volume, &QSlider::sliderPressed, this, [this] { m_editor.volumeDragBegan(); });
    // valueChanged also fires when code moves the slider, which is why refresh() blocks the
    // signals while it sets the value.
    connect(m_volume, &QSlider::valueChanged, this,
            [this](int value) { m_editor.setVolume(static_cast<double>(value) / volumeSteps); });
    connect(m_play, &QAbstractButton::clicked, this, [this] { m_editor.playOrStop(); });

    m_extraLoud = new DOVSwitchRow(extraLoudLabel(this), QStringLiteral("Extra loud if ignored"),
                                   editor.draft().extraLoud, DOVSwitchStyle{}, this);
    connect(m_extraLoud, &DOVSwitchRow::toggled, this, [this](bool on) {
        // When refresh() sets the switch from the draft, the two already agree, so only a real
        // change gets through to the controller.
        if (on != m_editor.draft().extraLoud)
            m_editor.setExtraLoud(on);
    });
    column->addWidget(m_extraLoud);
    // This comes last because refresh() uses the widgets created above, including the extra-loud
    // row.
    refresh();
}

// Leaves video mode before asking for a file, so that step happens even when the picker comes back
// with nothing.
void SoundSection::pickCustomSound()
{
    m_editor.leaveVideo();
    // With no picker function set, the controller gets the same empty result as from a picker that
    // returned no file. The picker is given this widget as its parent.
    m_editor.importPicked(m_pickFile ? m_pickFile(this) : std::nullopt);
}

void SoundSection::refresh()
{
    const Alarm& draft = m_editor.draft();
    const editor::SoundMode mode = m_editor.soundMode();
    // A tone chip needs both tests: the draft still holds a tone value in the video and custom
    // modes, and without the mode test that chip would stay lit beside the active one.
    for (std::size_t i = 0; i < m_tones.size(); ++i)
        m_tones[i]->setSelected(mode == editor::SoundMode::tone && draft.sound.tone == allSynthTones[i]);
    m_video->setSelected(mode == editor::SoundMode::video);
    m_videoRow->setVisible(mode == editor::SoundMode::video);
    // The row is refreshed even while hidden, so its content is current when it is shown.
    m_videoRow->refresh();
    m_custom->setText(QString::fromStdString(editor::customChipTitle(draft)));
    m_custom->setSelected(mode == editor::SoundMode::custom);
    // The title can change with the draft and so can the chip's width, so the layout is told to
    // measure it again.
    m_custom->updateGeometry();

    m_notice->setVisible(mode == editor::SoundMode::custom);
    if (mode == editor::SoundMode::custom) {
        // A managed filename is what counts as saved: with one the tick is shown, without one the
        // warning triangle.
        const bool saved = draft.sound.managedFilename.has_value();
        m_savedSymbol->setVisible(saved);
        m_warningSymbol->setVisible(!saved);
        m_noticeText->setText(qtText(editor::customSoundNotice(draft.sound)));
    }
    // The error doesn't depend on the sound mode, so a failed import can be reported while a tone
    // is still selected.
    const auto& error = m_editor.soundImportError();
    m_error->setVisible(error.has_value());
    m_error->setText(error ? QString::fromStdString(*error) : QString());

    // Rounds to the nearest position rather than cutting, since a product such as 734.9999 would
    // otherwise land one step low.
    const int sliderValue = static_cast<int>(std::lround(draft.volume * volumeSteps));
    // While the user holds the handle it is left alone, so a refresh during a drag can't pull it
    // away.
    if (!m_volume->isSliderDown() && m_volume->value() != sliderValue) {
        // Without the blocker, a refresh could alter the draft: a volume of 0.7354 gives position
        // 735, which would be sent back as 0.735.
        const QSignalBlocker quiet(m_volume);
        m_volume->setValue(sliderValue);
    }
    m_percent->setText(QString::number(editor::volumePercent(draft.volume)) + QLatin1Char('%'));
    m_playing = m_editor.soundPreviewPlaying();
    m_play->setSymbol(m_playing ? QStringLiteral("stop.circle.fill") : QStringLiteral("play.circle.fill"));
    if (m_extraLoud->isOn() != draft.extraLoud)
        m_extraLoud->setOn(draft.extraLoud);
}

} // namespace quellora::ui
