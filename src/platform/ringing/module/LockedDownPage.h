#pragma once

#include <QWebEnginePage>

class QWebEngineProfile;

namespace quellora::platform {

// A web page for third-party content shown inside the full-screen ring: it
// never leaves the document it was given, opens no windows or dialogs, grants
// no permission and loads its frames over HTTPS only.
class LockedDownPage final : public QWebEnginePage {
public:
    LockedDownPage(QWebEngineProfile* profile, QObject* parent);

    // Lets the next load of the main frame through: the page's own document.
    void allowOwnLoad() { m_ownLoadPending = true; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& acceptedMimeTypes) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& message) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& message) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& message, const QString& defaultValue,
                          QString* result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                  const QString& sourceId) override;

private:
    bool m_ownLoadPending = false;
};

} // namespace quellora::platform
