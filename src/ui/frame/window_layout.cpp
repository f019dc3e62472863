#include "window_layout.h"

#include <algorithm>
#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include "platform/picture_box.h"
#include "platform/text_box.h"
#include "platform/timer.h"
#include "platform/twips.h"
#include "ui/button/orlobutton.h"
#include "ui/button/picture_object.h"
#include "ui/button/stored_layout.h"

namespace WindowLayout {
namespace {

QColor toQColor(quint32 bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

void setBackColor(QWidget* w, quint32 bgr) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, toQColor(bgr));
    p.setColor(QPalette::Base, toQColor(bgr));
    p.setColor(QPalette::Button, toQColor(bgr));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void setForeColor(QWidget* w, quint32 bgr) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, toQColor(bgr));
    p.setColor(QPalette::Text, toQColor(bgr));
    p.setColor(QPalette::ButtonText, toQColor(bgr));
    w->setPalette(p);
}

Qt::Alignment alignment(int vb) {
    switch (vb) {
    case 1:
        return Qt::AlignRight | Qt::AlignTop;
    case 2:
        return Qt::AlignHCenter | Qt::AlignTop;
    default:
        return Qt::AlignLeft | Qt::AlignTop;
    }
}

constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The picture for the device pixels of w's screen: where it has more than one to the pixel,
// Qt picks the drawing made for them ("name@2x.jpg" beside the picture's file) if there is one.
QPixmap pixmapFor(const PictureObject& picture, const QWidget* w) {
    const qreal ratio = w->devicePixelRatioF();
    if (ratio > 1 && !picture.fileName().isEmpty()) {
        QIcon drawings;
        drawings.addFile(picture.fileName());
        const QPixmap pixmap = drawings.pixmap(picture.size(), ratio);
        if (!pixmap.isNull())
            return pixmap;
    }
    return QPixmap::fromImage(picture.image());
}

void applyGeometry(QWidget* w, const PropertyBag& bag) {
    const double left = bag.ReadProperty(QStringLiteral("Left"), 0.0).toDouble();
    const double top = bag.ReadProperty(QStringLiteral("Top"), 0.0).toDouble();
    if (bag.contains(QStringLiteral("Width")))
        placeTwips(w, left, top, bag.ReadProperty(QStringLiteral("Width"), 0.0).toDouble(),
                   bag.ReadProperty(QStringLiteral("Height"), 0.0).toDouble());
    else
        w->move(toPixels(left), toPixels(top));
}

// Runs `then` once, at the first event of `type` that `widget` gets, and goes.
class AtFirst final : public QObject {
public:
    AtFirst(QWidget* widget, QEvent::Type type, std::function<void()> then)
        : QObject(widget), mType(type), mThen(std::move(then)) {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == mType) {
            watched->removeEventFilter(this);
            mThen();
            deleteLater();
        }
        return false;
    }

private:
    QEvent::Type mType;
    std::function<void()> mThen;
};

// Properties shared by the standard controls; what a kind does not have is simply absent.
void applyControl(QWidget* w, const PropertyBag& bag) {
    if (bag.contains(QStringLiteral("Font")))
        w->setFont(
            withCjkFallback(bag.ReadProperty(QStringLiteral("Font"), QFont()).value<QFont>()));
    if (bag.contains(QStringLiteral("BackColor")))
        setBackColor(w, bag.ReadProperty(QStringLiteral("BackColor"), 0u).toUInt());
    if (bag.contains(QStringLiteral("ForeColor")))
        setForeColor(w, bag.ReadProperty(QStringLiteral("ForeColor"), 0u).toUInt());
    if (bag.ReadProperty(QStringLiteral("BackStyle"), 1).toInt() == 0)
        w->setAutoFillBackground(false);
    if (bag.contains(QStringLiteral("ToolTipText")))
        w->setToolTip(bag.ReadProperty(QStringLiteral("ToolTipText"), QString()).toString());
    w->setEnabled(bag.ReadProperty(QStringLiteral("Enabled"), true).toBool());

    const QString caption = bag.ReadProperty(QStringLiteral("Caption"), QString()).toString();
    if (auto* label = qobject_cast<QLabel*>(w)) {
        const auto picture =
            bag.ReadProperty(QStringLiteral("Picture"), QVariant::fromValue(PictureObject()))
                .value<PictureObject>();
        if (!picture.isNone())
            label->setPixmap(pixmapFor(picture, label));
        else
            label->setText(caption);
        label->setAlignment(alignment(bag.ReadProperty(QStringLiteral("Alignment"), 0).toInt()));
        if (bag.ReadProperty(QStringLiteral("AutoSize"), false).toBool()) {
            // A label that starts hidden takes its size when first shown: measured now, its
            // text would load its face (a bold one, say) at start for nothing.
            if (bag.ReadProperty(QStringLiteral("Visible"), true).toBool())
                label->adjustSize();
            else
                new AtFirst(label, QEvent::Show, [label] { label->adjustSize(); });
        }
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(caption);
    } else if (auto* box = qobject_cast<TextBox*>(w)) {
        box->setText(bag.ReadProperty(QStringLiteral("Text"), QString()).toString());
        if (bag.contains(QStringLiteral("ForeColor")))
            box->setForeColor(toQColor(bag.ReadProperty(QStringLiteral("ForeColor"), 0u).toUInt()));
    }
}

} // namespace

QStringList songFaces() {
    return {QStringLiteral("SimSun"),
            QStringLiteral("NSimSun"),
            QStringLiteral("Noto Serif CJK SC"),
            QStringLiteral("AR PL UMing CN"),
            QStringLiteral("AR PL UMing TW"),
            QStringLiteral("WenQuanYi Zen Hei")};
}

QStringList sansFaces() {
    return {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Zen Hei")};
}

void useSongFaces() {
    static bool done = false;
    if (done)
        return;
    done = true;
    // Every font that names 宋体 (the controls', the buttons', the ones made in code) finds its
    // face through these; AR PL UMing, fontconfig's own pick, draws "l" almost as "1".
    for (const QString& song :
         {QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("NSimSun")}) {
        QStringList faces = songFaces();
        faces.removeAll(song);
        QFont::insertSubstitutions(song, faces);
    }
}

void useFonts() {
    static bool done = false;
    if (done)
        return;
    done = true;
    useSongFaces();
    // The rest (message boxes, the player's own controls) keeps the desktop's font for Latin
    // text and takes a sans-serif face for Chinese.
    QFont font = QApplication::font();
    if (!font.families().contains(sansFaces().constFirst())) {
        font.setFamilies(QStringList{font.family()} + sansFaces());
        QApplication::setFont(font);
    }
}

QFont withCjkFallback(const QFont& font) {
    QFont f = font;
    f.setFamilies(QStringList{font.family()} + songFaces());
    return f;
}

bool apply(QWidget* window, const QString& name) {
    useFonts();
    const QString path = QStringLiteral(":/layouts/%1.json").arg(name);
    QStringList problems;
    const std::optional<StoredLayout> layout = StoredLayout::load(path, &problems);
    for (const QString& problem : problems)
        qWarning("%s: %s", qPrintable(path), qPrintable(problem));
    if (!layout)
        return false;

    const PropertyBag& props = layout->properties;
    window->setWindowTitle(props.ReadProperty(QStringLiteral("Caption"), QString()).toString());
    if (props.ReadProperty(QStringLiteral("BorderStyle"), 2).toInt() == 0)
        window->setWindowFlag(Qt::FramelessWindowHint);
    if (props.contains(QStringLiteral("Font")))
        window->setFont(
            withCjkFallback(props.ReadProperty(QStringLiteral("Font"), QFont()).value<QFont>()));
    if (props.contains(QStringLiteral("BackColor")))
        setBackColor(window, props.ReadProperty(QStringLiteral("BackColor"), 0u).toUInt());
    const auto background =
        props.ReadProperty(QStringLiteral("Picture"), QVariant::fromValue(PictureObject()))
            .value<PictureObject>();
    if (!background.isNone()) {
        QPalette p = window->palette();
        p.setBrush(QPalette::Window, pixmapFor(background, window));
        window->setPalette(p);
        window->setAutoFillBackground(true);
    }
    if (props.contains(QStringLiteral("Icon"))) {
        // Given once the window has first painted. Start to the first frame <= 1.25 x the
        // reference window: Qt decodes every size of an icon as it is added (2.5 ms for the
        // seven). "%1" in the file name stands for the size.
        const QString pattern = QFileInfo(path).dir().filePath(
            props.ReadProperty(QStringLiteral("Icon"), QString()).toString());
        new AtFirst(window, QEvent::Paint, [window, pattern] {
            QTimer::singleShot(0, window, [window, pattern] {
                QIcon icon;
                for (int size : kIconSizes)
                    icon.addFile(pattern.arg(size), QSize(size, size));
                window->setWindowIcon(icon);
            });
        });
    }
    window->resize(toPixels(props.ReadProperty(QStringLiteral("Width"), 0.0).toDouble()),
                   toPixels(props.ReadProperty(QStringLiteral("Height"), 0.0).toDouble()));

    QList<std::pair<int, QWidget*>> tabOrder;
    for (const StoredLayout::Control& c : layout->controls) {
        QObject* object = window->findChild<QObject*>(c.name);
        if (!object) {
            qWarning("%s: no control %s", qPrintable(path), qPrintable(c.name));
            continue;
        }
        if (auto* timer = qobject_cast<Timer*>(object)) {
            timer->setInterval(c.properties.ReadProperty(QStringLiteral("Interval"), 0).toInt());
            timer->setEnabled(c.properties.ReadProperty(QStringLiteral("Enabled"), true).toBool());
            continue;
        }
        auto* w = qobject_cast<QWidget*>(object);
        if (!w)
            continue; // components without a place on the window
        applyGeometry(w, c.properties);
        if (auto* button = qobject_cast<orlobutton*>(w))
            button->ReadProperties(c.properties);
        else
            applyControl(w, c.properties);
        w->setVisible(c.properties.ReadProperty(QStringLiteral("Visible"), true).toBool());
        if (c.properties.contains(QStringLiteral("TabIndex")))
            tabOrder.append({c.properties.ReadProperty(QStringLiteral("TabIndex"), 0).toInt(), w});
    }
    // Controls placed where the window never shows them hold data or serve others: they take no
    // focus, so Tab walks only through what the user can see.
    const QRect client(QPoint(0, 0), window->size());
    for (const auto& entry : tabOrder) {
        QWidget* w = entry.second;
        if (!client.intersects(QRect(w->mapTo(window, QPoint(0, 0)), w->size()))) {
            w->setFocusPolicy(Qt::NoFocus);
            for (QWidget* part : w->findChildren<QWidget*>())
                part->setFocusPolicy(Qt::NoFocus);
        }
    }
    std::sort(tabOrder.begin(), tabOrder.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
    return true;
}

} // namespace WindowLayout
