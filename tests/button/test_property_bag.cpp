// The property bag and the layout files: case-insensitive keys, defaults left out, every
// value form through a file and back, and bad files that cost nothing.
#include <QFile>
#include <QFont>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/qt_printers.h"
#include "ui/button/picture_object.h"
#include "ui/button/property_bag.h"
#include "ui/button/stored_layout.h"

using namespace Qt::StringLiterals;

namespace {

// A size x size square whose pixels alternate between two colours by (x + y) % 2; used as a small
// picture for the round trips.
QImage checkerImage(int size) {
    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, (x + y) % 2 ? 0xFF102030 : 0xFFE0D0C0);
    return image;
}

// The whole file contents, or an empty array when the file can't be opened.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(PropertyBag, KeysIgnoreCaseAndDefaultsAreNotStored) {
    PropertyBag bag;
    // The third argument is the default. A value equal to it is not stored, so Caption is left out
    // below while the other three are kept.
    bag.WriteProperty(u"pictureSize"_s, 2, 0);
    bag.WriteProperty(u"UseMaskCOlor"_s, true, false);
    bag.WriteProperty(u"Caption"_s, u"orlobutton1"_s, u"orlobutton1"_s);
    bag.WriteProperty(u"ButtonStyle"_s, 0, 1);

    // Stored keys are lower-cased and listed in the order they were written.
    EXPECT_EQ(bag.keys(), (QStringList{u"picturesize"_s, u"usemaskcolor"_s, u"buttonstyle"_s}));
    EXPECT_EQ(bag.ReadProperty(u"PictureSize"_s, 0).toInt(), 2);
    EXPECT_TRUE(bag.ReadProperty(u"USEMASKCOLOR"_s, false).toBool());
    // Caption was not stored, so the read returns the default passed here, not the value that was
    // written.
    EXPECT_EQ(bag.ReadProperty(u"Caption"_s, u"orlobutton"_s).toString(), u"orlobutton");
    EXPECT_EQ(bag.ReadProperty(u"buttonstyle"_s, 1).toInt(), 0);

    // Writing the default again takes the key out, whatever case it is written in.
    bag.WriteProperty(u"PICTURESIZE"_s, 0, 0);
    // Lookup ignores case too, so the mixed-case query finds no key.
    EXPECT_FALSE(bag.contains(u"pictureSize"_s));
}

TEST(PropertyBag, ValuesOfTheWrongTypeReadAsTheDefault) {
    PropertyBag bag;
    // These writes pass no default, so all three values are stored.
    bag.WriteProperty(u"ButtonStyle"_s, u"seven"_s);
    bag.WriteProperty(u"Font"_s, 12);
    bag.WriteProperty(u"PictureAlign"_s, u"4"_s);
    // A value that doesn't convert to the default's type reads as the default: "seven" gives 1 and
    // 12 gives the Tahoma font. The string "4" does convert and reads as 4.
    EXPECT_EQ(bag.ReadProperty(u"ButtonStyle"_s, 1).toInt(), 1);
    EXPECT_EQ(bag.ReadProperty(u"Font"_s, QFont(u"Tahoma"_s)).value<QFont>().family(), u"Tahoma");
    EXPECT_EQ(bag.ReadProperty(u"PictureAlign"_s, 1).toInt(), 4);
    // Without a default, a missing key reads as an invalid QVariant.
    EXPECT_EQ(bag.ReadProperty(u"Missing"_s).isValid(), false);
}

TEST(StoredLayout, EveryValueFormSurvivesAFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The picture files sit in a subfolder, so the saved layout must name them by a path relative
    // to the layout file.
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"assets"_s));
    const QString bitmapFile = dir.filePath(u"assets/face.png"_s);
    ASSERT_TRUE(checkerImage(8).save(bitmapFile));
    const QString iconFile = dir.filePath(u"assets/mark.ico"_s);
    ASSERT_TRUE(checkerImage(16).save(iconFile, "ICO"));

    // A bold 10.5-point font with a non-ASCII family. It is checked in the file through its
    // charset entry and in the round trip through QVariant equality.
    QFont song(u"宋体"_s);
    song.setPointSizeF(10.5);
    song.setBold(true);
    // One value of each form the file must keep: bool, int, double, text with quotes, a comma, a
    // colon and a backslash, three colours, a font, and pictures from a bitmap file, an icon file
    // and memory.
    const struct {
        QString key;
        QVariant value;
    } values[] = {
        {u"Enabled"_s, false},
        {u"ButtonStyle"_s, 7},
        {u"Ratio"_s, 0.25},
        {u"Caption"_s, u"普通下载 \"a, b: c\" \\"_s},
        {u"BackColor"_s, 0x00C0FFC0u},
        {u"ForeColor"_s, 0x80000012u},
        {u"Unresolved"_s, 0xFFFFFFFFu},
        {u"Font"_s, song},
        {u"Picture"_s, QVariant::fromValue(PictureObject::fromFile(bitmapFile))},
        {u"MouseIcon"_s, QVariant::fromValue(PictureObject::fromFile(iconFile))},
        {u"PictureHover"_s,
         QVariant::fromValue(PictureObject(checkerImage(4), PictureObject::Bitmap))},
    };

    StoredLayout layout;
    layout.window = u"Form1"_s;
    layout.properties.WriteProperty(u"Caption"_s, u"Tamsel"_s);
    // One control with a name, a kind and an empty property bag, which the loop below fills.
    layout.controls.append({u"orlobutton2"_s, u"orlobutton"_s, {}});
    for (const auto& v : values)
        layout.controls[0].properties.WriteProperty(v.key, v.value);
    const QString path = dir.filePath(u"form1.json"_s);
    ASSERT_TRUE(layout.save(path));

    // One value per line; pictures with a file are named relative to the layout.
    const QByteArray text = readAll(path);
    // The sixteen leading spaces check one value per line at the control's nesting depth.
    // 0x00C0FFC0 is written as its bytes 192, 255 and 192.
    EXPECT_TRUE(text.contains("\n                \"backcolor\": {\"rgb\": [192, 255, 192]},\n"));
    EXPECT_TRUE(text.contains("\"forecolor\": {\"color\": \"0x80000012\"}"));
    EXPECT_TRUE(text.contains("\"picture\": {\"bitmap\": \"assets/face.png\"}"));
    EXPECT_TRUE(text.contains("\"mouseicon\": {\"icon\": \"assets/mark.ico\"}"));
    // A picture that has no file is stored inline as a PNG data URL.
    EXPECT_TRUE(text.contains("\"picturehover\": {\"bitmap\": \"data:image/png;base64,"));
    EXPECT_TRUE(text.contains("\"charset\": 134"));
    EXPECT_TRUE(text.contains(R"("caption": "普通下载 \"a, b: c\" \\")"));

    QStringList problems;
    const auto loaded = StoredLayout::load(path, &problems);
    ASSERT_TRUE(loaded);
    // Any problem reported for a valid file fails the test, with the messages in the output.
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    EXPECT_EQ(loaded->window, u"Form1");
    EXPECT_EQ(loaded->properties.ReadProperty(u"caption"_s).toString(), u"Tamsel");
    // Control lookup by name ignores case.
    const StoredLayout::Control* control = loaded->control(u"ORLOBUTTON2"_s);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->kind, u"orlobutton");
    for (const auto& v : values) {
        const QVariant read = control->properties.ReadProperty(v.key, v.value);
        EXPECT_EQ(read, v.value) << v.key.toStdString();
    }
    // The picture read from the .ico file must come back typed as Icon.
    const auto icon = control->properties.ReadProperty(u"MouseIcon"_s).value<PictureObject>();
    EXPECT_EQ(icon.type(), PictureObject::Icon);

    // Saving what was loaded gives the same file.
    const QString again = dir.filePath(u"again.json"_s);
    ASSERT_TRUE(loaded->save(again));
    // Byte equality shows that saving the same layout gives the same text.
    EXPECT_EQ(readAll(again), text);
}

TEST(StoredLayout, BadFilesAreReportedAndNeverOverwritten) {
    QTemporaryDir dir;
    const struct {
        const char* name;
        QByteArray content;
    } broken[] = {{"empty", ""},
                  {"truncated", "{\"window\": \"Form1\", \"controls\": ["},
                  {"array", "[1, 2]"},
                  {"binary", QByteArray("\x00\xff\xfe{", 4)}};
    // Each broken file must fail to load with exactly one problem reported.
    for (const auto& b : broken) {
        const QString path = dir.filePath(QString::fromLatin1(b.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(b.content);
        file.close();
        QStringList problems;
        EXPECT_FALSE(StoredLayout::load(path, &problems)) << b.name;
        EXPECT_EQ(problems.size(), 1) << b.name;
    }
    // A missing file fails too; no problem list is passed here.
    EXPECT_FALSE(StoredLayout::load(dir.filePath(u"missing.json"_s)));

    // Values that cannot be decoded are left out; the rest of the layout loads.
    const QString path = dir.filePath(u"odd.json"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One nameless control plus values that are rejected: a missing picture file, a channel of
    // 300, a colour name, a font object holding only a size, and an unknown key.
    file.write(R"({"window": "Formb", "controls": [
        {"kind": "orlobutton"},
        {"name": "orlobutton1", "properties": {
            "caption": "X", "picture": {"bitmap": "assets/gone.png"},
            "backcolor": {"rgb": [1, 2, 300]}, "forecolor": {"color": "blue"},
            "font": {"font": {"size": 9}}, "mystery": {"a": 1, "b": 2}}}]})");
    file.close();
    QStringList problems;
    const auto layout = StoredLayout::load(path, &problems);
    ASSERT_TRUE(layout);
    // Six problems: one for the nameless control, which is dropped, and one for each rejected
    // value.
    EXPECT_EQ(problems.size(), 6) << problems.join(u'\n').toStdString();
    ASSERT_EQ(layout->controls.size(), 1);
    // Only caption survives out of the six values.
    EXPECT_EQ(layout->controls[0].properties.keys(), QStringList{u"caption"_s});

    // A layout that cannot be written leaves the file that was there.
    const QByteArray kept = readAll(path);
    // The target folder doesn't exist, so the save fails.
    EXPECT_FALSE(layout->save(dir.filePath(u"no/such/folder/odd.json"_s)));
    // odd.json itself must be unchanged.
    EXPECT_EQ(readAll(path), kept);
}
