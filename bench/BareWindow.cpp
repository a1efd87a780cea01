// The floor of the start-up benchmark: a bare Qt frameless window of the Player's size (4050 x 1935 twips, 270 x 129
// pixels at 96 dpi), shown as soon as the application object exists. Nothing a program could leave out is in it,
// so the time to its window and its memory then are what any Qt Widgets program of this size pays.

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(270, 129);
    window.show();
    return app.exec();
}
