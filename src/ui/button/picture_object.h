#pragma once
// A picture as the controls hold it: a bitmap or an icon, remembering the file it came from
// so that a stored layout can name that file again.
#include <QImage>
#include <QMetaType>
#include <QString>

class PictureObject final {
public:
    enum Type : int { None = 0, Bitmap = 1, Icon = 3 };

    PictureObject() = default;
    // A null image gives the empty picture, whatever the type.
    PictureObject(QImage image, Type type, QString fileName = {});

    // .ico and .cur files are icons, every other readable image a bitmap; an unreadable
    // file gives the empty picture.
    static PictureObject fromFile(const QString& path);

    Type type() const { return mType; }
    bool isNone() const { return mType == None; }
    const QImage& image() const { return mImage; }
    QSize size() const { return mImage.size(); }
    // Where the picture was loaded from; empty for a picture made in memory.
    const QString& fileName() const { return mFileName; }

    friend bool operator==(const PictureObject& a, const PictureObject& b) {
        return a.mType == b.mType && a.mImage == b.mImage;
    }
    friend bool operator!=(const PictureObject& a, const PictureObject& b) { return !(a == b); }

private:
    Type mType = None;
    QImage mImage;
    QString mFileName;
};

Q_DECLARE_METATYPE(PictureObject)
