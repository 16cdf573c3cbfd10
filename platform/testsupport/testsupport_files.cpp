/*-----------------------------------------------------------------
   testsupport_files.cpp -- answering modal boxes in a given order,
                            and looking into the save-file dialog

   Boxes are found the way Qt tests do it: a short timer looks at
   QApplication::activeModalWidget() and answers what it finds, so
   the program runs its own modal loops unchanged.
  -----------------------------------------------------------------*/
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "convert.h"
#include "layer.h"
#include "testinternal.h"
#include "testsupport.h"

using namespace layer;

namespace
{
    unsigned                   scriptRun = 0;     /* 0: no script answers */
    std::vector<TestModalStep> script;
    size_t                     next = 0;
    QPointer<QWidget>          lastAnswered;

    QFileDialog* OpenFileDialog()
    {
        return qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    }

    std::string Text(const QString& s) { return ToAnsi(s).toStdString(); }

    HWND OwnerOf(QWidget* box)
    {
        for (QWidget* w = box->parentWidget(); w; w = w->parentWidget())
            if (HWND h = HwndOf(w))
                return h;
        return 0;
    }

    /* Types text into the field as key presses, replacing what it held.
       The dialog is made the active window first, as the user's click
       into it would: the dialog follows typed paths by selecting what
       they name in its list, and only a field with the focus lets go
       of what an earlier part of the path selected. */
    void TypeInto(QFileDialog* dlg, QLineEdit* edit, const std::string& text)
    {
        QApplication::setActiveWindow(dlg);
        edit->setFocus();
        edit->selectAll();
        if (text.empty())
        {
            edit->clear();
            return;
        }
        for (QChar c : FromAnsi(text.c_str()))
        {
            QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, c.toUpper().unicode(), Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(edit, &release);
        }
        /* a completer that took a key must not change what was typed */
        if (edit->text() != FromAnsi(text.c_str()))
            edit->setText(FromAnsi(text.c_str()));
        if (!edit->hasFocus())
            if (auto view = dlg->findChild<QListView*>(QStringLiteral("listView")))
            {
                view->clearSelection();
                edit->setText(QString());
                edit->setText(FromAnsi(text.c_str()));
            }
    }

    void AnswerFileDialog(QFileDialog* dlg, const TestModalStep& step)
    {
        if (step.answer != IDOK)
        {
            dlg->reject();
            return;
        }
        if (auto edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            TypeInto(dlg, edit, step.name);

        if (auto box = dlg->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
            for (QAbstractButton* b : box->buttons())
                if (box->buttonRole(b) == QDialogButtonBox::AcceptRole)
                {
                    if (b->isEnabled())
                        b->click();
                    else
                        dlg->reject();
                    return;
                }
        dlg->reject();
    }

    void Tick(unsigned run);

    /* Each look is a timer of its own, set before the box is answered:
       answering may run a nested loop (a box that opens another), and
       Qt never fires a timer again while its own slot is running. */
    void LookAgain(unsigned run)
    {
        QTimer::singleShot(5, qApp, [run] { Tick(run); });
    }

    void Tick(unsigned run)
    {
        if (run != scriptRun)
            return;
        LookAgain(run);

        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == lastAnswered)
            return;
        auto dlg = qobject_cast<QFileDialog*>(w);
        auto box = qobject_cast<QMessageBox*>(w);
        if (!dlg && !box)
            return;

        lastAnswered = w;         /* looks made while it is looked into leave it alone */
        if (next >= script.size())
        {
            TestModalStep extra;
            extra.fileDialog = dlg != nullptr;
            extra.answer = IDCANCEL;
            script.push_back(extra);
        }
        size_t at = next++;
        {
            TestModalStep& step = script[at];
            step.seen = true;
            step.seenFileDialog = dlg != nullptr;
            step.title = Text(w->windowTitle());
            step.owner = OwnerOf(w);
            if (dlg)
            {
                if (auto edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    step.text = Text(edit->text());
                step.folder = QFile::encodeName(dlg->directory().absolutePath()).toStdString();
            }
            else
                step.text = Text(box->text());
        }

        /* the steps may move in memory while the box is looked into
           or answered (a box beyond the script adds one) */
        std::function<void()> whileOpen = script[at].whileOpen;
        if (whileOpen)
            whileOpen();
        const TestModalStep todo = script[at];
        if (dlg && todo.fileDialog)
            AnswerFileDialog(dlg, todo);
        else if (box && !todo.fileDialog)
            AnswerMessageBox(box, todo.answer);
        else if (dlg)
            dlg->reject();          /* not the box the step expected */
        else
            box->reject();
    }
}

void TestModalScript(std::vector<TestModalStep> steps)
{
    static unsigned runs = 0;
    TestModalScriptEnd();
    script = std::move(steps);
    next = 0;
    lastAnswered = nullptr;
    scriptRun = ++runs;
    LookAgain(scriptRun);
}

std::vector<TestModalStep> TestModalScriptEnd()
{
    scriptRun = 0;
    std::vector<TestModalStep> out = std::move(script);
    script.clear();
    next = 0;
    return out;
}

std::vector<std::string> TestFileDialogFilters()
{
    std::vector<std::string> out;
    if (QFileDialog* dlg = OpenFileDialog())
        if (auto combo = dlg->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
            for (int i = 0; i < combo->count(); ++i)
                out.push_back(Text(combo->itemText(i)));
    return out;
}

int TestFileDialogFilterIndex()
{
    if (QFileDialog* dlg = OpenFileDialog())
        if (auto combo = dlg->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
            return combo->currentIndex();
    return -1;
}

void TestFileDialogSelectFilter(int index)
{
    if (QFileDialog* dlg = OpenFileDialog())
        if (auto combo = dlg->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        {
            combo->setCurrentIndex(index);
            emit combo->activated(index);
        }
}

/* The rows under the list's root once the model has read the folder:
   the count has to hold still for a few looks, as the model fills in
   the background. */
std::vector<std::string> TestFileDialogFiles()
{
    std::vector<std::string> out;
    QFileDialog* dlg = OpenFileDialog();
    QListView* view = dlg ? dlg->findChild<QListView*>(QStringLiteral("listView")) : nullptr;
    if (!view || !view->model())
        return out;
    QAbstractItemModel* model = view->model();

    QElapsedTimer t;
    t.start();
    int last = -1, still = 0;
    while (t.elapsed() < 5000 && still < 5)
    {
        TestPump(20);
        int rows = model->rowCount(view->rootIndex());
        still = (rows == last && rows > 0) ? still + 1 : 0;
        last = rows;
    }
    for (int r = 0; r < model->rowCount(view->rootIndex()); ++r)
        out.push_back(Text(model->index(r, 0, view->rootIndex()).data().toString()));
    return out;
}

void AnswerMessageBox(QMessageBox* box, int answer)
{
    QMessageBox::StandardButton want = answer == IDYES ? QMessageBox::Yes
                                     : answer == IDNO ? QMessageBox::No
                                     : answer == IDCANCEL ? QMessageBox::Cancel
                                     : QMessageBox::Ok;
    if (QAbstractButton* b = box->button(want))
        b->click();
    else
        box->reject();
}
