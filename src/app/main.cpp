#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velloro"));
    QApplication::setApplicationDisplayName(QStringLiteral("Velloro"));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Velloro"));
    window.resize(500, 200);
    window.show();
    return app.exec();
}
