/*-----------------------------------------------------------------
   barewindow.cpp -- the start-up benchmark's baseline: a bare Qt 6
                     window with a list box and two buttons
  -----------------------------------------------------------------*/
#include <QApplication>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle("Bare window");
    auto layout = new QVBoxLayout(&w);
    auto list = new QListWidget;
    for (int i = 0; i < 16; ++i)
        list->addItem(QString("Item %1").arg(i));
    /* the colour the benchmark waits for */
    QPalette pal = list->palette();
    pal.setColor(QPalette::Base, QColor(128, 255, 180));
    list->setPalette(pal);
    layout->addWidget(list);
    layout->addWidget(new QPushButton("One"));
    layout->addWidget(new QPushButton("Two"));
    w.showMaximized();
    return app.exec();
}
