// A button repaints on every interaction step: face, picture and caption at the windows'
// 89 x 33 pixels, for the two looks the windows use, in each state; beside it a Fusion
// QPushButton of the same size, caption, font and picture painting itself into an image.
#include <chrono>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include "ui/button/orlobutton.h"
#include "ui/button/property_bag.h"

using namespace Qt::StringLiterals;

namespace {

enum Step { Normal, Hot, Pressed };

QFont captionFont() {
    QFont font(u"SimSun"_s, 9);
    font.setFamilies({u"SimSun"_s, u"AR PL UMing CN"_s, u"WenQuanYi Zen Hei"_s});
    return font;
}

QImage picture16() {
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(QColor(40, 120, 200));
    return picture;
}

// A button as the windows load theirs, with a caption and a 16 x 16 picture.
struct LoadedButton {
    explicit LoadedButton(int style) {
        button = new orlobutton(&window);
        button->setObjectName(u"orlobutton1"_s);
        button->setGeometry(0, 0, 89, 33);
        PropertyBag bag;
        bag.WriteProperty(u"ButtonStyle"_s, style);
        bag.WriteProperty(u"Caption"_s, u"在线观看"_s);
        bag.WriteProperty(u"Font"_s, captionFont());
        button->ReadProperties(bag);
        button->setPicture(PictureObject(picture16(), PictureObject::Bitmap));
    }

    void enter(Step step) {
        if (step == Normal)
            return;
        button->watchNotice(orlobutton::WindowNotice::PointerOver);
        if (step == Pressed) {
            const QPointF centre(44, 16);
            QMouseEvent press(QEvent::MouseButtonPress, centre, button->mapToGlobal(centre),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(button, &press);
        }
    }

    QWidget window;
    orlobutton* button = nullptr;
};

// The yardstick: the same button as Qt's own, in the Fusion style, in the same state, painting
// itself whole into an image of its size as a repaint does.
struct FusionButton {
    explicit FusionButton(Step step) : style(QStyleFactory::create(u"Fusion"_s)) {
        button = new QPushButton(u"在线观看"_s, &window);
        button->setStyle(style.get());
        button->setFont(captionFont());
        button->setIcon(QIcon(QPixmap::fromImage(picture16())));
        button->setGeometry(0, 0, 89, 33);
        button->setAttribute(Qt::WA_UnderMouse, step != Normal);
        button->setDown(step == Pressed);
        image.fill(Qt::transparent);
    }

    void repaint() { button->render(&image, {}, {}, QWidget::DrawChildren); }

    std::unique_ptr<QStyle> style;
    QWidget window;
    QPushButton* button = nullptr;
    QImage image{89, 33, QImage::Format_ARGB32_Premultiplied};
};

// Each iteration is one repaint of the styled button, timed beside one of the Fusion button in
// the same state; x_fusion is the ratio of their times.
void repaintBesideFusion(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    LoadedButton loaded(int(state.range(0)));
    loaded.enter(Step(state.range(1)));
    FusionButton fusion(Step(state.range(1)));
    const quint32 backColor = loaded.button->BackColor();
    std::chrono::duration<double> styled{0}, yardstick{0};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        loaded.button->setBackColor(backColor);
        const auto t1 = Clock::now();
        fusion.repaint();
        const auto t2 = Clock::now();
        styled += t1 - t0;
        yardstick += t2 - t1;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["fusion_us"] = yardstick.count() / n * 1e6;
    state.counters["x_fusion"] = styled / yardstick;
}

// Setting BackColor is one full repaint in the current state.
void repaint(benchmark::State& state) {
    LoadedButton loaded(int(state.range(0)));
    loaded.enter(Step(state.range(1)));
    const quint32 backColor = loaded.button->BackColor();
    for (auto _ : state)
        loaded.button->setBackColor(backColor);
}

// The pointer coming over the button and leaving it again: two interaction steps.
void hoverInAndOut(benchmark::State& state) {
    LoadedButton loaded(int(state.range(0)));
    for (auto _ : state) {
        loaded.button->watchNotice(orlobutton::WindowNotice::PointerOver);
        loaded.button->watchNotice(orlobutton::WindowNotice::PointerLeft);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}

} // namespace

BENCHMARK(repaint)
    ->ArgNames({"style", "state"})
    ->ArgsProduct({{orlobutton::AmberGlow, orlobutton::BlueRim}, {Normal, Hot, Pressed}});
BENCHMARK(repaintBesideFusion)
    ->ArgNames({"style", "state"})
    ->ArgsProduct({{orlobutton::AmberGlow, orlobutton::BlueRim}, {Normal, Hot, Pressed}})
    ->UseManualTime();
BENCHMARK(hoverInAndOut)->ArgName("style")->Arg(orlobutton::AmberGlow)->Arg(orlobutton::BlueRim);
