#include "platform/ringing/SharedGlContexts.h"

#include "core/util/Log.h"

#include <QCoreApplication>
#include <QOpenGLContext>

// Qt GUI's own hook for the global share context, exported for the web engine;
// Qt declares it in no public header.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace quellora::platform {

bool shareGlContexts()
{
    if (QOpenGLContext::globalShareContext())
        return true;
    static bool failed = false;
    if (failed)
        return false;
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    if (!context->create()) {
        delete context;
        failed = true;
        log::failure("sharing GL contexts with the video player", "no GL context could be made");
        return false;
    }
    qt_gl_set_global_share_context(context);
    // Widgets that draw with GL check the attribute to share with the context.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}

} // namespace quellora::platform
