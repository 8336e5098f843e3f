// A second reference for scripts/bench-idle.sh, read beside the bare tray: a
// Qt Widgets program, linked to nothing of ours, whose window does the two
// kinds of work the clock's home cannot do without, and nothing else.
//   - Its first frame shows text in the fonts the home's first frame shows,
//     the text floor of any such window: the interface's family (Inter when
//     installed, else the system's sans-serif) in eleven pixel sizes and four
//     weights (light, regular, semi-bold, bold), one of them upper case and
//     tracked as the home's eyebrows are, each drawn once by a painter as the
//     home draws its texts. Fontconfig's configuration and Qt's list of fonts
//     load on another thread while the display opens, as the clock has them.
//     But Qt makes a font engine for each font on the thread that first uses
//     it, the window's: a FreeType face for each weight, a fontconfig match
//     and a HarfBuzz font for each size, which the bare tray's empty window
//     never pays. The list below is to be kept to what the home really asks
//     for in its first frame (QT_LOGGING_RULES=qt.text.font.match.debug=true
//     shows each font the clock resolves).
//   - Shown, one translucent picture of 300x300 over an opaque background is
//     repainted 15 times a second, as the companion's slow frames are. Each
//     such repaint costs Qt's own share: the repaint's event, the background
//     under the picture, the X server's sync before Qt writes again into the
//     shared image it last sent, the flush.
// It hides its window on Ctrl+W, as the clock does.
#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QKeySequence>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QShortcut>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include <array>
#include <thread>
#include <vector>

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
    bool eyebrow = false;
};

// The home's first frame: its clock, greeting, companion's name and lines,
// dock, alarm list and eyebrows. The two bold sizes of 23 and 32 pixels are
// the dozing companion's letters, in the interface's family where no rounded
// face is installed.
constexpr std::array<FontLine, 11> homeFonts{{{"07:15", 30, QFont::Light},
                                              {"Duzav", 34, QFont::DemiBold},
                                              {"z", 32, QFont::Bold},
                                              {"z", 23, QFont::Bold},
                                              {"Good morning", 15, QFont::DemiBold},
                                              {"Dozing until your alarm", 13, QFont::Normal},
                                              {"Idle Guard", 13, QFont::DemiBold},
                                              {"rings in 2 h 10 min", 12, QFont::DemiBold},
                                              {"Work \u00B7 weekdays", 12, QFont::Normal},
                                              {"Alarms", 11, QFont::Bold, true},
                                              {"M T W T F S S", 9, QFont::Bold}}};

// The interface's family as the clock picks it: Inter when installed, else
// the system's sans-serif.
QString interfaceFamily()
{
    const QString inter = QStringLiteral("Inter");
    if (QFontDatabase::families().contains(inter))
        return inter;
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

QFont fontOf(const QString& family, const FontLine& line)
{
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(line.pixels);
    font.setWeight(line.weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    if (line.eyebrow) {
        font.setCapitalization(QFont::AllUppercase);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    }
    return font;
}

// The lines, one under another, drawn by a painter and elided to the width as
// the home's are.
class Text : public QWidget {
public:
    explicit Text(QWidget* parent) : QWidget(parent)
    {
        const QString family = interfaceFamily();
        for (const FontLine& line : homeFonts)
            m_fonts.push_back(fontOf(family, line));
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QColor(255, 255, 255, 230));
        double y = 0;
        for (std::size_t i = 0; i < homeFonts.size(); ++i) {
            const QFontMetricsF metrics(m_fonts[i]);
            const QRectF box(0, y, width(), metrics.height());
            painter.setFont(m_fonts[i]);
            painter.drawText(box, Qt::AlignLeft | Qt::TextSingleLine,
                             metrics.elidedText(QString::fromUtf8(homeFonts[i].text), Qt::ElideRight, box.width()));
            y += metrics.height() + 4;
        }
    }

private:
    std::vector<QFont> m_fonts;
};

} // namespace

int main(int argc, char** argv)
{
    // Fontconfig's configuration, then Qt's list of fonts, while the display
    // opens: a second FcInit beside one under way would parse it all again.
    // These threads do not slow the first window where the processors are
    // busy: with one or two cores held by other work, the first paint came as
    // soon with them as without, and with free cores about 20 ms sooner; so
    // the floor keeps them, as the clock does.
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
    auto* text = new Text(&window);
    text->setGeometry(40, 30, 600, 320);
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
