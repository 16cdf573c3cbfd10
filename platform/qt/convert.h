/*-----------------------------------------------------------------
   convert.h -- ToQt / FromQt pairs: rectangles, colours, and text
                between the program's windows-1252 bytes and Qt
  -----------------------------------------------------------------*/
#pragma once

#include <QByteArray>
#include <QColor>
#include <QRect>
#include <QString>

#include <cstring>

#include "ansi.h"
#include "wintypes.h"

inline QRect ToQt(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }
inline RECT FromQt(const QRect& r) { return RECT{ r.left(), r.top(), r.left() + r.width(), r.top() + r.height() }; }

inline QColor ToQtColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF FromQtColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

/* The code page's characters as Qt's (ansi.h has the table). */
namespace cp1252
{
    inline QChar ToUnicode(unsigned char b) { return QChar(CodeOf(b)); }

    /* -1 when the character has no byte in the code page */
    inline int FromUnicode(QChar c) { return ByteOf(c.unicode()); }
}

inline QString FromAnsi(const char* s, int len = -1)
{
    if (!s)
        return QString();
    if (len < 0)
        len = static_cast<int>(std::strlen(s));
    if (len == 0)
        return QString();   /* null, as an empty text has always been */
    QString out(len, Qt::Uninitialized);
    QChar* to = out.data();
    for (int i = 0; i < len; ++i)
        to[i] = cp1252::ToUnicode(static_cast<unsigned char>(s[i]));
    return out;
}

/* Characters the code page cannot hold become '?'; *ok tells. */
inline QByteArray ToAnsi(const QString& s, bool* ok = nullptr)
{
    QByteArray out;
    bool all = true;
    for (qsizetype i = 0; i < s.size(); ++i)
    {
        QChar c = s.at(i);
        int b = cp1252::FromUnicode(c);
        if (b < 0) { all = false; b = '?'; }
        /* a character beyond the first plane is one '?', not two */
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
            ++i;
        out.append(static_cast<char>(b));
    }
    if (ok) *ok = all;
    return out;
}

/* Whether every character of s can be stored as a printable byte */
inline bool IsAnsiText(const QString& s)
{
    for (QChar c : s)
    {
        int b = cp1252::FromUnicode(c);
        if (b < 0x20 || b == 0x7F || !c.isPrint())
            return false;
    }
    return true;
}
