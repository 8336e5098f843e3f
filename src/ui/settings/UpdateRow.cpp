/*
 * Shows one of two halves: an offered version with its install button, or the check status with
 * its button. Clicks go to the update checker, and the checker's change signal leads back to
 * refresh(), which works out the whole row afresh. Two things are remembered here because the
 * checker does not tell them: that the user asked, and when that check was first seen to have
 * ended. A short timer keeps the checking text up when the answer comes quickly.
 */
#include "ui/settings/UpdateRow.h"

#include "core/update/UpdateStatus.h"
#include "ui/design/BusySpinner.h"
#include "ui/design/Dov.h"
#include "ui/design/Symbols.h"
#include "ui/settings/SettingsControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <utility>

namespace quellora::ui {

namespace {

// A fixed square that paints one named symbol in one colour, to stand beside text in a layout.
class SymbolMark final : public QWidget {
public:
    SymbolMark(QString name, int side, QColor colour) : m_name(std::move(name)), m_colour(colour)
    {
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintSymbol(painter, m_name, QRectF(rect()), m_colour);
    }

private:
    QString m_name;
    QColor m_colour;
};

QHBoxLayout* rowLayout(QWidget* owner, int spacing)
{
    auto* row = new QHBoxLayout(owner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}

} // namespace

UpdateRow::UpdateRow(UpdateRowParts parts, QWidget* parent)
    : QWidget(parent)
    , m_parts(std::move(parts))
    , m_updates(m_parts.updates)
    , m_offer(new QWidget(this))
    , m_offerText(settingsLabel({}, 12, QFont::DemiBold, DOV::C::fg1))
    , m_install(new SmallButton(QStringLiteral("Install")))
    , m_installing(new QWidget)
    , m_idle(new QWidget(this))
    , m_status(settingsLabel({}, 11, QFont::Normal, DOV::C::fg2))
    , m_check(new SmallButton(QStringLiteral("Check now")))
{
    setObjectName(QStringLiteral("updateRow"));
    m_offerText->setObjectName(QStringLiteral("updateOffer"));
    m_install->setObjectName(QStringLiteral("installUpdate"));
    m_install->setProminent(DOV::C::orange);
    m_installing->setObjectName(QStringLiteral("updateInstalling"));
    m_status->setObjectName(QStringLiteral("updateStatus"));
    m_check->setObjectName(QStringLiteral("checkForUpdates"));

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    // Both halves sit in the same column; refresh() shows exactly one, and the hidden one takes no
    // room.
    stack->addWidget(m_offer);
    stack->addWidget(m_idle);

    auto* offer = rowLayout(m_offer, 10);
    auto* label = new QHBoxLayout;
    label->setSpacing(6);
    label->addWidget(new SymbolMark(QStringLiteral("arrow.down.circle.fill"), 13, DOV::C::fg1));
    label->addWidget(m_offerText);
    offer->addLayout(label);
    offer->addStretch(1);
    auto* progress = rowLayout(m_installing, 6);
    progress->addWidget(new BusySpinner(14, DOV::C::fg2));
    progress->addWidget(settingsLabel(QStringLiteral("Updating…"), 11, QFont::Normal, DOV::C::fg2));
    // The progress and the button share the trailing end, and refresh() shows one or the other.
    offer->addWidget(m_installing, 0, Qt::AlignVCenter);
    offer->addWidget(m_install, 0, Qt::AlignVCenter);

    auto* idle = rowLayout(m_idle, 10);
    idle->addWidget(m_status);
    idle->addStretch(1);
    idle->addWidget(m_check, 0, Qt::AlignVCenter);

    connect(m_install, &QAbstractButton::clicked, this, [this] { m_updates.installOffered(); });
    // The row follows the checker's own news, a failed check's included; the
    // end of the check needs no word of its own.
    connect(m_check, &QAbstractButton::clicked, this, [this] { checkNow(); });
    // Connected once the widgets are laid out, because refresh() touches nearly all of them.
    m_changed = m_updates.changed.connect([this] { refresh(); });
    refresh();
}

void UpdateRow::refresh()
{
    setVisible(m_updates.hasFeed());
    const bool offered = m_updates.available().has_value();
    m_offer->setVisible(offered);
    m_idle->setVisible(!offered);
    if (offered) {
        // The display text is preferred and the plain version is the fallback. Reading available()
        // unchecked is fine here, as this branch runs only when it has a value.
        const std::string shown = m_updates.offeredVersionText().value_or(m_updates.available()->version);
        m_offerText->setText(QStringLiteral("Version %1 is available.").arg(QString::fromStdString(shown)));
        const bool installing = m_updates.isInstalling();
        m_installing->setVisible(installing);
        m_install->setVisible(!installing);
        return;
    }
    const bool checking = m_updates.isChecking();
    // Takes the time at the first refresh that finds the asked check over. It is then kept until
    // the next click, so later news from the checker does not move it.
    if (m_asked && !checking && !m_askedCheckEnded)
        m_askedCheckEnded = m_parts.clock.now();
    // A click answered after 200 ms still reads as checking until 700 ms, when the timer's own
    // refresh brings the outcome. This needs the timer to be no longer armed by the time its
    // callback runs.
    const bool showChecking = checking || m_holdChecking.armed();
    m_status->setText(showChecking ? QStringLiteral("Checking…") : idleStatus());
    // Disabled for as long as the checking text shows, so a second click cannot overlap the first.
    m_check->setEnabled(!showChecking);
}

QString UpdateRow::idleStatus()
{
    if (m_askedCheckEnded) {
        const QString at = m_parts.timeOfDay ? m_parts.timeOfDay(*m_askedCheckEnded) : QString();
        // Tested before hasAnswer(), so when both are true the failure is what the user reads.
        if (m_updates.lastCheckFailed())
            return QStringLiteral("Couldn't check for updates at %1. Check your connection and try again.").arg(at);
        if (m_updates.hasAnswer())
            return QStringLiteral("Up to date. Checked at %1.").arg(at);
    }
    // Reached without an asked check, or when one ended with neither a failure nor an answer. With
    // no answer the text stays empty, and a failure is not mentioned.
    return m_updates.hasAnswer() ? QStringLiteral("Up to date.") : QString();
}

void UpdateRow::checkNow()
{
    // Never set back: from the first click on, the row reports outcomes with a time.
    m_asked = true;
    // The old end time and the hold are dealt with before the check starts, because a change
    // signal sent from inside checkNow() runs refresh() at once and must find both in place.
    m_askedCheckEnded.reset();
    m_holdChecking = m_parts.timers.once(checkingShownAtLeast, [this] { refresh(); });
    m_updates.checkNow(m_parts.clock.now(), {});
    // Shows the checking text even if starting the check sent no signal.
    refresh();
}

} // namespace quellora::ui
