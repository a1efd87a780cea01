// Draws the program icon as PNG files for the desktop's icon theme, one per size, named
// <size>x<size>/velloro.png under the output folder, drawn exactly as the running program draws its icon.

#include "base/BuiltPictures.h"
#include "base/SvgGroup.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // No window is shown; the offscreen platform lets the build run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc < 4) {
        err << "usage: icon_files OUTPUT_FOLDER ICON.svg SIZE...\n";
        return 2;
    }
    QSvgRenderer icon(QFile::decodeName(argv[2]));
    if (!icon.isValid()) {
        err << "cannot read " << argv[2] << '\n';
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const int size = QByteArray(argv[i]).toInt();
        const QString folder = QString::number(size) + QLatin1Char('x') + QString::number(size);
        const QDir out(QFile::decodeName(argv[1]));
        if (size <= 0 || !out.mkpath(folder) ||
            !svggroup::draw(icon, QString(), QSize(size, size))
                 .save(out.filePath(folder + QStringLiteral("/velloro.png")))) {
            err << "cannot write the icon at " << argv[i] << '\n';
            return 1;
        }
    }
    return 0;
}
