/*
 * Lets the user give a video link and choose a fallback tone, passing both to the editor
 * controller. Typed text and a submitted link take the same call with a different flag, and the
 * controller decides whether the link is wrong or a video is chosen. refresh() then swaps the link
 * field for the title and "Change" according to whether the draft has a video ID. An event filter
 * on the field keeps Return for the link instead of the editor's shortcut.
 */
#include "ui/editor/VideoRow.h"

#include "core/editor/AlarmEditorController.h"
#include "core/ringing/VideoService.h"
#include "core/shell/AppLinks.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/design/SymbolView.h"
#include "ui/editor/EditorControls.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quellora::ui {

namespace {

// The notice's two links, made only from the program's own fixed addresses.
QString noticeMarkup()
{
    // The colour is set on each link because the label's palette below covers only the plain text
    // around them.
    const QString link = QStringLiteral("<a style=\"color:%1\" href=\"%2\">%3</a>");
    const QString colour = DOV::C::dawnSun.name();
    // All three values go into one arg() call, which fills the places in a single pass. With
    // chained calls, a percent sequence inside an address could be taken for a place marker.
    // Escaping keeps characters such as & and quotes from breaking the href.
    return link.arg(colour, QString::fromStdString(VideoService::termsUrl()).toHtmlEscaped(), QStringLiteral("YouTube Terms"))
        + QStringLiteral(" and our ")
        + link.arg(colour, QString::fromStdString(links::privacyPolicy()).toHtmlEscaped(),
                   QStringLiteral("Privacy Policy"))
        + QStringLiteral(" apply.");
}

} // namespace

VideoRow::VideoRow(editor::AlarmEditorController& editor, QWidget* parent) : QWidget(parent), m_editor(editor)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(new SymbolView(QStringLiteral("play.rectangle.fill"), 14, withOpacity(Qt::red, 0.85), this));
    m_title = editorText({}, 12, QFont::DemiBold, DOV::C::fg1, this);
    m_title->setObjectName(QStringLiteral("videoTitle"));
    m_title->setWordWrap(false);
    top->addWidget(m_title, 1);
    m_change = new QPushButton(QStringLiteral("Change"), this);
    m_change->setFlat(true);
    m_change->setCursor(Qt::PointingHandCursor);
    m_change->setStyleSheet(QStringLiteral("QPushButton { color: #FF9A4D; font-size: 11px; font-weight: 600;"
                                           " border: none; background: transparent; }"));
    connect(m_change, &QPushButton::clicked, this, [this] { m_editor.changeVideo(); });
    top->addWidget(m_change);
    m_link = new QLineEdit(this);
    m_link->setObjectName(QStringLiteral("videoLink"));
    m_link->setPlaceholderText(QStringLiteral("Paste a YouTube link"));
    m_link->setFont(uiFont(12));
    m_link->setStyleSheet(QStringLiteral(
        "QLineEdit { background: rgba(255,255,255,18); color: rgba(255,255,255,245);"
        " border: 1px solid rgba(255,255,255,40); border-radius: 7px; padding: 4px 8px; }"));
    // Each keystroke passes false, while Return passes true, so the controller can tell unfinished
    // text from a link the user has submitted.
    connect(m_link, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_editor.setVideoLink(text.toStdString(), false); });
    connect(m_link, &QLineEdit::returnPressed, this,
            [this] { m_editor.setVideoLink(m_link->text().toStdString(), true); });
    // The key event is sent to the focused field and not to this row, so the row has to watch the
    // field to see it.
    m_link->installEventFilter(this);
    top->addWidget(m_link, 1);
    column->addLayout(top);

    m_error = editorText(QStringLiteral("Not a YouTube video link."), 11, QFont::DemiBold, DOV::C::danger, this);
    column->addWidget(m_error);

    m_notice = new QLabel(this);
    m_notice->setTextFormat(Qt::RichText);
    m_notice->setText(noticeMarkup());
    // The label opens a clicked link itself, so no linkActivated handler is connected.
    m_notice->setOpenExternalLinks(true);
    m_notice->setWordWrap(true);
    m_notice->setFont(uiFont(11));
    QPalette palette = m_notice->palette();
    palette.setColor(QPalette::WindowText, DOV::C::fg2);
    m_notice->setPalette(palette);
    column->addWidget(m_notice);

    auto* fallback = new QHBoxLayout;
    fallback->setSpacing(8);
    fallback->addWidget(editorText(QStringLiteral("If it can't play"), 12, QFont::Normal, DOV::C::fg2, this));
    m_fallback = new QComboBox(this);
    m_fallback->setFixedWidth(130);
    // Items follow the order of allSynthTones, so the handler below can turn an item's index
    // straight back into a tone.
    for (const SynthTone tone : allSynthTones) {
        const auto name = displayName(tone);
        m_fallback->addItem(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
    }
    // activated comes from the user's choice and not from setCurrentIndex(), so showing the
    // draft's tone in refresh() doesn't choose it again.
    connect(m_fallback, &QComboBox::activated, this,
            [this](int index) { m_editor.chooseFallbackTone(allSynthTones[static_cast<std::size_t>(index)]); });
    fallback->addWidget(m_fallback);
    fallback->addStretch(1);
    column->addLayout(fallback);
    refresh();
}

bool VideoRow::eventFilter(QObject* watched, QEvent* event)
{
    // Return in the link field checks the link; the editor's Return shortcut
    // (Save) must not take the key first.
    if (watched == m_link && event->type() == QEvent::ShortcutOverride) {
        // Return and the keypad's Enter are separate key codes in Qt, so both are tested.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            event->accept();
    }
    // Accepting the override only claims the key from the shortcuts. The event isn't swallowed
    // here, and the key then reaches the field as a normal press, which raises returnPressed.
    return QWidget::eventFilter(watched, event);
}

void VideoRow::refresh()
{
    const Alarm& draft = m_editor.draft();
    // The title with its button and the link field share one line, and exactly one of the two is
    // shown.
    const bool chosen = draft.youtubeVideoID.has_value();
    m_title->setVisible(chosen);
    m_change->setVisible(chosen);
    m_link->setVisible(!chosen);
    m_title->setText(QString::fromStdString(m_editor.videoTitle().value_or("YouTube video")));
    const QString link = QString::fromStdString(m_editor.videoLink());
    // Rewriting an equal text would throw the cursor to the end after every keystroke.
    if (m_link->text() != link)
        m_link->setText(link);
    m_error->setVisible(m_editor.videoLinkWrong());
    // The tone's enum value is used as the item index, so the enum must keep the order of
    // allSynthTones: the third item, index 2, needs a tone whose value is 2.
    const int tone = static_cast<int>(m_editor.fallbackTone());
    if (m_fallback->currentIndex() != tone) {
        const QSignalBlocker quiet(m_fallback);
        m_fallback->setCurrentIndex(tone);
    }
}

} // namespace quellora::ui
