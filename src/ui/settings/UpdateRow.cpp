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

UpdateRow::UpdateRow(update::UpdateStatus& updates, const Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_updates(updates)
    , m_clock(clock)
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
    offer->addWidget(m_installing, 0, Qt::AlignVCenter);
    offer->addWidget(m_install, 0, Qt::AlignVCenter);

    auto* idle = rowLayout(m_idle, 10);
    idle->addWidget(m_status);
    idle->addStretch(1);
    idle->addWidget(m_check, 0, Qt::AlignVCenter);

    connect(m_install, &QAbstractButton::clicked, this, [this] { m_updates.installOffered(); });
    // The row follows the checker's own news, a failed check's included; the
    // end of the check needs no word of its own.
    connect(m_check, &QAbstractButton::clicked, this, [this] { m_updates.checkNow(m_clock.now(), {}); });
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
        const std::string shown = m_updates.offeredVersionText().value_or(m_updates.available()->version);
        m_offerText->setText(QStringLiteral("Version %1 is available.").arg(QString::fromStdString(shown)));
        const bool installing = m_updates.isInstalling();
        m_installing->setVisible(installing);
        m_install->setVisible(!installing);
        return;
    }
    if (m_updates.isChecking())
        m_status->setText(QStringLiteral("Checking…"));
    else if (m_updates.lastCheckFailed())
        m_status->setText(QStringLiteral("Couldn't check for updates. Check your connection and try again."));
    else if (m_updates.hasAnswer())
        m_status->setText(QStringLiteral("Up to date."));
    else
        m_status->clear();
    m_check->setEnabled(!m_updates.isChecking());
}

} // namespace quellora::ui
