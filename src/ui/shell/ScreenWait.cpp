/*
 * Runs the action synchronously when a screen exists, otherwise leaves it in a one-shot connection
 * to the application's screenAdded signal.
 */
#include "ui/shell/ScreenWait.h"

#include <QGuiApplication>
#include <QScreen>

#include <memory>

namespace quellora::ui {

void whenScreenAvailable(QObject* context, std::function<void()> action)
{
    if (!QGuiApplication::screens().isEmpty()) {
        action();
        return;
    }
    // Shared because the lambda is built before connect returns the handle it needs to disconnect
    // itself, so a second screen does not repeat the action.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(qApp, &QGuiApplication::screenAdded, context,
                                   [connection, action = std::move(action)](QScreen*) {
                                       QObject::disconnect(*connection);
                                       action();
                                   });
}

} // namespace quellora::ui
