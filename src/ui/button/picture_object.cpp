/*
 * Builds pictures so that a null image always yields the empty picture with no file name, and
 * loads files whose suffix alone decides the kind: .ico and .cur are icons.
 */
#include "picture_object.h"

#include <QFileInfo>
#include <QImageReader>

PictureObject::PictureObject(QImage image, Type type, QString fileName)
    : mType(image.isNull() ? None : type), mImage(std::move(image)),
      mFileName(mType == None ? QString() : std::move(fileName)) {}

PictureObject PictureObject::fromFile(const QString& path) {
    QImageReader reader(path);
    QImage image = reader.read();
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool icon = suffix == u"ico" || suffix == u"cur";
    return PictureObject(std::move(image), icon ? Icon : Bitmap, path);
}
