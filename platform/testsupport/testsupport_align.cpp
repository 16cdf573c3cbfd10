/*-----------------------------------------------------------------
   testsupport_align.cpp -- the test helpers for the Print dialog's
                            Alignment page: reading and setting its
                            offsets, pressing its test page button
  -----------------------------------------------------------------*/
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include "testsupport.h"

namespace
{
    // Finds the open Print dialog as the active modal widget and reaches its controls by object
    // name, looking them up anew on each call so that no pointer is kept between calls.
    // TestWhilePrintDialog sets a poll that runs the caller's function while the dialog is up and
    // then closes it. The other helpers are meant to be called from such a function: with no
    // dialog active they return an empty result or false, or do nothing.
    QPrintDialog* OpenPrintDialog()
    {
        return qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    }

    QWidget* Page()
    {
        QPrintDialog* d = OpenPrintDialog();
        return d ? d->findChild<QWidget*>(QStringLiteral("alignmentPage")) : nullptr;
    }

    QSpinBox* Spin(const char* name)
    {
        QWidget* page = Page();
        return page ? page->findChild<QSpinBox*>(QString::fromLatin1(name)) : nullptr;
    }
}

void TestWhilePrintDialog(std::function<void()> whileOpen, bool accept)
{
    // Both arguments are captured by value, so the poll does not depend on this call's locals. The
    // function runs before the dialog is closed and must leave it alive, as the pointer is used
    // again afterwards.
    TestPoll("the Print dialog", [whileOpen, accept]() {
        QPrintDialog* dialog = OpenPrintDialog();
        if (!dialog)
            return false;
        if (whileOpen)
            whileOpen();
        if (accept)
            dialog->accept();
        else
            dialog->reject();
        return true;
    });
}

TestAlignmentView TestReadAlignmentPage()
{
    TestAlignmentView v;
    QWidget* page = Page();
    QSpinBox* right = Spin("alignRight");
    QSpinBox* down = Spin("alignDown");
    if (!page || !right || !down)
        return v;
    v.found = true;
    // QTabWidget keeps its pages in an inner stack, so the page's direct parent is not the tab
    // widget and the search has to climb.
    for (QWidget* w = page->parentWidget(); w; w = w->parentWidget())
        if (auto tabs = qobject_cast<QTabWidget*>(w))
        {
            v.tab = tabs->tabText(tabs->indexOf(page)).toStdString();
            break;
        }
    for (QLabel* l : page->findChildren<QLabel*>())
        v.labels.push_back(l->text().toStdString());
    v.right = right->value();
    v.down = down->value();
    v.minimum = right->minimum();
    v.maximum = right->maximum();
    v.suffix = right->suffix().toStdString();
    if (auto b = page->findChild<QPushButton*>(QStringLiteral("alignTestPage")))
        v.button = b->text().toStdString();
    return v;
}

void TestSetAlignmentPage(int right, int down)
{
    // setValue clamps to the spin box's range: a value beyond the maximum is stored as the
    // maximum.
    if (QSpinBox* s = Spin("alignRight"))
        s->setValue(right);
    if (QSpinBox* s = Spin("alignDown"))
        s->setValue(down);
}

std::string TestPrintAlignmentTestPage()
{
    QWidget* page = Page();
    if (!page)
        return {};
    auto b = page->findChild<QPushButton*>(QStringLiteral("alignTestPage"));
    auto status = page->findChild<QLabel*>(QStringLiteral("alignStatus"));
    if (!b || !status)
        return {};
    // The click runs directly connected slots before it returns, so the status is read after it. A
    // disabled button ignores the click and the old status text comes back.
    b->click();
    return status->text().toStdString();
}

bool TestChoosePrinter(const std::string& text)
{
    QPrintDialog* d = OpenPrintDialog();
    auto printers = d ? d->findChild<QComboBox*>(QStringLiteral("printers")) : nullptr;
    if (!printers)
        return false;
    // The default match is the whole text with its case; without a match the selection stays as it
    // was.
    int k = printers->findText(QString::fromStdString(text));
    if (k < 0)
        return false;
    printers->setCurrentIndex(k);
    return true;
}
