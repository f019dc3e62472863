// A button repaints on every interaction step: face, picture and caption at the windows'
// 89 x 33 pixels, for the two looks the windows use, in each state.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include "ui/button/orlobutton.h"
#include "ui/button/property_bag.h"

using namespace Qt::StringLiterals;

namespace {

enum Step { Normal, Hot, Pressed };

// A button as the windows load theirs, with a caption and a 16 x 16 picture.
struct LoadedButton {
    explicit LoadedButton(int style) {
        button = new orlobutton(&window);
        button->setObjectName(u"orlobutton1"_s);
        button->setGeometry(0, 0, 89, 33);
        QFont font(u"SimSun"_s, 9);
        font.setFamilies({u"SimSun"_s, u"AR PL UMing CN"_s, u"WenQuanYi Zen Hei"_s});
        PropertyBag bag;
        bag.WriteProperty(u"ButtonStyle"_s, style);
        bag.WriteProperty(u"Caption"_s, u"在线观看"_s);
        bag.WriteProperty(u"Font"_s, font);
        button->ReadProperties(bag);
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(QColor(40, 120, 200));
        button->setPicture(PictureObject(picture, PictureObject::Bitmap));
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
BENCHMARK(hoverInAndOut)->ArgName("style")->Arg(orlobutton::AmberGlow)->Arg(orlobutton::BlueRim);
