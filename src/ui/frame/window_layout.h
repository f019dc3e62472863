#pragma once
// Reads a window's stored layout from the program's resources and applies it to the window and
// to the controls it made, found by object name: positions in twips, captions, fonts, colours,
// pictures, visibility, tab order and timers; every styled button reads its own properties.
#include <utility>

#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace WindowLayout {

// Makes a control of `parent` under the name its window's layout gives it.
template <typename T, typename... Args>
T* makeControl(QWidget* parent, const QString& name, Args&&... args) {
    auto* control = new T(std::forward<Args>(args)..., parent);
    control->setObjectName(name);
    return control;
}

// `name` is the layout's file name without extension ("form1"). False when it cannot be read;
// the window then keeps what its constructor gave it.
bool apply(QWidget* window, const QString& name);

// The layout's font with the faces that may stand in for 宋体: Song style, clear Latin first.
QFont withCjkFallback(const QFont& font);

// The faces 宋体 may take, in order of preference, and the sans-serif ones for other text.
QStringList songFaces();
QStringList sansFaces();
// Makes every font that names 宋体 take the first installed of songFaces(). Done once.
void useSongFaces();
// That, and the application's font take sansFaces() for Chinese. Done once, by the first layout
// applied.
void useFonts();

} // namespace WindowLayout
