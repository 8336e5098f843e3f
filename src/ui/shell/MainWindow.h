#pragma once

#include <QMainWindow>

#include <functional>
#include <optional>

class QSettings;
class QTimer;

namespace quellora::ui {

class RootView;
class WindowManager;

// The program's one ordinary window: dark, titled "Quellora", 1080 x 700 on a
// fresh installation and centred, its frame remembered between runs; on a
// screen too small for that (or for the remembered frame) it takes what the
// screen has room for beside its panels, never more. Its close button asks the
// window registry, which normally hides it instead.
class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    static constexpr QSize contentSize{1080, 700};
    static constexpr const char* frameKey = "Dovrel.main";

    // The room a window has on the screen at a point (the primary screen
    // without one): the screen's geometry without its panels.
    using AvailableArea = std::function<QRect(std::optional<QPoint> at)>;

    MainWindow(RootView* root, WindowManager& registry, QSettings& memory, QWidget* parent = nullptr);
    ~MainWindow() override;

    RootView* rootView() const { return m_root; }

    // The screens' own room unless given another (tests).
    void setAvailableArea(AvailableArea area) { m_available = std::move(area); }

    // Centres a fresh window, or puts back the frame of an earlier run, within
    // the room of its screen.
    void placeOnScreen();
    void saveFrame();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void scheduleSave();
    QRect roomAt(std::optional<QPoint> at) const;
    // Once the window manager has framed the window, its real frame is fitted
    // in place of the assumed one.
    void fitOnceFramed();
    void limitMinimumTo(const QRect& room, const QMargins& frame);

    RootView* m_root;
    WindowManager& m_registry;
    QSettings& m_memory;
    QTimer* m_saveDelay;
    AvailableArea m_available;
    bool m_placed = false;
    bool m_awaitingFrame = false;
};

// The dark palette of the main window and what it opens.
QPalette darkPalette();

} // namespace quellora::ui
