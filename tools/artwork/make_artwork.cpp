// Draws Tamsel's artwork: the main window's background, the parse control's three pictures and
// the window icon. The pictures come twice, for screens of one and of two device pixels to the
// pixel ("name@2x.jpg"), so that text baked into them stays sharp on HiDPI screens. Run it by
// hand after a change; the results are committed under assets/.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <tuple>

#include <QColor>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

const QColor kBorder{0x0a, 0x3a, 0x63};
const QColor kHeroBlue{0x0d, 0x4f, 0x95};
const QColor kHeroTeal{0x0f, 0x9a, 0xa8};
const QColor kBodyTop{0xe6, 0xf3, 0xfa};
const QColor kBodyBottom{0xf6, 0xfb, 0xfd};
const QColor kCardEdge{0xc8, 0xe2, 0xf0};
const QColor kFieldEdge{0x2b, 0x8f, 0xd6};
const QColor kButtonTop{0x24, 0x93, 0xe8};
const QColor kButtonBottom{0x0b, 0x9f, 0xa6};
const QColor kAccent{0xff, 0x9a, 0x3c};
const QColor kInk{0x0b, 0x3d, 0x66};
const QColor kStripLeft{0x0d, 0x47, 0x7e};
const QColor kStripRight{0x0e, 0x7d, 0x8c};

// Every drawing function works in these window pixels. canvas() sets the device pixel ratio, so
// the same code also fills the double-size images.
constexpr QSize kWindowSize{800, 500};
// Each size is saved as its own PNG under icons/.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// Controls of the main window are laid out in twips, 15 to the pixel.
int px(int twips) {
    // Rounds to the nearest pixel: 3275 twips is 218.33 and becomes 218, while 7120 is 474.67 and
    // becomes 475.
    return static_cast<int>(std::lround(twips / 15.0));
}
QRect twipsRect(int left, int top, int width, int height) {
    // Each of the four values is rounded on its own. For example, kPicture1 becomes (616, 218, 97,
    // 46) and kText1 becomes (103, 232, 513, 25).
    return {px(left), px(top), px(width), px(height)};
}
const QRect kText1 = twipsRect(1540, 3480, 7695, 375);
const QRect kPicture1 = twipsRect(9240, 3275, 1455, 690);
const QRect kWindowButtons = twipsRect(10760, 10, 1225, 375);
const QRect kLabel1 = twipsRect(1320, 4320, 9615, 495);
const QRect kActionButtons = twipsRect(3000, 5400, 4215, 615);
const QRect kLabel4 = twipsRect(120, 6600, 11775, 495);
const int kLinkTop = px(7120);

enum class ButtonState { Normal, Hover, Pressed };

// The first installed CJK family of the wish list, so the artwork renders Chinese on any Debian
// that has one of the usual fonts; Qt's own fallback takes over otherwise.
QFont cjkFont(int pixelSize, bool bold, const QStringList& wishes) {
    // The wish list is tried in order and the loop stops at the first installed family. If none is
    // installed, the font keeps the application's default family.
    const QStringList installed = QFontDatabase::families();
    QFont font;
    for (const QString& family : wishes) {
        if (installed.contains(family)) {
            font.setFamily(family);
            break;
        }
    }
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont sansFont(int pixelSize, bool bold = false) {
    // Used for the artwork's own text. songFont serves the imitation controls in the preview.
    return cjkFont(
        pixelSize, bold,
        {u"WenQuanYi Zen Hei"_s, u"Noto Sans CJK SC"_s, u"AR PL UMing CN"_s, u"DejaVu Sans"_s});
}

QFont songFont(int pixelSize) {
    return cjkFont(pixelSize, false, {u"SimSun"_s, u"AR PL UMing CN"_s, u"WenQuanYi Zen Hei"_s});
}

// The colour is taken by value, so the shared constants stay unchanged.
QColor withAlpha(QColor colour, int alpha) {
    colour.setAlpha(alpha);
    return colour;
}

void antialias(QPainter& p) {
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                     QPainter::SmoothPixmapTransform);
}

// size is the triangle's height. The tip reaches 0.5 size right of centre and the base sits only
// 0.38 left of it. For example, size 120 at (712, 112) gives the points (666.4, 52), (772, 112)
// and (666.4, 172).
QPainterPath playTriangle(QPointF centre, qreal size) {
    QPainterPath path;
    path.moveTo(centre + QPointF(-0.38 * size, -0.5 * size));
    path.lineTo(centre + QPointF(0.5 * size, 0));
    path.lineTo(centre + QPointF(-0.38 * size, 0.5 * size));
    path.closeSubpath();
    return path;
}

void drawMagnifier(QPainter& p, QPointF lens, qreal radius, qreal stroke, const QColor& colour) {
    // The ring is hollow. The handle starts 0.72 radius along each axis, about 1.02 radius from
    // the centre, so it begins just outside the ring and runs another 0.75 radius outward.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, stroke, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(lens, radius, radius);
    const QPointF handle = lens + QPointF(radius, radius) * 0.72;
    p.drawLine(handle, handle + QPointF(radius, radius) * 0.75);
}

// The mark: a play triangle on a blue-teal tile, with a magnifier for the look-up.
void drawLogo(QPainter& p, QRectF tile) {
    // s is the tile width; the corners are rounded at 22% of it. The white layer covers only the
    // upper half and gives a glossy top. The triangle is half the tile and shifted 6% up and left,
    // which leaves room for the lens at (0.68 s, 0.66 s).
    const qreal s = tile.width();
    QLinearGradient fill(tile.topLeft(), tile.bottomRight());
    fill.setColorAt(0, kButtonTop);
    fill.setColorAt(1, kButtonBottom);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(tile, s * 0.22, s * 0.22);
    p.setBrush(withAlpha(Qt::white, 40));
    p.drawRoundedRect(tile.adjusted(0, 0, 0, -s * 0.5), s * 0.22, s * 0.22);
    p.setBrush(Qt::white);
    p.drawPath(playTriangle(tile.center() + QPointF(-0.06 * s, -0.06 * s), 0.5 * s));
    const QPointF lens = tile.topLeft() + QPointF(0.68 * s, 0.66 * s);
    p.setBrush(kAccent);
    // With drawIcon's margins, a 32 px icon has a 28 px tile and gets the full magnifier, while a
    // 24 px icon has a 23 px tile and gets the lens alone. The stroke is at least 2 px, so at 28
    // px (1.82) it rounds up to 2, and the 58 px brand tile gets 3.77.
    if (s >= 26) {
        p.drawEllipse(lens, 0.16 * s, 0.16 * s);
        drawMagnifier(p, lens, 0.16 * s, std::max(2.0, 0.065 * s), Qt::white);
    } else {
        // Too small for a handle: the lens alone, ringed so it stays apart from the triangle.
        p.setPen(QPen(Qt::white, 1.2));
        // The brush is still the accent colour set above, so the lens is filled and ringed in
        // white.
        p.drawEllipse(lens, 0.19 * s, 0.19 * s);
    }
}

QImage drawIcon(int size) {
    // A transparent premultiplied fill keeps the pixels outside the rounded tile transparent in
    // the PNG.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    antialias(p);
    // Icons up to 24 px lose only half a pixel on each side. Larger ones keep a sixteenth of their
    // size, for example 2 px at 32 and 16 px at 256.
    const qreal margin = size <= 24 ? 0.5 : size / 16.0;
    drawLogo(p, QRectF(margin, margin, size - 2 * margin, size - 2 * margin));
    return image;
}

// A strip of film running across the banner, faint enough to stay behind the brand.
void drawFilmStrip(QPainter& p) {
    // save and restore keep the translate and rotate away from the caller's later drawing. The
    // strip is 900 x 68, tilted 14 degrees upward around (560, 110). drawHero's clip trims it to
    // the banner.
    p.save();
    p.translate(560, 110);
    p.rotate(-14);
    const QRectF strip(-420, -34, 900, 68);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(Qt::black, 34));
    p.drawRect(strip);
    p.setBrush(withAlpha(Qt::white, 30));
    // Sprocket holes every 22 px along both edges, and frame windows every 64 px between them.
    for (qreal x = strip.left() + 6; x < strip.right(); x += 22) {
        p.drawRoundedRect(QRectF(x, strip.top() + 5, 11, 8), 2, 2);
        p.drawRoundedRect(QRectF(x, strip.bottom() - 13, 11, 8), 2, 2);
    }
    p.setBrush(withAlpha(Qt::white, 14));
    for (qreal x = strip.left() + 10; x < strip.right(); x += 64)
        p.drawRect(QRectF(x, strip.top() + 18, 56, 32));
    p.restore();
}

// The banner's lower edge: a gentle wave from the right edge to the left.
QPainterPath bannerEdge() {
    // Runs from y 178 at the right edge to y 202 at the left. drawHero closes it through the top
    // corners to make the banner's shape, then strokes a fresh copy as the white line along the
    // wave.
    QPainterPath path;
    path.moveTo(kWindowSize.width(), 178);
    path.cubicTo(620, 214, 360, 170, 0, 202);
    return path;
}

void drawHero(QPainter& p) {
    QPainterPath shape = bannerEdge();
    shape.lineTo(0, 0);
    shape.lineTo(kWindowSize.width(), 0);
    shape.closeSubpath();
    QLinearGradient fill(0, 0, kWindowSize.width(), 200);
    fill.setColorAt(0, kHeroBlue);
    fill.setColorAt(1, kHeroTeal);
    p.fillPath(shape, fill);

    p.save();
    // Clipping to the banner keeps the strip, the glows and the large triangles from spilling
    // below the wave.
    p.setClipPath(shape);
    drawFilmStrip(p);
    p.setPen(Qt::NoPen);
    // Each tuple is centre x, centre y, radius and starting alpha; each glow fades to fully
    // transparent at its rim.
    for (const auto& [x, y, r, a] :
         {std::tuple{90, 40, 70, 18}, {705, 150, 95, 16}, {640, 30, 34, 22}, {250, 170, 44, 14}}) {
        QRadialGradient glow(x, y, r);
        glow.setColorAt(0, withAlpha(Qt::white, a));
        glow.setColorAt(1, withAlpha(Qt::white, 0));
        p.setBrush(glow);
        p.drawEllipse(QPointF(x, y), r, r);
    }
    p.setBrush(withAlpha(Qt::white, 22));
    p.drawPath(playTriangle({712, 112}, 120));
    p.setBrush(withAlpha(Qt::white, 14));
    p.drawPath(playTriangle({88, 128}, 64));
    p.restore();

    p.setPen(QPen(withAlpha(Qt::white, 90), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bannerEdge());
}

// Brand centred over the search bar: the mark, the name and the tagline.
void drawBrand(QPainter& p) {
    // The group of logo, gap and name is centred between the input box's left edge and the parse
    // picture's right edge. For example, (103 + 712) / 2 = 407.5, since QRect::right() is 616 + 97
    // - 1.
    const QFont name = sansFont(46, true);
    const QFont tagline = sansFont(17);
    const QString title = u"Tamsel"_s;
    const int titleWidth = QFontMetrics(name).horizontalAdvance(title);
    const int logo = 58;
    const int gap = 16;
    const qreal centreX = (kText1.left() + kPicture1.right()) / 2.0;
    const qreal left = centreX - (logo + gap + titleWidth) / 2.0;

    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(Qt::black, 40));
    // A darker copy of the tile, 2 px right and 3 px down, serves as its shadow.
    p.drawRoundedRect(QRectF(left + 2, 58, logo, logo), logo * 0.22, logo * 0.22);
    drawLogo(p, QRectF(left, 55, logo, logo));

    p.setFont(name);
    p.setPen(withAlpha(Qt::black, 50));
    // The text shadow sits 1 px right and 2 px down from the white name.
    p.drawText(QPointF(left + logo + gap + 1, 103), title);
    p.setPen(Qt::white);
    p.drawText(QPointF(left + logo + gap, 101), title);

    p.setFont(tagline);
    p.setPen(withAlpha(Qt::white, 230));
    // A rect from 0 to twice centreX has its middle at centreX, so AlignCenter puts the tagline
    // under the logo and name.
    p.drawText(QRectF(0, 128, 2 * centreX, 24), Qt::AlignCenter,
               u"乐视网视频地址解析  ·  标清 / 高清 / 超清 / 720P / 1080P"_s);
}

// A darker tab behind the minimise and close buttons, which sit on the banner's corner.
void drawWindowButtonTab(QPainter& p) {
    // Grown from (717, 1, 82, 25), the tab runs past the image's top and right edges, so only its
    // lower-left corner shows rounded.
    const QRectF tab = QRectF(kWindowButtons).adjusted(-6, -4, 4, 5);
    QPainterPath path;
    path.addRoundedRect(tab, 6, 6);
    p.fillPath(path, withAlpha(Qt::black, 46));
}

// The white field holds the input box and the parse button with a few pixels to spare.
QRectF searchField() {
    // The QPoint corners are inclusive: 94..716 by 215..267, which is 623 x 53. Pulling each edge
    // in by 0.75 makes the 1.5 px border cover whole pixels, so the outer edge lands exactly on x
    // 94 and x 717.
    const QRect pixels(QPoint(kText1.left() - 9, kPicture1.top() - 3),
                       QPoint(kPicture1.right() + 4, kPicture1.bottom() + 4));
    return QRectF(pixels).adjusted(0.75, 0.75, -0.75, -0.75);
}

void drawSearchField(QPainter& p) {
    const QRectF field = searchField();
    p.setPen(Qt::NoPen);
    // Four layers, each 1 px wider and 2 px lower, with alpha 11, 8, 5 and 2, make a soft shadow
    // that is densest next to the field.
    for (int i = 1; i <= 4; ++i) {
        p.setBrush(withAlpha(kInk, 14 - 3 * i));
        p.drawRoundedRect(field.adjusted(-i, -i + 2, i, i + 2), 10 + i, 10 + i);
    }
    p.setBrush(Qt::white);
    p.setPen(QPen(kFieldEdge, 1.5));
    p.drawRoundedRect(field, 10, 10);
}

// The card where the title, the quality row and the action buttons appear after a run.
void drawResultCard(QPainter& p) {
    // The union spans (88, 288) to (728, 400) inclusive. After the adjustment the card runs from
    // (71.5, 277.5) to (740.5, 412.5), so the half-pixel edges put its 1 px border on pixel
    // centres.
    const QRectF card = QRectF(kLabel1.united(kActionButtons)).adjusted(-16.5, -10.5, 11.5, 11.5);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(kInk, 10));
    p.drawRoundedRect(card.translated(0, 2), 12, 12);
    p.setBrush(withAlpha(Qt::white, 200));
    p.setPen(QPen(kCardEdge, 1));
    p.drawRoundedRect(card, 12, 12);

    p.save();
    p.setPen(Qt::NoPen);
    // A faint reel in the card's lower-right corner. Its six white holes sit 60 degrees apart, 19
    // px from the centre.
    const QPointF reel(card.right() - 52, card.bottom() - 44);
    p.setBrush(withAlpha(kButtonTop, 18));
    p.drawEllipse(reel, 32, 32);
    p.setBrush(Qt::white);
    for (int i = 0; i < 6; ++i) {
        const qreal angle = i * std::numbers::pi / 3;
        p.drawEllipse(reel + QPointF(std::cos(angle), std::sin(angle)) * 19, 6.5, 6.5);
    }
    p.setBrush(withAlpha(kButtonTop, 18));
    p.drawEllipse(reel, 4, 4);
    p.restore();
}

void drawStatusRule(QPainter& p) {
    // The label's top is 440, so y is 431.5, the centre of a pixel row, and the 1 px line stays
    // sharp. The gradient fades to transparent at both ends, and the line stops 60 px short of
    // each end.
    const qreal y = kLabel4.top() - 8.5;
    QLinearGradient rule(kLabel4.left(), 0, kLabel4.right(), 0);
    rule.setColorAt(0, withAlpha(kCardEdge, 0));
    rule.setColorAt(0.5, kCardEdge);
    rule.setColorAt(1, withAlpha(kCardEdge, 0));
    p.setPen(QPen(QBrush(rule), 1));
    p.drawLine(QPointF(kLabel4.left() + 60, y), QPointF(kLabel4.right() - 60, y));
}

// The strip along the bottom edge that carries the five link buttons.
void drawLinkStrip(QPainter& p) {
    // Starts one row above kLinkTop (475), at 474, and runs down to the bottom: 26 rows. Its top
    // row is then lightened into a thin highlight.
    const QRectF strip(0, kLinkTop - 1, kWindowSize.width(), kWindowSize.height() - kLinkTop + 1);
    QLinearGradient fill(0, 0, kWindowSize.width(), 0);
    fill.setColorAt(0, kStripLeft);
    fill.setColorAt(1, kStripRight);
    p.fillRect(strip, fill);
    p.fillRect(QRectF(0, strip.top(), kWindowSize.width(), 1), withAlpha(Qt::white, 70));
}

// An image of `size` pixels drawn at `scale` device pixels to the pixel: the painter keeps
// working in pixels of the window.
QImage canvas(QSize size, int scale, QImage::Format format) {
    // At scale 2 the image is 1600 x 1000 device pixels, while the painter still addresses it as
    // 800 x 500.
    QImage image(size * scale, format);
    image.setDevicePixelRatio(scale);
    return image;
}

// The part `rect` (window pixels) of an image drawn at a scale, at that scale.
QImage cut(const QImage& image, const QRect& rect) {
    // The window-pixel rect is scaled to device pixels before copying: kPicture1 at scale 2
    // becomes (1232, 436, 194, 92).
    const int scale = static_cast<int>(image.devicePixelRatio());
    QImage part = image.copy(QRect(rect.topLeft() * scale, rect.size() * scale));
    part.setDevicePixelRatio(scale);
    return part;
}

// Everything but the parse button, so its pictures can be cut from the same pixels.
QImage drawBaseBackground(int scale) {
    // RGB32 has no alpha, which suits JPEG. The order is the layering: body, banner, brand over
    // the banner, tab, field, card, rule and link strip. The half-pixel border comes last so
    // nothing covers the outermost pixels.
    QImage image = canvas(kWindowSize, scale, QImage::Format_RGB32);
    const QRect window(QPoint(0, 0), kWindowSize);
    QPainter p(&image);
    antialias(p);
    QLinearGradient body(0, 0, 0, kWindowSize.height());
    body.setColorAt(0, kBodyTop);
    body.setColorAt(1, kBodyBottom);
    p.fillRect(window, body);
    drawHero(p);
    drawBrand(p);
    drawWindowButtonTab(p);
    drawSearchField(p);
    drawResultCard(p);
    drawStatusRule(p);
    drawLinkStrip(p);
    p.setPen(QPen(kBorder, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(window).adjusted(0.5, 0.5, -0.5, -0.5));
    return image;
}

void drawParseButton(QPainter& p, ButtonState state) {
    const bool pressed = state == ButtonState::Pressed;
    // Inside the 97 x 46 picture the face leaves room for its shadow. Pressed moves it 1 px right
    // and down and drops the shadow, so it looks pushed in.
    const QRectF face = QRectF(3, 4, 90, 38).translated(pressed ? 1 : 0, pressed ? 1 : 0);
    const auto shade = [state](const QColor& colour) {
        // Hover makes both gradient stops 18% lighter; Pressed makes them darker by a factor of
        // 1.25.
        return state == ButtonState::Hover     ? colour.lighter(118)
               : state == ButtonState::Pressed ? colour.darker(125)
                                               : colour;
    };
    p.setPen(Qt::NoPen);
    if (!pressed) {
        p.setBrush(withAlpha(kInk, 40));
        p.drawRoundedRect(face.translated(0, 1.5), 8, 8);
    }
    QLinearGradient fill(face.topLeft(), face.bottomLeft());
    fill.setColorAt(0, shade(kButtonTop));
    fill.setColorAt(1, shade(kButtonBottom));
    p.setBrush(fill);
    p.drawRoundedRect(face, 8, 8);
    p.setBrush(withAlpha(Qt::white, pressed ? 18 : 45));
    // The highlight covers the upper half and is fainter when pressed.
    p.drawRoundedRect(face.adjusted(1, 1, -1, -face.height() / 2), 7, 7);

    const QPointF lens = face.topLeft() + QPointF(22, 17);
    drawMagnifier(p, lens, 7, 2.4, Qt::white);
    p.setFont(sansFont(19, true));
    p.setPen(Qt::white);
    p.drawText(face.adjusted(36, 0, -4, -1), Qt::AlignVCenter | Qt::AlignLeft, u"解析"_s);
}

QImage drawParsePicture(const QImage& base, ButtonState state) {
    // Each state is painted on its own copy of the base's pixels under kPicture1. Antialiased
    // edges therefore blend with the real background, and the normal button never shows through
    // hover or pressed.
    QImage image = cut(base, kPicture1);
    QPainter p(&image);
    antialias(p);
    drawParseButton(p, state);
    return image;
}

// The window as it looks after a run, to check that the artwork lines up with the controls.
QImage drawPreview(const QImage& background, const QImage& parse) {
    QImage image = background.convertToFormat(QImage::Format_RGB32);
    QPainter p(&image);
    antialias(p);
    p.drawImage(kPicture1.topLeft(), parse);

    p.setFont(songFont(16));
    p.setPen(QColor(128, 128, 128));
    p.drawText(kText1, Qt::AlignVCenter | Qt::AlignLeft,
               u"请输入要播放的电影名称或者乐视网的视频地址"_s);

    const QColor green(192, 255, 192);
    const QColor peach(255, 224, 192);
    const QColor action(142, 211, 251);
    const std::tuple<QRect, QColor, QString> buttons[] = {
        {twipsRect(10760, 10, 615, 375), green, u"-"_s},
        {twipsRect(11370, 10, 615, 375), QColor(255, 128, 128), u"X"_s},
        {twipsRect(3000, 5400, 1335, 615), action, u"普通下载"_s},
        {twipsRect(4440, 5400, 1335, 615), action, u"迅雷下载"_s},
        {twipsRect(5880, 5400, 1335, 615), action, u"在线观看"_s},
        {twipsRect(5, 7120, 1575, 375), peach, u"软件官网"_s},
        {twipsRect(2520, 7120, 1575, 375), green, u"软件更新"_s},
        {twipsRect(5160, 7120, 1575, 375), QColor(255, 192, 192), u"吾爱破解"_s},
        {twipsRect(7800, 7120, 1575, 375), green, u"乐视网"_s},
        {twipsRect(10420, 7120, 1575, 375), peach, u"联系作者"_s}};
    p.setFont(songFont(12));
    for (const auto& [rect, back, caption] : buttons) {
        p.setPen(back.darker(160));
        p.setBrush(back);
        // Shrinking by one pixel keeps the 1 px outline inside the control's rect.
        p.drawRect(rect.adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        p.drawText(rect, Qt::AlignCenter, caption);
    }

    QFont bold = songFont(14);
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(Qt::black);
    p.drawText(kLabel1, Qt::AlignVCenter | Qt::AlignLeft, u"示例剧集 第01集"_s);
    p.drawText(twipsRect(1560, 4920, 900, 210), Qt::AlignRight | Qt::AlignVCenter, u"清晰度："_s);
    p.setFont(songFont(12));
    // Each option is its left edge and width in twips. Every option shares the row at 4920 twips
    // and gets a small circle at its left, with the caption 17 px in.
    const std::tuple<int, int, QString> options[] = {{2520, 735, u"标清"_s},
                                                     {3360, 735, u"高清"_s},
                                                     {4200, 735, u"超清"_s},
                                                     {5040, 735, u"720P"_s},
                                                     {5880, 855, u"1080P"_s}};
    for (const auto& [x, width, caption] : options) {
        const QRect rect = twipsRect(x, 4920, width, 255);
        p.fillRect(rect, QColor(153, 227, 254));
        p.setPen(Qt::black);
        p.drawEllipse(rect.left() + 2, rect.top() + 3, 11, 11);
        p.drawText(rect.adjusted(17, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
    }
    p.setPen(QColor(255, 128, 128));
    p.drawText(twipsRect(6720, 4920, 2535, 255), Qt::AlignVCenter | Qt::AlignLeft,
               u"[根据自己的网络选择清晰度]"_s);
    bold.setPixelSize(16);
    p.setFont(bold);
    p.setPen(QColor(255, 0, 0));
    p.drawText(kLabel4, Qt::AlignCenter, u"视频地址获取成功"_s);
    return image;
}

bool save(const QImage& image, const QString& path) {
    // Qt picks the format from the suffix. JPEG files get quality 95; anything else keeps the
    // default. A failed write is reported and returns false without stopping the run.
    const bool jpeg = path.endsWith(u".jpg"_s);
    if (image.save(path, nullptr, jpeg ? 95 : -1))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // Falls back to the offscreen platform so the tool runs without a display, unless the caller
    // already chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // One or two arguments are accepted; anything else ends with exit code 2.
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <assets folder> [preview.png]\n", argv[0]);
        return 2;
    }
    const QDir assets(QString::fromLocal8Bit(argv[1]));
    // mkpath also creates the assets folder itself when it is missing.
    if (!assets.mkpath(u"icons"_s)) {
        std::fprintf(stderr, "cannot create %s/icons\n", argv[1]);
        return 1;
    }

    bool ok = true;
    for (int scale : {1, 2}) {
        const QString suffix = scale == 1 ? QString() : u"@%1x"_s.arg(scale);
        const auto path = [&](const QString& name) {
            return assets.filePath(name + suffix + u".jpg"_s);
        };
        const QImage base = drawBaseBackground(scale);
        const QImage normal = drawParsePicture(base, ButtonState::Normal);
        QImage background = base;
        // The temporary painter ends with this statement, so the normal button is fully composited
        // into the background before it is saved.
        QPainter(&background).drawImage(kPicture1.topLeft(), normal);

        // save is called before "&& ok", so a failed file does not skip the rest; ok only
        // remembers that something failed.
        ok = save(background, path(u"form1_background"_s)) && ok;
        ok = save(normal, path(u"parse_normal"_s)) && ok;
        ok = save(drawParsePicture(base, ButtonState::Hover), path(u"parse_hover"_s)) && ok;
        ok = save(drawParsePicture(base, ButtonState::Pressed), path(u"parse_pressed"_s)) && ok;
        // The preview is drawn from the one-scale images only.
        if (scale == 1 && argc == 3)
            ok = save(drawPreview(background, normal), QString::fromLocal8Bit(argv[2])) && ok;
    }
    for (int size : kIconSizes)
        ok = save(drawIcon(size), assets.filePath(u"icons/tamsel-%1.png"_s.arg(size))) && ok;
    // Exit code 0 only when every file was written.
    return ok ? 0 : 1;
}
