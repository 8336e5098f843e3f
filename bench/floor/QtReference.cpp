// A second reference for scripts/bench-idle.sh, read beside the bare tray: a
// Qt Widgets program, linked to nothing of ours, whose window does the two
// kinds of work the clock's home cannot do without, and nothing else.
//   - Its first frame shows text in six fonts (sizes and weights, as the
//     home's clock, titles, buttons and captions have). Fontconfig's
//     configuration and Qt's list of fonts load on another thread while the
//     display opens, as the clock has them. But Qt makes a font engine for
//     each font on the thread that first uses it, the window's: a fontconfig
//     match, a FreeType face and a HarfBuzz font each, which the bare tray's
//     empty window never pays.
//   - Shown, one translucent picture of 300x300 over an opaque background is
//     repainted 15 times a second, as the companion's slow frames are. Each
//     such repaint costs Qt's own share: the repaint's event, the background
//     under the picture, the X server's sync before Qt writes again into the
//     shared image it last sent, the flush.
// It hides its window on Ctrl+W, as the clock does.
#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QFontDatabase>
#include <QKeySequence>
#include <QLabel>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QShortcut>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <array>
#include <thread>

namespace {

// An opaque gradient, kept as a picture and copied where asked, as the home's
// sky is.
class Background : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (m_picture.size() != size()) {
            m_picture = QImage(size(), QImage::Format_RGB32);
            QPainter painter(&m_picture);
            QLinearGradient gradient(0, 0, 0, height());
            gradient.setColorAt(0, QColor(38, 58, 120));
            gradient.setColorAt(1, QColor(214, 160, 128));
            painter.fillRect(rect(), gradient);
        }
        QPainter painter(this);
        for (const QRect& area : event->region())
            painter.drawImage(area, m_picture, area);
    }

private:
    QImage m_picture;
};

// Two translucent pictures drawn once and shown in turn, so that every frame
// changes every pixel of the picture's box.
class Sprite : public QWidget {
public:
    explicit Sprite(QWidget* parent) : QWidget(parent)
    {
        for (std::size_t i = 0; i < m_pictures.size(); ++i) {
            QImage& picture = m_pictures[i];
            picture = QImage(300, 300, QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::transparent);
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 220, 120, 200));
            const double inset = 40 + 4.0 * static_cast<double>(i);
            painter.drawEllipse(QRectF(inset, 40, 300 - 2 * inset, 220));
        }
    }

    void step()
    {
        m_shown = (m_shown + 1) % m_pictures.size();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, m_pictures[m_shown]);
    }

private:
    std::array<QImage, 2> m_pictures;
    std::size_t m_shown = 0;
};

struct FontLine {
    const char* text;
    int pixels;
    QFont::Weight weight;
};

} // namespace

int main(int argc, char** argv)
{
    // Fontconfig's configuration, then Qt's list of fonts, while the display
    // opens: a second FcInit beside one under way would parse it all again.
    std::thread fontconfig([] { FcInit(); });
    QApplication app(argc, argv);
    const std::jthread fontList([&fontconfig] {
        fontconfig.join();
        QFontDatabase::families();
    });
    QApplication::setQuitOnLastWindowClosed(false);
    QPixmap icon(22, 22);
    icon.fill(QColor(255, 200, 80));
    QSystemTrayIcon tray{QIcon(icon)};
    tray.show();

    Background window;
    window.resize(1000, 700);
    auto* lines = new QVBoxLayout(&window);
    constexpr std::array<FontLine, 6> fonts{{{"07:15", 64, QFont::Light},
                                             {"Good morning", 22, QFont::DemiBold},
                                             {"Work \u00B7 weekdays", 17, QFont::Bold},
                                             {"rings in 2 h 10 min", 15, QFont::Medium},
                                             {"3 days in a row", 13, QFont::Normal},
                                             {"Idle Guard is off", 11, QFont::Normal}}};
    for (const FontLine& line : fonts) {
        auto* label = new QLabel(QString::fromUtf8(line.text), &window);
        QFont font = label->font();
        font.setPixelSize(line.pixels);
        font.setWeight(line.weight);
        label->setFont(font);
        lines->addWidget(label);
    }
    lines->addStretch();
    // Below the text, as the companion is apart from the home's texts: its
    // repaints draw no text.
    auto* sprite = new Sprite(&window);
    sprite->setGeometry(350, 360, 300, 300);
    QTimer frames;
    frames.setInterval(1000 / 15);
    QObject::connect(&frames, &QTimer::timeout, sprite, &Sprite::step);
    frames.start();

    auto* hide = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), &window);
    QObject::connect(hide, &QShortcut::activated, &window, [&window, &frames] {
        frames.stop();
        window.hide();
    });
    window.show();
    return QApplication::exec();
}
