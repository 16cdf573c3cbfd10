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

#include "wintypes.h"

inline QRect ToQt(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }
inline RECT FromQt(const QRect& r) { return RECT{ r.left(), r.top(), r.left() + r.width(), r.top() + r.height() }; }

inline QColor ToQtColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF FromQtColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

/* The program's text is windows-1252: Latin-1 except 0x80..0x9F. */
namespace cp1252
{
    /* 0 where the code page leaves a byte undefined; those bytes
       travel as the C1 characters of the same number, so that any
       stored byte comes back unchanged */
    inline const char16_t High[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
    };

    inline QChar ToUnicode(unsigned char b)
    {
        if (b >= 0x80 && b < 0xA0)
            return High[b - 0x80] ? QChar(High[b - 0x80]) : QChar(static_cast<char16_t>(b));
        return QChar(b);
    }

    /* -1 when the character has no byte in the code page */
    inline int FromUnicode(QChar c)
    {
        char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
            return u;
        for (int i = 0; i < 32; ++i)
            if (High[i] ? High[i] == u : u == 0x80 + i)
                return 0x80 + i;
        return -1;
    }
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
