/*
 * Wraps a shared player module in a callable that turns a ringing session into a widget.
 */
#include "app/VideoPlayerFactory.h"

#include <QPalette>
#include <QWidget>

namespace quellora::app {

VideoPlayerFactory videoPlayerFactory(std::shared_ptr<platform::VideoPlayerModule> module)
{
    return [module = std::move(module)](std::shared_ptr<const RingingSession> session) -> QWidget* {
        platform::VideoPlayerSetup setup;
        setup.session = std::move(session);
        if (QWidget* player = module->createPlayer(setup))
            return player;
        auto* black = new QWidget;
        // Off by default; without it a plain child widget would not paint the black set below.
        black->setAutoFillBackground(true);
        QPalette palette = black->palette();
        palette.setColor(QPalette::Window, Qt::black);
        black->setPalette(palette);
        return black;
    };
}

} // namespace quellora::app
