/*
 * Answers the content's requests to the browser with a refusal, partly through signals connected
 * in the constructor and partly through overridden page hooks. Navigation is the exception: the
 * main frame may load once after allowOwnLoad(), and subframes may load over HTTPS.
 */
#include "platform/ringing/module/LockedDownPage.h"

#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineQuotaRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>

namespace quellora::platform {

LockedDownPage::LockedDownPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent)
{
    // Camera, microphone, location, notifications, screen capture, pointer
    // lock: whatever the content asks for, the answer is no.
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, Feature feature) {
                setFeaturePermission(origin, feature, PermissionDeniedByUser);
            });
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::fullScreenRequested, this,
            [](QWebEngineFullScreenRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::quotaRequested, this, [](QWebEngineQuotaRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
}

bool LockedDownPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    if (isMainFrame) {
        // The permission is used up by the first main-frame navigation that asks, whatever its
        // address. So allowOwnLoad() belongs right before the load it is meant for; a later link,
        // redirect by script or reload finds the flag false and is refused.
        const bool own = m_ownLoadPending;
        m_ownLoadPending = false;
        return own;
    }
    // Stricter than the request interceptor, which also passes data and blob: a frame cannot
    // navigate to those.
    return url.scheme() == QLatin1String("https");
}

QWebEnginePage* LockedDownPage::createWindow(WebWindowType)
{
    return nullptr;
}

QStringList LockedDownPage::chooseFiles(FileSelectionMode, const QStringList&, const QStringList&)
{
    // An empty list counts as a cancelled file dialog.
    return {};
}

void LockedDownPage::javaScriptAlert(const QUrl&, const QString&) {}

bool LockedDownPage::javaScriptConfirm(const QUrl&, const QString&)
{
    return false;
}

bool LockedDownPage::javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*)
{
    // Reads as a cancelled prompt, so the result string is left untouched.
    return false;
}

// The content's console is its own business, not the program's log.
void LockedDownPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) {}

} // namespace quellora::platform
