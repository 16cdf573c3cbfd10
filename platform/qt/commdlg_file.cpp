/*-----------------------------------------------------------------
   commdlg_file.cpp -- the save-file and open-file dialogs (Qt's own
                       file dialog) and file titles

   The dialog is Qt's widget dialog, not the desktop's native one: the
   program's name buffer has a fixed size, and a path that does not
   fit must be refused while the dialog is still open, so that the
   user can choose again; only the widget dialog lets us look at the
   choice before it closes.
  -----------------------------------------------------------------*/
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

#include <algorithm>
#include <cstring>

#include "convert.h"
#include "layer.h"

namespace layer
{
    /* The folder of the last choice: a dialog that opens with a bare
       name (or none) opens there, as the user left it. */
    static QString lastFolder;

    class SaveFileDialog : public QFileDialog
    {
    public:
        int maxBytes = 0;        /* the longest path the buffer takes */
        QString taken;           /* a typed name with quotes, as accepted */

        explicit SaveFileDialog(QWidget* parent) : QFileDialog(parent) {}

        /* The path as the file calls will get it */
        static QByteArray PathBytes(const QString& path)
        {
            return QFile::encodeName(QDir::cleanPath(path));
        }

        /* The text as typed is one path, quotes and all: Qt's dialog
           would read `my "quoted" name.txt` as a list of names, and
           `sets/my "quoted" name.txt` as the name "quoted". A path
           that is not absolute is in the dialog's folder. */
        QString Chosen() const
        {
            if (auto edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            {
                QString typed = edit->text();
                if (typed.contains('"'))
                {
                    QString path = directory().absoluteFilePath(typed);
                    if (!defaultSuffix().isEmpty() && QFileInfo(typed).suffix().isEmpty())
                        path += '.' + defaultSuffix();
                    return path;
                }
            }
            const QStringList files = selectedFiles();
            return files.isEmpty() ? QString() : files.first();
        }

    protected:
        void accept() override
        {
            const QString chosen = Chosen();
            if (auto edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); edit && edit->text().contains('"') && !chosen.isEmpty())
            {
                /* taken as it is: Qt's own accept would split it */
                if (PathBytes(chosen).size() > maxBytes)
                {
                    QMessageBox::warning(this, windowTitle(),
                        QStringLiteral("This path is too long: it may have at most %1 characters, "
                                       "folder included. Please choose a shorter name or another folder.")
                            .arg(maxBytes));
                    return;
                }
                taken = chosen;
                done(QDialog::Accepted);
                return;
            }
            const QStringList files = selectedFiles();
            if (!files.isEmpty())
            {
                QFileInfo info(files.first());
                /* a folder is entered, not chosen: Qt's own handling */
                if (!info.isDir() && PathBytes(files.first()).size() > maxBytes)
                {
                    QMessageBox::warning(this, windowTitle(),
                        QStringLiteral("This path is too long: it may have at most %1 characters, "
                                       "folder included. Please choose a shorter name or another folder.")
                            .arg(maxBytes));
                    return;
                }
            }
            QFileDialog::accept();
        }
    };

    /* A pattern of the program's filter as Qt patterns: "*.*" is every
       file; "*.ext" is the extension in small and capital letters. */
    static QStringList QtPatterns(const QString& pattern)
    {
        QStringList out;
        for (const QString& p : pattern.split(';', Qt::SkipEmptyParts))
        {
            QString t = p.trimmed();
            if (t == QLatin1String("*.*") || t == QLatin1String("*"))
                out << QStringLiteral("*");
            else
            {
                if (!out.contains(t.toLower()))
                    out << t.toLower();
                if (!out.contains(t.toUpper()))
                    out << t.toUpper();
            }
        }
        if (out.isEmpty())
            out << QStringLiteral("*");
        return out;
    }
}

using namespace layer;

static BOOL RunFileDialog(LPOPENFILENAME ofn, bool save)
{
    if (!ofn || !ofn->lpstrFile || ofn->nMaxFile < 2)
        return FALSE;

    QWidget* parent = nullptr;
    if (Window* w = Win(TopLevelOf(ofn->hwndOwner)))
        parent = w->widget;

    SaveFileDialog dlg(parent);
    dlg.maxBytes = static_cast<int>(ofn->nMaxFile) - 1;
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    if (save)
    {
        dlg.setOption(QFileDialog::DontConfirmOverwrite, !(ofn->Flags & OFN_OVERWRITEPROMPT));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
    }
    else
    {
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::ExistingFile);
    }
    if (ofn->lpstrTitle)
        dlg.setWindowTitle(FromAnsi(ofn->lpstrTitle));
    if (ofn->lpstrDefExt && *ofn->lpstrDefExt)
        dlg.setDefaultSuffix(QString::fromLatin1(ofn->lpstrDefExt));

    /* The filters: Qt takes the patterns from the text it shows, so it
       gets "text (patterns)" and the combo box then shows the
       program's own text again. */
    QStringList shown, qtFilters;
    for (LPCSTR f = ofn->lpstrFilter; f && *f;)
    {
        LPCSTR pattern = f + strlen(f) + 1;
        if (!*pattern)
            break;
        shown << FromAnsi(f);
        qtFilters << QStringLiteral("%1 (%2)").arg(FromAnsi(f), QtPatterns(FromAnsi(pattern)).join(' '));
        f = pattern + strlen(pattern) + 1;
    }
    if (!qtFilters.isEmpty())
    {
        dlg.setNameFilters(qtFilters);
        int index = ofn->nFilterIndex > 0 ? static_cast<int>(ofn->nFilterIndex) - 1 : 0;
        if (index >= qtFilters.size())
            index = 0;
        dlg.selectNameFilter(qtFilters.at(index));
        if (auto combo = dlg.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
            for (int i = 0; i < combo->count() && i < shown.size(); ++i)
                combo->setItemText(i, shown.at(i));
    }

    /* Where it opens: the folder of the proposed path, or for a bare
       name the folder chosen last (at first the working directory). */
    QString proposed = QFile::decodeName(QByteArray(ofn->lpstrFile, static_cast<int>(strnlen(ofn->lpstrFile, ofn->nMaxFile))));
    QString folder = ofn->lpstrInitialDir ? QFile::decodeName(ofn->lpstrInitialDir)
                   : !lastFolder.isEmpty() ? lastFolder : QDir::currentPath();
    if (proposed.contains('/'))
    {
        QFileInfo info(QDir(folder), proposed);
        dlg.setDirectory(info.absolutePath());
        dlg.selectFile(info.fileName());
    }
    else
    {
        dlg.setDirectory(folder);
        if (!proposed.isEmpty())
            dlg.selectFile(proposed);
    }

    if (dlg.exec() != QDialog::Accepted)
        return FALSE;
    QString chosen = !dlg.taken.isEmpty() ? dlg.taken
                   : dlg.selectedFiles().isEmpty() ? QString() : dlg.selectedFiles().first();
    if (chosen.isEmpty())
        return FALSE;
    QByteArray path = SaveFileDialog::PathBytes(chosen);
    if (path.isEmpty() || path.size() > dlg.maxBytes)
        return FALSE;      /* never cut: the dialog refuses these itself */

    /* The whole buffer is written, so no byte of an earlier, longer
       path is left behind the new one. */
    memset(ofn->lpstrFile, 0, ofn->nMaxFile);
    memcpy(ofn->lpstrFile, path.constData(), static_cast<size_t>(path.size()));

    int slash = path.lastIndexOf('/');
    int dot = path.lastIndexOf('.');
    ofn->nFileOffset = static_cast<WORD>(slash + 1);
    ofn->nFileExtension = static_cast<WORD>(dot > slash ? dot + 1 : path.size());

    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0)
    {
        char title[256] = {};
        if (GetFileTitle(ofn->lpstrFile, title, sizeof title) != 0)
            title[0] = 0;
        size_t n = std::min<size_t>(strlen(title), ofn->nMaxFileTitle - 1);
        memcpy(ofn->lpstrFileTitle, title, n);
        ofn->lpstrFileTitle[n] = 0;
    }

    if (save)
        lastFolder = QFileInfo(chosen).absolutePath();
    return TRUE;
}

BOOL GetSaveFileName(LPOPENFILENAME ofn)
{
    return RunFileDialog(ofn, true);
}

BOOL GetOpenFileName(LPOPENFILENAME ofn)
{
    return RunFileDialog(ofn, false);
}

int GetFileTitle(LPCSTR lpszFile, LPSTR lpszTitle, WORD cbBuf)
{
    if (!lpszFile)
        return -1;
    LPCSTR slash = strrchr(lpszFile, '/');
    LPCSTR name = slash ? slash + 1 : lpszFile;
    if (!*name)
        return -1;

    /* a name in ASCII is the same bytes in the code page (a list of
       saved sets takes the title of every one) */
    const bool ascii = std::all_of(name, name + strlen(name), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    QByteArray title = ascii ? QByteArray(name) : ToAnsi(QFile::decodeName(QByteArray(name)));
    if (!lpszTitle || title.size() + 1 > cbBuf)
        return title.size() + 1;
    memcpy(lpszTitle, title.constData(), static_cast<size_t>(title.size()));
    lpszTitle[title.size()] = 0;
    return 0;
}
