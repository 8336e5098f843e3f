#pragma once

#include "core/companion/Duzav.h"
#include "core/companion/DuzavLook.h"
#include "core/ports/Clock.h"
#include "ui/companion/DuzavPainting.h"
#include "ui/design/AnimationDriver.h"

#include <QImage>
#include <QRegion>
#include <QTransform>
#include <QWidget>

#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace quellora::ui {

class SpringAnimator;

// The companion where it lives on large, always-visible places: its back
// (flare, glow, orbit lines) and front (body, face and the rest) are drawn
// at the companion's own frame rate, while only the riders between them
// move at display rate, and only when its form has riders to move. Both
// paces ride the screen's animation driver, and only while the widget is on
// screen. It never takes a mouse event: whatever sits around it receives
// the clicks.
//
// Everything is drawn on the main thread from pictures kept between frames:
// the back's glow and orbits and the front's body are drawn once for each
// size the breathing gives them (a quarter of a pixel apart for the body,
// half a pixel for the back) and then only placed, as plain copies (the glow
// faded once for each step of the flare's pulse, while they fit); each
// petal and the crest is drawn once and kept stretched to each length,
// breadth and place it takes (a quarter of a pixel apart), the halo ring
// once for each size, like the body. The face, eyes open, is kept like the
// body, for each size and gaze it shows, and moves with it.
// Pictures are placed in bands of fewer rows than the raster engine shares
// out to its helper threads, so no frame wakes them. A sleeping companion's
// letters are kept as pictures for each size and quarter pixel and placed
// with their strength; twinkles and riders, small solid shapes, are drawn
// every frame. The front's pieces
// go straight onto the screen at each repaint, in order, rather than through
// a composed front. A frame repaints only where its layers drew, and only
// around the front while the glow keeps its size, place and strength: the
// rest of the canvas, and what lies under it, is left as it was.
class LiveDuzav : public QWidget {
    Q_OBJECT
public:
    LiveDuzav(const Clock& clock, AnimationDriver& animation, Duzav duzav = {}, QWidget* parent = nullptr);
    ~LiveDuzav() override;

    // The record's part and time are ignored: the layers choose their part
    // and always follow the clock.
    const Duzav& duzav() const { return m_duzav; }
    void setDuzav(Duzav duzav);

    // Raised: scaled to 105 % with a spring, all three layers together.
    bool lifted() const { return m_lifted; }
    void setLifted(bool lifted);
    // The scale currently shown (springs between 1 and 1.05).
    double liftScale() const;

    // The slow and the fast pace in frames a second; 0 when that pace does
    // not ride the driver.
    double slowPace() const { return m_slow.pace(); }
    double fastPace() const { return m_fast.pace(); }

    // One frame of each pace, as the driver calls them. Off screen, a change
    // of look or size draws nothing until the widget shows or is rendered.
    void drawSlow();
    void drawFast();
    // How many frames of each pace have been drawn so far.
    int slowFrames() const { return m_slowFrames; }
    int fastFrames() const { return m_fastFrames; }
    // What the last slow and fast frame asked to repaint.
    QRegion lastSlowArea() const { return m_lastSlowArea; }
    QRegion lastFastArea() const { return m_lastFastArea; }
    // How many pictures are kept for the breathing sizes (back and body).
    int keptPictures() const
    {
        return static_cast<int>(m_backs.size() + m_bodies.size() + m_shapes.size() + m_faces.size() + m_halos.size());
    }

    QSize sizeHint() const override { return {200, 200}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // What every kept picture is drawn from besides the breathing; a change
    // of any of it draws them again.
    struct RestKey {
        int stage = 0;
        bool wilted = false;
        DuzavMood mood = DuzavMood::natural;
        bool fills = false;
        bool lively = false;
        bool drowsy = false;
        bool daylight = false;
        bool silhouette = false;
        bool bare = false;
        QSize size;
        qreal scale = 1;
        bool operator==(const RestKey&) const = default;
    };
    // A picture with its top left on a whole device pixel.
    struct Placed {
        QImage image;
        QPoint topLeft; // device pixels
    };
    // The glow (drawn at full strength: the flare's pulse fades it as it is
    // placed) and the orbit lines, for one breathing size about the
    // canvas's centre.
    struct Back {
        Placed glow;
        Placed orbits;
        // The breathing step it was drawn for: its key among the backs.
        long step = 0;
    };
    // The body (or the halo ring) for one size; where its centre was in
    // device pixels when drawn.
    struct Body {
        Placed picture;
        QPointF centre;
    };
    // A petal, ray, side petal or the crest as drawn once, with where it
    // was: each frame moves the picture to where the shape is now.
    struct ShapePicture {
        Placed picture;
        QPointF anchor;
        double angle = 0;
        double length = 0;
        double radius = 0;
    };
    // Which shape, and for the crest which step of its sway.
    using ShapeKey = std::pair<std::size_t, long>;
    // A kept shape stretched to a length and breadth, each in quarters of a
    // device pixel, with its base at a quarter of a pixel within a pixel.
    struct StretchKey {
        ShapeKey shape;
        long length = 0;
        long radius = 0;
        int quarterX = 0;
        int quarterY = 0;
        auto operator<=>(const StretchKey&) const = default;
    };
    // A stretched shape; its top left from the whole pixel its base is in.
    struct Stretched {
        QImage image;
        QPoint fromBase;
    };
    // The body's size step, the face and its gaze, eyes open.
    using FaceKey = std::tuple<long, int, double, double>;

    // The part of `drawn` that is not fully transparent, where it was.
    static Placed onlyPainted(const Placed& drawn);
    // Both paces' frames at once on screen; off screen, marked to be drawn.
    void redraw();
    // The slow frame's pictures and where they go, with no repaint asked.
    void prepareSlow();
    void placeRiders();
    void run();
    void stop();
    double now() const;
    RestKey restKey() const;
    QRegion riderArea() const;
    void keepRestPictures();
    void forgetRestPictures();
    const Back& backFor(double breathing);
    // `back`'s glow at the flare's strength, kept; null when no more fit.
    const QImage* fadedGlow(const Back& back, double opacity);
    const Body& bodyFor(const Duzav& moving, double radius, QPointF centre);
    const ShapePicture& shapeFor(const Duzav& moving, ShapeKey key);
    const Body& faceFor(const Duzav& moving, const companion::DuzavLook& look, QPointF centre);
    // Each adds a piece to the front and returns the device pixels it may
    // paint.
    QRect placeShape(ShapeKey key, const ShapePicture& kept, const FrontShape& now);
    // `kept` stretched as `key` says, kept while it fits; null past that.
    const Stretched* stretchedShape(const StretchKey& key, const ShapePicture& kept, const QTransform& move,
                                    QPoint basePixel);
    QRect placeHalo(const Duzav& moving, double radius, QPointF centre);
    QRect placeOnBody(const Body& kept, QPointF centre);
    void placeFront(const Duzav& moving);
    void paintFront(QPainter& painter, const QRegion& area) const;
    QRegion slowLayersArea() const;

    const Clock& m_clock;
    AnimationDriver& m_animation;
    Duzav m_duzav;
    bool m_lifted = false;
    bool m_onScreen = false;
    // Changed since the last slow frame while off screen: the next paint
    // draws it first (a widget rendered without being shown included).
    bool m_stale = true;
    AnimationDriver::Ride m_slow;
    AnimationDriver::Ride m_fast;
    int m_slowFrames = 0;
    int m_fastFrames = 0;
    double m_slowTime = 0;
    std::optional<RestKey> m_restKey;
    // The glow at rest, full strength, and the orbit lines' outlines at rest:
    // each breathing size of the back is drawn from them.
    QImage m_restGlow;
    std::vector<OrbitLine> m_restOrbits;
    std::map<long, Back> m_backs;
    std::map<long, Body> m_bodies;
    std::map<ShapeKey, ShapePicture> m_shapes;
    // The petals and crest as each frame shows them: their pulse and the
    // breathing come back to the same lengths, breadths and places in
    // quarters of a pixel, so after a few breaths every frame places them
    // as plain pictures instead of stretching them anew.
    std::map<StretchKey, Stretched> m_stretched;
    qsizetype m_stretchedBytes = 0;
    std::map<FaceKey, Body> m_faces;
    // The halo ring and its glow for each size, like the body, and each
    // half a pixel of its height.
    std::map<std::pair<long, long>, Body> m_halos;
    // What the last slow frame shows of the back: which kept back, moved by
    // the hop, faded by the flare's pulse.
    const Back* m_back = nullptr;
    QPoint m_backShift;
    double m_glowOpacity = 1;
    // The glow of each back size faded to each step of the flare's strength,
    // and the one the last slow frame shows (null: faded as it is placed).
    std::map<std::pair<long, int>, QImage> m_fadedGlows;
    double m_glowFadeSteps = 1;
    qsizetype m_fadedGlowBytes = 0;
    const QImage* m_fadedGlow = nullptr;
    // The front of the last slow frame: its kept pictures and where each
    // goes, placed straight onto the screen in order at each repaint, so no
    // front is composed, cleared and copied again; what it draws as it is
    // (a blink's face, twinkles) is drawn from its look within its reach,
    // and a sleeping companion's letters are placed over all of it. Only
    // the device pixels it covers are repainted: the letters float apart
    // from the body, so their pixels are counted apart from its own.
    struct FrontPiece {
        QImage image;
        // Device pixels: where a plain piece goes; where a stretched one
        // was drawn.
        QPoint topLeft;
        // A shape stretched from where it was drawn to where it is.
        std::optional<QTransform> move;
        QRect covers;
        double opacity = 1;
    };
    std::vector<FrontPiece> m_pieces;
    std::vector<FrontPiece> m_letters;
    Duzav m_frontLook;
    bool m_frontBlinks = false;
    QRect m_drawnReach;
    QRegion m_frontArea;
    // What the back of a slow frame shows: a frame that shows the same back
    // as the one before repaints only where its front was and is.
    struct BackShown {
        long pictures = 0;
        const Back* back = nullptr;
        QPoint shift;
        const QImage* faded = nullptr;
        double opacity = 1;
        double lift = 1;
        bool operator==(const BackShown& other) const
        {
            return pictures == other.pictures && back == other.back && shift == other.shift && faded == other.faded
                   && (faded || opacity == other.opacity) && lift == other.lift;
        }
    };
    BackShown backShown() const;
    // Counts the times every kept picture was let go: a kept back of one
    // count is never the same picture as one of another at the same address.
    long m_keptPictures = 0;
    std::optional<BackShown> m_lastBack;
    // Where the slow layers show now (all of them and the front alone), and
    // what the last slow frame repainted.
    QRegion m_slowArea;
    QRegion m_frontShown;
    QRegion m_lastSlowArea;
    std::vector<RiderShape> m_riders;
    QRegion m_lastFastArea;
    SpringAnimator* m_lift = nullptr;
};

} // namespace quellora::ui
