// Qt's own hello-world, the yardstick of idle_bench: a label in a window, or with
// --menu a main window with a menu bar of a few menus (the start-up and memory
// comparison). Built only for the bench.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (!QApplication::arguments().contains(QStringLiteral("--menu"))) {
        QLabel label(QStringLiteral("Hello world"));
        label.show();
        return QApplication::exec();
    }
    QMainWindow window;
    for (const char* title : {"&File", "&Options", "&Help"}) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        menu->addAction(QStringLiteral("&First item"));
        menu->addAction(QStringLiteral("&Second item"))->setCheckable(true);
    }
    window.setCentralWidget(new QLabel(QStringLiteral("Hello world")));
    window.resize(591, 480);
    window.show();
    return QApplication::exec();
}
