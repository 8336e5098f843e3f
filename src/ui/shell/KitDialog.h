#pragma once

#include <QDialog>

namespace quellora::ui {

// A small window of the program's own look: the main window's dark backdrop
// under one sheet of glass that fills it, so the window is the card. It asks
// the window manager for a title and a close button only (nothing to
// minimise or maximise), and is fixed to the height its content needs at the
// width it is given: a window manager that draws its buttons regardless still
// leaves out maximise for a window that cannot change size.
class KitDialog : public QDialog {
    Q_OBJECT
public:
    explicit KitDialog(int width, QWidget* parent = nullptr);

    // Lays the content out again and fixes the window to the size it needs.
    void fitToContent();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int m_width;
};

} // namespace quellora::ui
