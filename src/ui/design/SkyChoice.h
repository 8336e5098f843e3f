#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

namespace quellora::ui {

// The drawing and tapping of the segmented chooser, by option index. A
// faint capsule track holds one pill per option; the chosen pill is filled
// gold-to-coral with dark text and the fill slides to a newly chosen pill.
class SkyChoiceBase : public QWidget {
    Q_OBJECT
public:
    explicit SkyChoiceBase(QStringList titles, int chosen, QWidget* parent = nullptr);

    QStringList titles() const { return m_titles; }
    // -1 when the selection equals none of the options.
    int chosenIndex() const { return m_chosen; }
    QRectF pillRect(int index) const;
    // Whether the fill is on its way to a newly chosen pill.
    bool isSliding() const { return m_frames.isActive(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A tap on pill `index` (also on the one already chosen).
    void tapped(int index);

protected:
    void setChosenIndex(int index, bool animate);
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QStringList m_titles;
    int m_chosen = -1;
    int m_from = -1;
    QElapsedTimer m_slide;
    QTimer m_frames;
    int m_pressed = -1;
};

// The chooser over values of T (anything comparable with ==): the options
// are (value, title) pairs and the choice lives with the caller, who hears
// every tap through `onChange` and may answer with setSelection.
template <typename T>
class SkyChoice : public SkyChoiceBase {
public:
    using Options = std::vector<std::pair<T, QString>>;

    SkyChoice(Options options, T selection, std::function<void(const T&)> onChange = {}, QWidget* parent = nullptr)
        : SkyChoiceBase(titlesOf(options), indexOf(options, selection), parent), m_options(std::move(options)),
          m_selection(std::move(selection)), m_onChange(std::move(onChange))
    {
        QObject::connect(this, &SkyChoiceBase::tapped, this, [this](int index) {
            m_selection = m_options[static_cast<std::size_t>(index)].first;
            setChosenIndex(index, true);
            if (m_onChange)
                m_onChange(m_selection);
        });
    }

    const T& selection() const { return m_selection; }
    void setSelection(T value)
    {
        m_selection = std::move(value);
        setChosenIndex(indexOf(m_options, m_selection), true);
    }

private:
    static QStringList titlesOf(const Options& options)
    {
        QStringList titles;
        for (const auto& option : options)
            titles << option.second;
        return titles;
    }
    static int indexOf(const Options& options, const T& value)
    {
        for (std::size_t i = 0; i < options.size(); ++i)
            if (options[i].first == value)
                return static_cast<int>(i);
        return -1;
    }

    Options m_options;
    T m_selection;
    std::function<void(const T&)> m_onChange;
};

} // namespace quellora::ui
