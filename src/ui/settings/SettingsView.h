#pragma once

#include "core/settings/SettingsScreenParts.h"
#include "core/util/Signal.h"
#include "ui/settings/AboutSections.h"

#include <QWidget>

#include <optional>

class QScrollArea;

namespace quellora {
class Router;
}

namespace quellora::ui {

class GeneralSection;
class IdleGuardSection;
class NeverMissItSection;
class SectionCard;
class SunriseWeatherSection;

// The settings screen: the navigation header above a scrolling column of six
// cards. It keeps no values of its own: every row shows the store and the
// guards as they are now and stores each change at once.
class SettingsView final : public QWidget {
    Q_OBJECT
public:
    // `open` defaults to the desktop's handler of web and mail addresses.
    // `parts` has its clock and timers.
    SettingsView(Router& router, SettingsScreenParts parts, OpenLink open = {}, QWidget* parent = nullptr);

    QScrollArea* scrollArea() const { return m_scroll; }
    // Shows the store and the guards as they are now.
    void refresh();

private:
    SectionCard* addCard(const QString& title, const QString& symbol, QWidget* content);
    std::optional<UpdateRowParts> updateRowParts() const;

    SettingsScreenParts m_parts;
    QScrollArea* m_scroll;
    QWidget* m_column;
    GeneralSection* m_general;
    NeverMissItSection* m_neverMissIt;
    IdleGuardSection* m_idleGuard;
    SunriseWeatherSection* m_sunriseWeather;
    Connection m_stateConnection;
    Connection m_lidGuardConnection;
    Connection m_idleGuardConnection;
};

} // namespace quellora::ui
