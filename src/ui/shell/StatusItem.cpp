#include "ui/shell/StatusItem.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QSystemTrayIcon>

#include <utility>

namespace quellora::ui {

namespace {

// Entries are found by what they do, not where they sit: the menu's lines
// come and go with the state. Informational lines share one name.
QString entryName(StatusMenuAction action)
{
    switch (action) {
    case StatusMenuAction::none:
        return QStringLiteral("statusInfo");
    case StatusMenuAction::downloadUpdate:
        return QStringLiteral("statusDownloadUpdate");
    case StatusMenuAction::openMainWindow:
        return QStringLiteral("statusOpen");
    case StatusMenuAction::addAlarm:
        return QStringLiteral("statusAddAlarm");
    case StatusMenuAction::openCompanion:
        return QStringLiteral("statusCompanion");
    case StatusMenuAction::checkForUpdates:
        return QStringLiteral("statusCheckForUpdates");
    case StatusMenuAction::quit:
        return QStringLiteral("statusQuit");
    }
    return {};
}

} // namespace

StatusItem::StatusItem(QObject* parent) : QObject(parent), m_menu(std::make_unique<QMenu>())
{
    m_menu->setObjectName(QStringLiteral("statusMenu"));
    connect(m_menu.get(), &QMenu::aboutToShow, this, &StatusItem::rebuildMenu);
}

StatusItem::~StatusItem()
{
    delete m_icon;
}

void StatusItem::create()
{
    delete m_icon;
    m_icon = new QSystemTrayIcon(this);
    m_icon->setContextMenu(m_menu.get());
    // A click opens the same menu as on a desktop that shows it on its own.
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason != QSystemTrayIcon::Trigger)
            return;
        if (!leftClickOpensMenu) {
            if (onAction)
                onAction(StatusMenuAction::openMainWindow);
            return;
        }
        rebuildMenu();
        m_menu->popup(QCursor::pos());
    });
    rebuildMenu();
    apply();
}

bool StatusItem::canPopUpAtPointer()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void StatusItem::setVisible(bool visible)
{
    m_visible = visible;
    if (m_icon)
        m_icon->setVisible(visible);
}

void StatusItem::setImage(const QIcon& image, const QString& description)
{
    m_image = image;
    m_description = description;
    apply();
}

void StatusItem::setTitle(const QString& title)
{
    // The status refresh sets the title every 30 s: a tray icon sends every
    // tooltip it is given to the panel, which wakes the program's D-Bus thread
    // and the panel for a text that did not change.
    if (title == m_title)
        return;
    m_title = title;
    if (m_icon)
        m_icon->setToolTip(toolTip());
}

QString StatusItem::toolTip() const
{
    const QString base = m_description.isEmpty() ? QStringLiteral("Quellora") : m_description;
    return m_title.trimmed().isEmpty() ? base : base + QStringLiteral(" \u00B7 ") + m_title.trimmed();
}

void StatusItem::apply()
{
    if (!m_icon)
        return;
    m_icon->setIcon(m_image);
    m_icon->setToolTip(toolTip());
    m_icon->setVisible(m_visible);
}

void StatusItem::rebuildMenu()
{
    auto entries = menuModel ? menuModel() : std::vector<StatusMenuEntry>{};
    // Every change of the stored state asks again; a tray host is sent the
    // menu anew only when it reads differently.
    if (m_built && entries == m_entries)
        return;
    m_built = true;
    m_entries = std::move(entries);
    m_menu->clear();
    for (const auto& entry : m_entries) {
        if (entry.separator) {
            m_menu->addSeparator();
            continue;
        }
        QAction* action = m_menu->addAction(QString::fromStdString(entry.title));
        action->setObjectName(entryName(entry.action));
        action->setEnabled(entry.enabled());
        if (entry.enabled()) {
            connect(action, &QAction::triggered, this, [this, which = entry.action] {
                if (onAction)
                    onAction(which);
            });
        }
    }
}

} // namespace quellora::ui
