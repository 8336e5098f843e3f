#pragma once

#include <QMainWindow>

class QSettings;
class QTimer;

namespace quellora::ui {

class RootView;
class WindowManager;

// The program's one ordinary window: dark, titled "Quellora", 1080 x 700 on a
// fresh installation and centred, its frame remembered between runs. Its
// close button asks the window registry, which normally hides it instead.
class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    static constexpr QSize contentSize{1080, 700};
    static constexpr const char* frameKey = "Dovrel.main";

    MainWindow(RootView* root, WindowManager& registry, QSettings& memory, QWidget* parent = nullptr);
    ~MainWindow() override;

    RootView* rootView() const { return m_root; }

    // Centres a fresh window, or puts back the frame of an earlier run.
    void placeOnScreen();
    void saveFrame();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void scheduleSave();

    RootView* m_root;
    WindowManager& m_registry;
    QSettings& m_memory;
    QTimer* m_saveDelay;
    bool m_placed = false;
};

// The dark palette of the main window and what it opens.
QPalette darkPalette();

} // namespace quellora::ui
