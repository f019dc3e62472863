// Draws every look of the styled button in every state, at the windows' 89 x 33 pixels with a
// caption, into one PNG, so that all looks can be seen at once:
//     tamsel_button_contact_sheet docs/button_contact_sheet.png
#include <array>
#include <functional>

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/button/orlobutton.h"
#include "ui/button/property_bag.h"

using namespace Qt::StringLiterals;

namespace {

// One button cell is 89 x 33 with an 8 px gap. The left column is 118 px wide for look names, and
// the header row is 22 px high for state names.
constexpr int kWidth = 89;
constexpr int kHeight = 33;
constexpr int kGap = 8;
constexpr int kLabelWidth = 118;
constexpr int kHeaderHeight = 22;

// The index is the look number passed to setButtonStyle, and rows follow it; the names only label
// the rows.
const std::array<const char*, 16> kLookNames = {
    "Classic3D",  "SoftEdge",     "BlueRim",      "SilverBevel", "GlassBlue", "DropShadow",
    "ShadedBack", "AmberGlow",    "GlassIce",     "BlueFrame",   "GlossBack", "FlatRaised",
    "FlatThin",   "AmberToolbar", "PixelCapsule", "SideShade",
};

// The watch's report that the pointer came over the control.
void pointerOver(orlobutton& button) {
    button.watchNotice(orlobutton::WindowNotice::PointerOver);
}

void pressLeft(orlobutton& button) {
    // Only a press is sent, with no release, so the button is still held down when grabbed.
    const QPointF centre(kWidth / 2.0, kHeight / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, centre, button.mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &press);
}

struct StateColumn {
    QString name;
    std::function<void(orlobutton&, QWidget&)> apply;
};

const std::array<StateColumn, 6>& stateColumns() {
    // Built once on first use. Each apply starts from a freshly loaded button; none of the six
    // uses the window argument.
    static const std::array<StateColumn, 6> columns = {{
        {u"normal"_s, [](orlobutton&, QWidget&) {}},
        {u"hot"_s, [](orlobutton& b, QWidget&) { pointerOver(b); }},
        {u"pressed"_s,
         [](orlobutton& b, QWidget&) {
             // The pointer is reported over the control before the press, so the cell shows a
             // press made while hovering.
             pointerOver(b);
             pressLeft(b);
         }},
        {u"checked"_s,
         [](orlobutton& b, QWidget&) {
             b.setCheckBoxMode(true);
             b.setValue(true);
         }},
        {u"disabled"_s, [](orlobutton& b, QWidget&) { b.setEnabled(false); }},
        {u"focused"_s,
         [](orlobutton& b, QWidget&) {
             // The FocusIn event comes first and the parent's activation second.
             QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
             QApplication::sendEvent(&b, &focusIn);
             b.watchNotice(orlobutton::WindowNotice::ParentActivated);
         }},
    }};
    return columns;
}

// One button of `look` on a window of its own, loaded as the windows load theirs, in one state.
QImage renderCell(int look, const StateColumn& column, const QFont& font) {
    // A new, never-shown window for every cell keeps one state from leaking into the next. The
    // button is the window's child and is deleted with it once the grab is taken.
    QWidget window;
    window.setFixedSize(kWidth + 2 * kGap, kHeight + 2 * kGap);
    auto* button = new orlobutton(&window);
    button->setObjectName(u"orlobutton1"_s);
    button->setGeometry(kGap, kGap, kWidth, kHeight);
    PropertyBag bag;
    bag.WriteProperty(u"Caption"_s, u"&OK 确定"_s);
    bag.WriteProperty(u"Font"_s, font);
    // The caption and font go through a PropertyBag, as a stored form's values would.
    button->ReadProperties(bag);
    // The look's own colours, as a newly placed button of that look has them.
    button->setButtonStyle(look);
    column.apply(*button, window);
    // Grabbing only the button's rect gives an image exactly 89 x 33.
    return window.grab(button->geometry()).toImage();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        qWarning("usage: %s <output.png>", argv[0]);
        return 2;
    }
    QFont font(u"SimSun"_s, 9);
    // The font families are tried in order for any glyph the first one lacks.
    font.setFamilies({u"SimSun"_s, u"AR PL UMing CN"_s, u"WenQuanYi Zen Hei"_s});

    const auto& columns = stateColumns();
    const int columnCount = int(columns.size());
    const int rowCount = int(kLookNames.size());
    // Six columns and sixteen rows give 118 + 6 x 97 + 8 = 708 by 22 + 16 x 41 + 8 = 686 pixels.
    QImage sheet(kLabelWidth + columnCount * (kWidth + kGap) + kGap,
                 kHeaderHeight + rowCount * (kHeight + kGap) + kGap, QImage::Format_RGB32);
    sheet.fill(QApplication::palette().color(QPalette::Window));
    QPainter painter(&sheet);
    painter.setPen(QApplication::palette().color(QPalette::WindowText));
    for (int c = 0; c < columnCount; ++c) {
        painter.drawText(QRect(kLabelWidth + c * (kWidth + kGap), 0, kWidth, kHeaderHeight),
                         Qt::AlignCenter, columns[size_t(c)].name);
    }
    for (int look = 0; look < rowCount; ++look) {
        const int y = kHeaderHeight + look * (kHeight + kGap);
        painter.drawText(QRect(kGap, y, kLabelWidth - kGap, kHeight),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         u"%1 %2"_s.arg(look).arg(QLatin1String(kLookNames[size_t(look)])));
        for (int c = 0; c < columnCount; ++c) {
            painter.drawImage(kLabelWidth + c * (kWidth + kGap), y,
                              renderCell(look, columns[size_t(c)], font));
        }
    }
    painter.end();
    // The painter is ended first so the sheet is finished before it is written.
    if (!sheet.save(QString::fromLocal8Bit(argv[1]))) {
        qWarning("cannot write %s", argv[1]);
        return 1;
    }
    return 0;
}
