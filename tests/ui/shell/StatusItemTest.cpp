#include "ui/shell/StatusItem.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>

namespace quellora::ui {
namespace {

// A left click on the tray icon: the menu where it can pop up at the pointer,
// the main window where it cannot (Wayland), never the menu as a window.
TEST(StatusItem, ALeftClickOpensTheMenuOnlyWhereItCanPopUpAtThePointer)
{
    EXPECT_TRUE(StatusItem::canPopUpAtPointer()) << "offscreen, like X11, places popups anywhere";
    for (const bool popsUp : {true, false}) {
        SCOPED_TRACE(popsUp ? "popups at the pointer" : "no popups at the pointer");
        StatusItem item;
        item.leftClickOpensMenu = popsUp;
        item.menuModel = [] {
            return std::vector<StatusMenuEntry>{{.title = "Quit Quellora", .action = StatusMenuAction::quit}};
        };
        std::vector<StatusMenuAction> done;
        item.onAction = [&](StatusMenuAction action) { done.push_back(action); };
        item.create();
        auto* icon = item.findChild<QSystemTrayIcon*>();
        ASSERT_NE(icon, nullptr);

        emit icon->activated(QSystemTrayIcon::Context);
        EXPECT_TRUE(done.empty()) << "the host shows its menu for the other button itself";
        emit icon->activated(QSystemTrayIcon::Trigger);
        if (popsUp) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return item.menu()->isVisible(); }));
            EXPECT_TRUE(done.empty());
            item.menu()->hide();
        } else {
            EXPECT_EQ(done, std::vector<StatusMenuAction>{StatusMenuAction::openMainWindow});
            EXPECT_FALSE(item.menu()->isVisible());
        }
    }
}

} // namespace
} // namespace quellora::ui
