// Run when the program is built: draws every picture of the window skins and the program icon as raw pixels
// and writes the resource list that carries them into the program, so that windows show without parsing
// their SVG drawings at start-up.
//
//   skin_pictures <output folder> <resource file> <icon.svg> <skin.svg>...
//
// A skin picture is each group with an id directly under the drawing's root, drawn at its own bounds in pixels,
// exactly as the running program draws it at that size.

#include "base/BuiltPictures.h"
#include "base/SvgGroup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QTextStream>
#include <QXmlStreamReader>

namespace
{

QStringList topLevelGroupIds(const QString &svgPath)
{
    QFile file(svgPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QStringList ids;
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            const QString id = xml.attributes().value(QStringLiteral("id")).toString();
            if (depth == 2 && xml.name() == QLatin1String("g") && !id.isEmpty())
                ids << id;
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    return xml.hasError() ? QStringList() : ids;
}

bool writePicture(QSvgRenderer &drawing, const QString &id, const QSize &pixels, const QString &path)
{
    const QImage image = svggroup::draw(drawing, id, pixels);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()) == image.sizeInBytes();
}

} // namespace

int main(int argc, char *argv[])
{
    // No window is shown; the offscreen platform lets the build run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc < 5) {
        err << "usage: skin_pictures OUTPUT_FOLDER RESOURCE_FILE ICON.svg SKIN.svg...\n";
        return 2;
    }
    const QDir out(QFile::decodeName(argv[1]));
    QStringList files;

    QSvgRenderer icon(QFile::decodeName(argv[3]));
    if (!icon.isValid()) {
        err << "cannot read " << argv[3] << '\n';
        return 1;
    }
    for (int size : skinpictures::IconSizes) {
        const QString name = skinpictures::iconName(size);
        if (!writePicture(icon, QString(), QSize(size, size), out.filePath(name)))
            return 1;
        files << name;
    }

    for (int i = 4; i < argc; ++i) {
        const QString svg = QFile::decodeName(argv[i]);
        QSvgRenderer skin(svg);
        const QStringList ids = topLevelGroupIds(svg);
        if (!skin.isValid() || ids.isEmpty()) {
            err << "cannot read " << svg << '\n';
            return 1;
        }
        const QString skinName = QFileInfo(svg).fileName();
        for (const QString &id : ids) {
            const QSize pixels = skin.boundsOnElement(id).size().toSize();
            if (pixels.isEmpty())
                continue;
            const QString name = skinpictures::pictureName(skinName, id, pixels);
            if (!writePicture(skin, id, pixels, out.filePath(name)))
                return 1;
            files << name;
        }
    }

    QSaveFile qrc(QFile::decodeName(argv[2]));
    if (!qrc.open(QIODevice::WriteOnly))
        return 1;
    QTextStream list(&qrc);
    list << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n    <qresource prefix=\"/skin-pictures\">\n";
    for (const QString &name : files)
        list << "        <file>" << name << "</file>\n";
    list << "    </qresource>\n</RCC>\n";
    list.flush();
    return qrc.commit() ? 0 : 1;
}
