#pragma once

#include "core/shell/StatusMenuModel.h"

#include <QIcon>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QSystemTrayIcon;

namespace quellora::ui {

// The program's tray icon and its menu. The menu is rebuilt from the current
// state each time it is about to open. The icon can be made anew (when a tray
// host appears after start-up); with no host at all it simply stays unseen.
class StatusItem final : public QObject {
    Q_OBJECT
public:
    explicit StatusItem(QObject* parent = nullptr);
    ~StatusItem() override;

    // Creates the tray icon, replacing an existing one.
    void create();
    bool exists() const { return m_icon != nullptr; }

    void setVisible(bool visible);
    bool isVisible() const { return m_visible; }

    void setImage(const QIcon& image, const QString& description);
    // The text beside the icon; tray hosts show it in the tooltip.
    void setTitle(const QString& title);
    QString title() const { return m_title; }
    QString toolTip() const;
    QString imageDescription() const { return m_description; }

    // Fills the menu from `menuModel` now (the host may ask before it opens);
    // a menu that would read the same is left as it is.
    void rebuildMenu();
    QMenu* menu() const { return m_menu.get(); }

    std::function<std::vector<StatusMenuEntry>()> menuModel;
    std::function<void(StatusMenuAction)> onAction;

    // Whether a menu can open as a popup where the pointer is. On Wayland it
    // cannot: the click comes from the tray host, not from a surface of the
    // program's own that a popup could hang from, and a menu without one
    // becomes an ordinary window. A left click there opens the main window;
    // the host shows the menu on its own click.
    static bool canPopUpAtPointer();
    bool leftClickOpensMenu = canPopUpAtPointer();

private:
    void apply();

    std::unique_ptr<QMenu> m_menu;
    QSystemTrayIcon* m_icon = nullptr;
    QIcon m_image;
    QString m_description;
    QString m_title;
    std::vector<StatusMenuEntry> m_entries; // what the menu shows
    bool m_built = false;
    bool m_visible = true;
};

} // namespace quellora::ui
