/*
 * Builds the alarm editing screen around one controller that holds the draft, and hands that same
 * controller to every card. Footer buttons and keys call the controller. Its changed signal runs
 * refresh(), which pushes the draft's state back into the header, the footer and each card, so the
 * widgets hold no second copy of the alarm that this view would have to keep in step. refresh()
 * uses all of those widgets without null checks, so they must be built before the signal is
 * connected. Leaving the screen goes through the callback given to the controller, which posts the
 * router's move to the home screen.
 */
#include "ui/editor/AlarmEditorView.h"
#include "ui/design/SkyScrollArea.h"

#include "core/shell/Router.h"
#include "ui/design/Button.h"
#include "ui/design/Dov.h"
#include "ui/design/SectionCard.h"
#include "ui/design/SkyScreen.h"
#include "ui/editor/AudioFileFolder.h"
#include "ui/editor/EditorControls.h"
#include "ui/editor/MissionsSection.h"
#include "ui/editor/RepeatSection.h"
#include "ui/editor/SoundSection.h"
#include "ui/editor/TimeSection.h"
#include "ui/editor/WakeStyleSection.h"
#include "ui/shell/KitAlert.h"
#include "ui/shell/NavHeader.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace quellora::ui {

namespace {

// Limits both columns together: 960 less 20 of margin on each side and 16 between them leaves 904,
// or 452 for each column when shared evenly.
constexpr int maxContentWidth = 960;

SectionCard* card(const QString& title, const QString& symbol, QWidget* content)
{
    auto* section = new SectionCard(title, symbol);
    section->addContent(content);
    return section;
}

// The column has no parent yet. Its cards are given theirs when addLayout() nests it in the row of
// a real widget, so it can be filled first.
QVBoxLayout* column()
{
    auto* stack = new QVBoxLayout;
    stack->setSpacing(16);
    return stack;
}

} // namespace

// m_editor is built from m_services, so m_services has to stay declared before it in the class.
// The leave callback captures the router and the timer service themselves and not this view, so
// the posted call still works once the view is gone.
AlarmEditorView::AlarmEditorView(Services services, Alarm alarm, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_editor(std::make_unique<editor::AlarmEditorController>(
          m_services.editor, std::move(alarm),
          // Posted, so the screen is not torn down under the button that left it.
          [&router = m_services.router, &timers = m_services.timers] { timers.post([&router] { router.home(); }); }))
{
    setObjectName(QStringLiteral("alarmEditor"));
    auto* sky = new SkyScreen(m_services.clock, nullptr, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(sky);

    auto* page = new QWidget;
    page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* stack = new QVBoxLayout(page);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    m_header = new NavHeader(QString::fromStdString(m_editor->title()), m_services.router, nullptr, page);
    stack->addWidget(m_header);

    auto* scroll = skyScrollArea(page);
    scroll->setObjectName(QStringLiteral("editorScroll"));
    auto* body = new QWidget;
    auto* centred = new QHBoxLayout(body);
    centred->setContentsMargins(0, 0, 0, 0);
    auto* columns = new QWidget(body);
    columns->setMaximumWidth(maxContentWidth);
    auto* row = new QHBoxLayout(columns);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(16);
    // The zero stretches take space only once the columns reach their maximum: in a body 1200 wide
    // the columns stop at 960 and 120 is left on each side.
    centred->addStretch(0);
    centred->addWidget(columns, 1);
    centred->addStretch(0);

    auto tick = [&editorServices = m_services.editor] { editorServices.playTick(); };
    const bool use24Hour = m_services.editor.use24HourClock();
    m_time = new TimeSection(*m_editor, use24Hour, m_services.clock, m_services.timers, tick);
    m_repeat = new RepeatSection(*m_editor);
    // A picker supplied by the caller wins; the static system dialog has the same signature and
    // stands in when none is given.
    FilePicker picker = m_services.pickFile ? m_services.pickFile : FilePicker(&AlarmEditorView::pickAudioFile);
    m_sound = new SoundSection(*m_editor, picker);
    m_missions = new MissionsSection(*m_editor);
    m_wakeStyle = new WakeStyleSection(*m_editor);
    m_snooze = new SnoozeSection(*m_editor);

    auto* left = column();
    left->addWidget(card(QStringLiteral("Time"), QStringLiteral("clock.fill"), m_time));
    left->addWidget(card(QStringLiteral("Repeat"), QStringLiteral("repeat"), m_repeat));
    left->addWidget(card(QStringLiteral("Sound"), QStringLiteral("speaker.wave.2.fill"), m_sound));
    // Takes up the spare height, so the cards of the shorter column stay at the top and do not
    // stretch to match the taller one.
    left->addStretch(1);
    auto* right = column();
    right->addWidget(card(QStringLiteral("Wake-up Missions"), QStringLiteral("checkmark.seal.fill"), m_missions));
    right->addWidget(card(QStringLiteral("Wake Style"), QStringLiteral("sun.haze.fill"), m_wakeStyle));
    right->addWidget(card(QStringLiteral("Snooze"), QStringLiteral("zzz"), m_snooze));
    right->addStretch(1);
    row->addLayout(left, 1);
    row->addLayout(right, 1);
    scroll->setWidget(body);
    // Set after setWidget, which turns the fill on.
    body->setAutoFillBackground(false);
    stack->addWidget(scroll, 1);
    stack->addWidget(buildFooter());
    sky->setContent(page);

    // Connected last, when every widget that refresh() touches exists. The direct call then fills
    // in the draft's state without waiting for a first change.
    m_changed = m_editor->changed.connect([this] { refresh(); });
    refresh();
}

// The subscription ends first, so nothing closed() changes can reach refresh(). The child cards
// are destroyed later, by the QWidget base, after m_editor is already gone, so no card may use the
// controller in its destructor.
AlarmEditorView::~AlarmEditorView()
{
    // The cards are going: the preview's end must not redraw them.
    m_changed.reset();
    delete m_confirm;
    m_editor->closed();
}

// Creates the four buttons that refresh() and the key shortcuts rely on. The constructor places
// the result below the scroll area, so the actions stay in view while the cards scroll.
QWidget* AlarmEditorView::buildFooter()
{
    auto* footer = new QWidget;
    auto* stack = new QVBoxLayout(footer);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    stack->addWidget(editorDivider(footer));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(20, 4, 20, 14);
    row->setSpacing(10);

    m_delete = new IconButton(QStringLiteral("trash"), 38, 15, DOV::C::danger, DOV::C::glass2, footer);
    m_delete->setObjectName(QStringLiteral("deleteAlarm"));
    m_delete->setToolTip(QStringLiteral("Delete this alarm"));
    connect(m_delete, &QAbstractButton::clicked, this, [this] { askToDelete(); });
    row->addWidget(m_delete);

    m_preview =
        new DOVButton(QStringLiteral("Preview"), DOVButton::Style::secondary, DOVButton::Sizing::fitLabel, footer);
    m_preview->setSymbol(QStringLiteral("play.fill"));
    m_preview->setToolTip(QStringLiteral("Try the wake screen with this sound and mission"));
    connect(m_preview, &QAbstractButton::clicked, this, [this] { m_editor->preview(); });
    row->addWidget(m_preview);
    row->addStretch(1);

    m_cancel =
        new DOVButton(QStringLiteral("Cancel"), DOVButton::Style::secondary, DOVButton::Sizing::fitLabel, footer);
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { m_editor->cancel(); });
    row->addWidget(m_cancel);
    m_save = new DOVButton(QString::fromStdString(m_editor->saveTitle()), DOVButton::Style::primary,
                           DOVButton::Sizing::fitLabel, footer);
    connect(m_save, &QAbstractButton::clicked, this, [this] { m_editor->save(); });
    row->addWidget(m_save);
    stack->addLayout(row);

    // The window's cancel and default keys.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The key works while focus is in the editor or one of its children, but not in a separate
    // dialog window, so the delete alert keeps its own Escape and Return.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    // Going through click() gives the key the button's own path, including doing nothing while the
    // button is disabled.
    connect(escape, &QShortcut::activated, m_cancel, &QAbstractButton::click);
    // Return is the main key and Enter the one on the number pad; Qt treats them as two keys.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* enter = new QShortcut(QKeySequence(key), this);
        enter->setContext(Qt::WidgetWithChildrenShortcut);
        connect(enter, &QShortcut::activated, m_save, &QAbstractButton::click);
    }
    return footer;
}

void AlarmEditorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Opened from a button of the screen it replaced, the window's focus went
    // with that screen: without it here the cancel and default keys would
    // wait for a click inside the editor.
    const QWidget* focused = window()->focusWidget();
    // A child that already has the focus keeps it, for instance when the window is hidden and
    // shown again.
    if (!focused || !isAncestorOf(focused))
        setFocus(Qt::OtherFocusReason);
}

// Returns at once; the answer arrives later through finished. A non-null m_confirm means an alert
// is already open, so a second request is ignored.
void AlarmEditorView::askToDelete()
{
    if (m_confirm)
        return;
    m_confirm = new KitAlert(QStringLiteral("Delete this alarm?"), this);
    DOVButton* remove = m_confirm->addButton(QStringLiteral("Delete"), KitAlert::Role::destructive);
    m_confirm->addButton(QStringLiteral("Cancel"), KitAlert::Role::cancel);
    remove->setObjectName(QStringLiteral("confirmDelete"));
    connect(m_confirm, &QDialog::finished, this, [this, remove] {
        // Cleared before anything else, so deleteConfirmation() reports null and the destructor
        // cannot delete the box a second time.
        KitAlert* box = std::exchange(m_confirm, nullptr);
        const bool confirmed = box->clickedButton() == remove;
        // Deferred because this code runs inside the box's own signal. Any outcome other than the
        // Delete button counts as a refusal, and confirmDelete() comes last because it may lead
        // away from this screen.
        box->deleteLater();
        if (confirmed)
            m_editor->confirmDelete();
    });
    m_confirm->open();
}

// Flows one way, from draft to widgets. A card that moves a control here must not report that as a
// user's edit; MissionsSection blocks its slider's signals for this reason. The clock format is
// read afresh each time, so a changed setting shows at the next refresh.
void AlarmEditorView::refresh()
{
    const bool stored = m_editor->existsInStore();
    m_header->setTitle(QString::fromStdString(m_editor->title()));
    m_delete->setVisible(stored);
    m_save->setText(QString::fromStdString(m_editor->saveTitle()));
    m_time->refresh(m_services.editor.use24HourClock());
    m_repeat->refresh();
    m_sound->refresh();
    m_missions->refresh();
    m_wakeStyle->refresh();
    m_snooze->refresh();
}

std::optional<std::string> AlarmEditorView::pickAudioFile(QWidget* parent)
{
    const QString path = QFileDialog::getOpenFileName(
        parent, QString(), audioFileStartFolder(),
        QStringLiteral("Audio (*.mp3 *.wav *.m4a *.aac *.mp4 *.aif *.aiff *.aifc *.ogg *.oga *.opus *.flac *.caf)"));
    // The dialog returns an empty path when cancelled, which becomes "no file" here and never an
    // empty file name.
    if (path.isEmpty())
        return std::nullopt;
    return path.toStdString();
}

} // namespace quellora::ui
