/*-----------------------------------------------------------------
   sheetfile.cpp -- reading sheet files into catalogue records, and
                    loading the program's and the user's (see
                    sheetfile.h)
  -----------------------------------------------------------------*/
#include "catalogue/sheetfile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <strings.h>
#include <sys/stat.h>

#include "kernel.h"

namespace
{
    // Lengths are held as doubles in thousandths of a millimetre throughout, so 70 mm is 70000;
    // the paper table, the parser and the messages all count in this unit.
    const double UM_PER_MM   = 1000.0;
    const double MAXPAPER    = 500000.0;   /* the longest paper side, 500 mm */
    // The message in ParseCode spells this limit out as a number, and the one in ParseLength does
    // the same for the two digit limits below, so a changed limit needs its message changed with
    // it.
    const size_t MAXCODE     = 16;
    const size_t MAXNAME     = 60;         /* a name or a part number, in bytes */
    const int    MAXDECIMALS = 6;
    // Four digits before the point and six after make a whole number of at most 9,999,999,999,
    // which a long long and a double both hold exactly.
    const int    MAXWHOLE    = 4;          /* digits before the point */

    const char Blanks[] = " \t";

    std::string Trim(const std::string& s)
    {
        size_t b = s.find_first_not_of(Blanks);
        // Text that is empty or all blanks ends here, since there is no first character to cut
        // from.
        if (b == std::string::npos)
            return {};
        size_t e = s.find_last_not_of(Blanks);
        return s.substr(b, e - b + 1);
    }

    /* Text of the file as a message shows it, in the program's
       text: UTF-8 converted, anything else a '?' a byte */
    std::string Shown(const std::string& s)
    {
        // The buffer has the text's length and one more for the terminator. A count of 0 or more
        // is the length of the converted text; a negative one means the conversion failed and
        // leads to the byte-by-byte fallback.
        std::string out(s.size() + 1, '\0');
        int n = Utf8ToAnsi(s.c_str(), out.data(), static_cast<int>(out.size()));
        if (n >= 0)
        {
            out.resize(static_cast<size_t>(n));
            return out;
        }
        // The fallback works on bytes and not on characters, so a two-byte character shows as two
        // question marks while the ASCII around it stays readable.
        out = s;
        for (char& c : out)
            if (static_cast<unsigned char>(c) >= 0x80)
                c = '?';
        return out;
    }

    /* A length as the messages show it: millimetres, at most four
       decimals, no trailing zeros */
    std::string Mm(double um)
    {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.4f", um / UM_PER_MM);
        std::string s = buf;
        // The four decimals put a point in front of the zeros, so the cut stops there and cannot
        // eat into the whole number: 70000 gives "70.0000", then "70.", then "70 mm", and 69850
        // gives "69.85 mm".
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.')
            s.pop_back();
        return s + " mm";
    }

    /* "2.75in", "70 mm", "0": the length in 1/1000 mm, exactly where
       a double holds it (the digits as a whole number times the unit,
       divided once by a power of ten). */
    bool ParseLength(const std::string& text, double* um, std::string* why)
    {
        const std::string s = Trim(text);
        // The bare "0" is the one length that may go without a unit; "0.0" goes through the digits
        // below and is refused for having none.
        if (s == "0")
        {
            *um = 0.0;
            return true;
        }
        size_t at = 0;
        // The digits on both sides of the point gather into one whole number, and decimals
        // remembers where the point stood: "70.5mm" gives 705 with one decimal, hence 705 * 1000 /
        // 10 = 70500.
        long long digits = 0;
        int whole = 0, decimals = 0;
        /* the digits are counted all, and summed only within the
           limits below, so that no run of them overflows */
        while (at < s.size() && s[at] >= '0' && s[at] <= '9')
        {
            if (++whole <= MAXWHOLE)
                digits = digits * 10 + (s[at] - '0');
            at++;
        }
        if (at < s.size() && s[at] == '.')
            for (at++; at < s.size() && s[at] >= '0' && s[at] <= '9'; at++)
                if (++decimals <= MAXDECIMALS && whole <= MAXWHOLE)
                    digits = digits * 10 + (s[at] - '0');
        // One digit on either side of the point is enough, so ".5in" and "5.in" both pass. A sign
        // is not a digit, so "-5mm" is refused here and no length comes out negative.
        if (whole + decimals == 0)
        {
            *why = "'" + s + "' is not a length (a number and in or mm, as in 2.75in or 70mm)";
            return false;
        }
        if (whole > MAXWHOLE || decimals > MAXDECIMALS)
        {
            *why = "'" + s + "' has more digits than a length takes (at most four before the point and six after it)";
            return false;
        }
        // Whatever follows the digits has to be the unit and nothing else; blanks around it are
        // dropped, so "70mm" and "70 mm" read alike and "70mm2" is refused.
        const std::string unit = Trim(s.substr(at));
        double per;
        if (strcasecmp(unit.c_str(), "in") == 0)
            per = UM_PER_INCH;
        else if (strcasecmp(unit.c_str(), "mm") == 0)
            per = UM_PER_MM;
        else
        {
            *why = unit.empty() ? "'" + s + "' has no unit (in or mm)"
                                : "'" + s + "' is not a length (a number and in or mm, as in 2.75in or 70mm)";
            return false;
        }
        // Powers of ten up to a million are exact in a double, so the single division is the one
        // place where the result can be rounded. Dividing by ten once per decimal could round
        // several times.
        double scale = 1.0;
        for (int k = 0; k < decimals; k++)
            scale *= 10.0;
        *um = static_cast<double>(digits) * per / scale;
        return true;
    }

    /* Two lengths with sep between them ("2.75in x 2.75in", "0.125in, 0.5in") */
    bool ParsePair(const std::string& text, char sep, double* a, double* b, std::string* why)
    {
        const std::string s = Trim(text);
        size_t k = s.find(sep);
        // A capital X is looked for when there is no small one, so "70mm X 30mm" is read like
        // "70mm x 30mm".
        if (sep == 'x' && k == std::string::npos)
            k = s.find('X');
        const char* form = sep == 'x' ? "two lengths, WIDTH x HEIGHT" : "two lengths, ACROSS, DOWN";
        // A second separator is refused here, so that "1in, 2in, 3in" is told as a wrong pair and
        // not as an odd unit.
        if (k == std::string::npos || s.find(sep, k + 1) != std::string::npos)
        {
            *why = "'" + s + "' is not " + form;
            return false;
        }
        // The second length is not read when the first fails, so why keeps the first fault and b
        // may be left unset. Callers may use the two lengths only after a true result.
        return ParseLength(s.substr(0, k), a, why) && ParseLength(s.substr(k + 1), b, why);
    }

    /* Two lengths, both longer than 0 (what names them in the reason) */
    bool ParseSizes(const std::string& text, char sep, const char* what, double* a, double* b, std::string* why)
    {
        if (!ParsePair(text, sep, a, b, why))
            return false;
        // ParseLength accepts zero as a length, so sizes that have to cover some ground are tested
        // for it here.
        if (!(*a > 0.0) || !(*b > 0.0))
        {
            *why = std::string(what) + " must be longer than 0";
            return false;
        }
        return true;
    }

    /* A whole number lo..hi */
    bool ParseCount(const std::string& text, int lo, int hi, int* n, std::string* why)
    {
        const std::string s = Trim(text);
        // At most three digits are let through, which keeps atoi far from overflow. Leading zeros
        // count among them, so "007" is 7 and "0007" is refused.
        bool digits = !s.empty() && s.size() <= 3;
        for (char c : s)
            digits = digits && c >= '0' && c <= '9';
        *n = digits ? std::atoi(s.c_str()) : -1;
        if (!digits || *n < lo || *n > hi)
        {
            *why = "'" + s + "' is not a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
            return false;
        }
        return true;
    }

    /* A name or a part number as the program's text: UTF-8 that the
       code page holds, no control characters, not too long */
    bool ParseText(const std::string& what, const std::string& text, std::string* out, std::string* why)
    {
        // The buffer takes 248 bytes, well over the 60 allowed, which leaves room for an overlong
        // name to be converted and then refused for its length.
        char buf[4 * MAXNAME + 8];
        int n = Utf8ToAnsi(text.c_str(), buf, sizeof buf);
        if (n < 0)
        {
            *why = "the " + what + " is not UTF-8 text that the program can show";
            return false;
        }
        if (n == 0)
        {
            *why = "the " + what + " is empty";
            return false;
        }
        // The length is measured after the conversion, so it counts bytes of the program's text
        // and not the UTF-8 bytes of the file.
        if (static_cast<size_t>(n) > MAXNAME)
        {
            *why = "the " + what + " is longer than " + std::to_string(MAXNAME) + " characters";
            return false;
        }
        // The cast matters where char is signed: without it a byte from 0x80 up would be negative
        // and an accented letter would be taken for a control character.
        for (int k = 0; k < n; k++)
            if (static_cast<unsigned char>(buf[k]) < 0x20 || buf[k] == 0x7F)
            {
                *why = "the " + what + " holds a control character";
                return false;
            }
        *out = buf;
        return true;
    }

    // Takes a code of plain ASCII without dots, slashes or blanks. LoadSheetsFrom builds the name
    // of a user sheet's set list from the code, so letting in further characters would let them
    // into that file name too.
    bool ParseCode(const std::string& text, std::string* out, std::string* why)
    {
        const std::string s = Trim(text);
        bool ok = !s.empty() && s.size() <= MAXCODE && std::isalnum(static_cast<unsigned char>(s[0]));
        // The test against 0x80 comes before isalnum, which may count higher bytes as letters in
        // some locales.
        for (char c : s)
            ok = ok && static_cast<unsigned char>(c) < 0x80
                 && (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_');
        if (!ok)
        {
            *why = "the code '" + s + "' is not 1 to 16 letters, digits, '-' and '_' beginning with a letter or a digit";
            return false;
        }
        *out = s;
        return true;
    }

    /* The keys of the form, in the order a missing one is told */
    enum Key { NAME, CODE, ALSO, PAPER, ORIENTATION, COLUMNS, ROWS, LABEL, CORNER, FIRST, PITCH,
               LINES, MARGIN, STRIP, TURNED, NUMKEYS };
    // KeyNames and Needed are indexed by Key, so a new key has to go into the same place in all
    // three. The compiler does not notice when two entries are swapped.
    const char* const KeyNames[NUMKEYS] = { "name", "code", "also", "paper", "orientation", "columns", "rows",
                                            "label", "corner", "first", "pitch", "lines", "margin", "strip", "turned" };
    // A key marked false may be left out, and the sheet then takes the starting value that Reading
    // gives its field, such as portrait, no strip or a margin of a tenth of an inch.
    const bool Needed[NUMKEYS] = { true, true, false, true, false, true, true, true, false, true, true,
                                   true, false, false, false };

    /* What the walk has read so far */
    struct Reading
    {
        // Each entry serves twice: zero tells Check that the key is missing, and any other value
        // is the line that a fault found by Check is reported on.
        int          line[NUMKEYS] = {};     /* 0: not given */
        std::string  code, name;
        std::vector<std::string> also;
        SHEETPAPER   paper = { PAPER_LETTER, 0, 0, ORIENT_PORTRAIT };
        int          columns = 0, rows = 0, lines = 0;
        double       labelWidth = 0, labelHeight = 0, corner = 0, margin = 0.1 * UM_PER_INCH;
        double       left = 0, top = 0, across = 0, down = 0;
        short        strip = STRIP_NONE;
        double       stripDepth = 0;
        std::vector<int> turned;             /* from 1, as written */
        // These hold the first fault met among the lines; an empty fault text means that none has
        // been found so far.
        int          faultLine = 0;
        std::string  fault;
    };

    // Reads a paper by its name or as two lengths and fills in the code and both sides. The
    // orientation is left alone, so the paper and orientation lines may come in either order.
    bool ParsePaper(const std::string& text, SHEETPAPER* paper, std::string* why)
    {
        const std::string s = Trim(text);
        static const struct { const char* name; short code; long width, length; } Named[] = {
            { "letter", PAPER_LETTER, 215900, 279400 },
            { "legal",  PAPER_LEGAL,  215900, 355600 },
            { "a4",     PAPER_A4,     210000, 297000 },
        };
        for (const auto& n : Named)
            if (strcasecmp(s.c_str(), n.name) == 0)
            {
                paper->code = n.code;
                paper->width = n.width;
                paper->length = n.length;
                return true;
            }
        // The reason ParsePair gives is replaced below, because it would not mention that a paper
        // can also be given by name.
        double w, h;
        if (!ParsePair(s, 'x', &w, &h, why))
        {
            *why = "the paper '" + s + "' is not letter, legal, a4 or WIDTHmm x HEIGHTmm";
            return false;
        }
        if (!(w > 0.0) || !(h > 0.0) || w > MAXPAPER || h > MAXPAPER)
        {
            *why = "the paper's sides must be longer than 0 and at most " + Mm(MAXPAPER);
            return false;
        }
        // The sides are stored as whole numbers, and the casts below would silently drop a
        // fraction: 210.0005mm is 210000.5 and is refused instead.
        if (w != std::floor(w) || h != std::floor(h))
        {
            *why = "the paper's size must be whole thousandths of a millimetre";
            return false;
        }
        // Width is the short side by rule, because Check swaps the two for landscape. A square
        // paper passes.
        if (w > h)
        {
            *why = "the paper's width is its short side: " + Mm(w) + " is longer than " + Mm(h)
                   + " (a sheet printed across the long side is orientation = landscape)";
            return false;
        }
        paper->code = PAPER_USER;
        paper->width = static_cast<long>(w);
        paper->length = static_cast<long>(h);
        return true;
    }

    /* One key=value line of the file */
    bool Take(Reading& r, const std::string& keyName, const std::string& value, int line)
    {
        int key = 0;
        // The search ends at NUMKEYS when no name matches, which marks the key as unknown; letter
        // case does not matter.
        while (key < NUMKEYS && strcasecmp(keyName.c_str(), KeyNames[key]) != 0)
            key++;
        std::string why;
        bool ok = true;
        if (key == NUMKEYS)
        {
            why = "'" + keyName + "' is not a key of a sheet";
            ok = false;
        }
        else
        {
            r.line[key] = line;
            switch (key)
            {
            case NAME:
                ok = ParseText("name", value, &r.name, &why);
                break;
            case CODE:
                ok = ParseCode(value, &r.code, &why);
                break;
            case ALSO:
                r.also.clear();
                // An empty value means no part numbers. Otherwise the bound includes the very end
                // of the text, so a trailing comma yields one more, empty part, which ParseText
                // refuses: "A1," fails while "A1" stops after one part.
                for (size_t at = 0; ok && !Trim(value).empty() && at <= value.size();)
                {
                    size_t comma = std::min(value.find(',', at), value.size());
                    std::string part;
                    ok = ParseText("part number", Trim(value.substr(at, comma - at)), &part, &why);
                    if (ok)
                        r.also.push_back(part);
                    at = comma + 1;
                }
                break;
            case PAPER:
                ok = ParsePaper(value, &r.paper, &why);
                break;
            case ORIENTATION:
                if (strcasecmp(value.c_str(), "portrait") == 0)
                    r.paper.orientation = ORIENT_PORTRAIT;
                else if (strcasecmp(value.c_str(), "landscape") == 0)
                    r.paper.orientation = ORIENT_LANDSCAPE;
                else
                {
                    why = "the orientation '" + value + "' is not portrait or landscape";
                    ok = false;
                }
                break;
            case COLUMNS:
                ok = ParseCount(value, 1, MAXSHEETCOLUMNS, &r.columns, &why);
                break;
            case ROWS:
                ok = ParseCount(value, 1, MAXSHEETROWS, &r.rows, &why);
                break;
            case LINES:
                ok = ParseCount(value, 1, MAXSHEETLINES, &r.lines, &why);
                break;
            case LABEL:
                ok = ParseSizes(value, 'x', "the label's width and height", &r.labelWidth, &r.labelHeight, &why);
                break;
            case CORNER:
                ok = ParseLength(value, &r.corner, &why);
                break;
            case MARGIN:
                ok = ParseLength(value, &r.margin, &why);
                break;
            case FIRST:
                // Zero is allowed here, unlike for the label and the pitch, since the first label
                // may begin right at the paper's edge.
                ok = ParsePair(value, ',', &r.left, &r.top, &why);
                break;
            case PITCH:
                // Both pitches have to be longer than zero even on a sheet with one column or one
                // row, where the pitch that way plays no part in the layout.
                ok = ParseSizes(value, ',', "the pitch across and down", &r.across, &r.down, &why);
                break;
            case STRIP:
            {
                const std::string s = Trim(value);
                // The first blank parts the edge from the depth: "bottom 0.5in" splits into
                // "bottom" and " 0.5in", and ParseLength trims the rest. An edge without a depth
                // has no blank and is refused.
                const size_t blank = s.find_first_of(Blanks);
                const std::string edge = s.substr(0, blank);
                if (strcasecmp(s.c_str(), "none") == 0)
                    r.strip = STRIP_NONE;
                else if (blank == std::string::npos
                         || (strcasecmp(edge.c_str(), "top") != 0 && strcasecmp(edge.c_str(), "bottom") != 0))
                {
                    why = "the strip '" + s + "' is not top or bottom and its depth, as in bottom 0.5in";
                    ok = false;
                }
                else
                {
                    r.strip = strcasecmp(edge.c_str(), "top") == 0 ? STRIP_TOP : STRIP_BOTTOM;
                    ok = ParseLength(s.substr(blank), &r.stripDepth, &why);
                    if (ok && !(r.stripDepth > 0.0))
                    {
                        why = "the strip's depth must be longer than 0";
                        ok = false;
                    }
                }
                break;
            }
            case TURNED:
                r.turned.clear();
                // Unlike the part numbers, an empty value is refused, because the loop runs once
                // and ParseCount gets an empty text.
                for (size_t at = 0; ok && at <= value.size();)
                {
                    size_t comma = std::min(value.find(',', at), value.size());
                    int n;
                    // The upper bound is the program's limit and not the label's own line count,
                    // which may stand further down in the file; Check compares with that count
                    // later.
                    ok = ParseCount(value.substr(at, comma - at), 1, MAXSHEETLINES, &n, &why);
                    // Check takes the size of this list as the number of lines in the strip, so a
                    // line listed twice would throw its count off.
                    if (ok && std::find(r.turned.begin(), r.turned.end(), n) != r.turned.end())
                    {
                        why = "line " + std::to_string(n) + " is listed twice";
                        ok = false;
                    }
                    if (ok)
                        r.turned.push_back(n);
                    at = comma + 1;
                }
                break;
            }
        }
        // The first fault is kept and later ones are dropped, so the user is told about the
        // topmost faulty line.
        if (!ok && r.fault.empty())
        {
            r.fault = why;
            r.faultLine = line;
        }
        return true;   /* on to the end: the code and the name may come later */
    }

    // The walk in ReadSheetFile calls this with each key it finds. The lParam must be the address
    // of a Reading that outlives the walk.
    BOOL TakeKey(LPCSTR key, LPCSTR value, int line, LPARAM lParam)
    {
        /* every value but a name's is ASCII when it is sound: the
           others are shown in the program's text from the start */
        const bool text = strcasecmp(key, "name") == 0 || strcasecmp(key, "also") == 0;
        // Names and part numbers go on as they stand in the file, because ParseText converts them
        // from UTF-8 itself; converted here already, they would no longer be UTF-8 when it read
        // them.
        return Take(*reinterpret_cast<Reading*>(lParam), Shown(key), text ? value : Shown(value), line);
    }

    /* The sheet a name of the new one is taken by; "" for none */
    std::string TakenBy(const std::string& s)
    {
        // A negative index means that no sheet in the catalogue answers to the name. The answer
        // depends on what has been added by then, which makes the loading order matter.
        short k = FindSheet(s.c_str());
        return k < 0 ? std::string() : std::string(SheetOf(k).name);
    }

    /* What the lines of the form say together; false with the fault */
    bool Check(Reading& r)
    {
        // Faults are placed on the line of the key most to blame. For a missing key that line is
        // 0, and SheetFaultText then shows no line number.
        auto fail = [&r](int key, const std::string& why) {
            r.faultLine = r.line[key];
            r.fault = why;
            return false;
        };
        // The needed keys are checked first, so that the sums further down work with values that
        // were really given and not with the zeros of a fresh Reading.
        for (int k = 0; k < NUMKEYS; k++)
            if (Needed[k] && !r.line[k])
                return fail(k, std::string("the sheet has no ") + KeyNames[k] + " = line");

        /* no name of it answers for another sheet, nor for itself twice */
        std::vector<std::pair<std::string, int>> names = { { r.code, CODE }, { r.name, NAME } };
        for (const std::string& a : r.also)
            names.push_back({ a, ALSO });
        // Each name is looked up in the catalogue and then compared with the ones before it, which
        // covers every pair once. A code that equals the sheet's own name is therefore refused
        // too, whatever its letter case.
        for (size_t k = 0; k < names.size(); k++)
        {
            const char* what = names[k].second == CODE ? "code" : names[k].second == NAME ? "name" : "part number";
            const std::string by = TakenBy(names[k].first);
            if (!by.empty())
                return fail(names[k].second, std::string("the ") + what + " '" + names[k].first + "' is taken by " + by);
            for (size_t j = 0; j < k; j++)
                if (strcasecmp(names[j].first.c_str(), names[k].first.c_str()) == 0)
                    return fail(names[k].second, "'" + names[k].first + "' is given twice as a name of the sheet");
        }

        // The limit is on the product, so 3 columns of 5 rows pass and 4 of 4 do not. The blame
        // goes to whichever of the two lines stands later in the file.
        if (r.columns * r.rows > 15)
            return fail(r.line[ROWS] > r.line[COLUMNS] ? ROWS : COLUMNS,
                        std::to_string(r.columns) + " columns of " + std::to_string(r.rows)
                        + " rows are more than 15 labels");

        /* on the paper as it prints */
        const bool landscape = r.paper.orientation == ORIENT_LANDSCAPE;
        // Landscape swaps the sides: an a4 sheet is then 297000 wide and 210000 long.
        const double paperWidth = static_cast<double>(landscape ? r.paper.length : r.paper.width);
        const double paperLength = static_cast<double>(landscape ? r.paper.width : r.paper.length);
        // The far edge is the first label's start, plus one pitch for each further column, plus
        // one label. With a start of 10 mm, 3 columns, a pitch of 65 mm and labels of 60 mm it is
        // 10 + 2 * 65 + 60 = 200 mm.
        const double right = r.left + (r.columns - 1) * r.across + r.labelWidth;
        const double bottom = r.top + (r.rows - 1) * r.down + r.labelHeight;
        if (right > paperWidth)
            return fail(FIRST, "the labels run off the paper: the last column ends at " + Mm(right)
                               + " across a paper " + Mm(paperWidth) + " wide");
        if (bottom > paperLength)
            return fail(FIRST, "the labels run off the paper: the last row ends at " + Mm(bottom)
                               + " down a paper " + Mm(paperLength) + " long");
        // Labels may touch, so a pitch equal to the width passes. With a single column there is no
        // neighbour to overlap and the pitch is not compared.
        if (r.columns > 1 && r.across < r.labelWidth)
            return fail(PITCH, "the labels overlap: the pitch across, " + Mm(r.across)
                               + ", is less than the label's width, " + Mm(r.labelWidth));
        if (r.rows > 1 && r.down < r.labelHeight)
            return fail(PITCH, "the labels overlap: the pitch down, " + Mm(r.down)
                               + ", is less than the label's height, " + Mm(r.labelHeight));
        // The shorter side sets the limit: a label of 70 mm x 30 mm takes a radius of up to 15 mm.
        if (2.0 * r.corner > std::min(r.labelWidth, r.labelHeight))
            return fail(CORNER, "the corner's radius, " + Mm(r.corner) + ", is more than half the label's side");

        /* room to write: the margins, the strip and its fold */
        if (!(2.0 * r.margin < r.labelWidth) || !(2.0 * r.margin < r.labelHeight))
            return fail(MARGIN, "the margin of " + Mm(r.margin) + " leaves the label no room to write");
        if (r.strip != STRIP_NONE)
        {
            // The strip has to reach beyond the margin at its own edge; the test after this one
            // makes sure that the label's height less strip, fold and opposite margin still leaves
            // something.
            if (!(r.stripDepth > r.margin))
                return fail(STRIP, "the strip of " + Mm(r.stripDepth) + " has no room for a line inside the margin of "
                                   + Mm(r.margin));
            if (!(r.labelHeight - r.stripDepth - STRIP_FOLD - r.margin > 0.0))
                return fail(STRIP, "the strip of " + Mm(r.stripDepth) + " and its fold of " + Mm(STRIP_FOLD)
                                   + " leave no room for the upright lines");
        }

        /* the turned lines are the strip's, at the label's edge */
        if (!r.turned.empty())
        {
            if (r.strip == STRIP_NONE)
                return fail(TURNED, "turned lines need a strip (strip = top or bottom and its depth)");
            const int k = static_cast<int>(r.turned.size());
            for (int n : r.turned)
            {
                if (n > r.lines)
                    return fail(TURNED, "line " + std::to_string(n) + " is turned, but the label has "
                                        + std::to_string(r.lines) + " lines");
                const bool inStrip = r.strip == STRIP_BOTTOM ? n > r.lines - k : n <= k;
                if (!inStrip)
                    return fail(TURNED, "line " + std::to_string(n) + " is turned outside the strip: the turned lines "
                                        + (r.strip == STRIP_BOTTOM ? "are the last ones, in the bottom strip"
                                                                   : "are the first ones, in the top strip"));
            }
        }
        return true;
    }

    // Holds the faults of the latest LoadSheetsFrom, which empties it first. SheetFaults and
    // FaultOfSheet hand out references into it, so what they return must not be kept across
    // another load.
    std::vector<SHEETFAULT> Faults;

    // FaultOfSheet splits this text at its commas again. That works because Take has already split
    // the part numbers at commas, so none of them contains one.
    std::string Joined(const std::vector<std::string>& parts)
    {
        std::string s;
        for (const std::string& p : parts)
            s += (s.empty() ? "" : ", ") + p;
        return s;
    }
}

std::string SheetFaultText(const SHEETFAULT& f)
{
    return f.file + (f.line > 0 ? ":" + std::to_string(f.line) : std::string()) + ": " + f.reason;
}

// On success the sheet is filled in and the fault is blank; on failure the fault is filled in and
// the sheet is left as it was. Faults of single lines come before a repeated key, and Check runs
// last, only when nothing else was wrong.
bool ReadSheetFile(const char* path, OWNEDSHEET* read, SHEETFAULT* fault)
{
    Reading r;
    PROFILEREPEAT repeat = { "", 0, 0 };
    int walked = EnumPrivateProfileKeys(path, "Sheet", TakeKey, reinterpret_cast<LPARAM>(&r), &repeat);
    *fault = SHEETFAULT();
    fault->file = Shown(path ? path : "");
    if (walked == PROFILEKEYS_NOFILE)
    {
        // The extra look at the path separates a file that is not there from one that exists but
        // could not be opened; a null path is told as unreadable.
        struct stat st;
        fault->reason = path && stat(path, &st) != 0 ? "the file is missing" : "the file cannot be read";
        return false;
    }
    if (walked == PROFILEKEYS_NOSECTION)
        fault->reason = "the file has no [Sheet] section";
    else if (walked == PROFILEKEYS_REPEATED && r.fault.empty())
    {
        r.faultLine = repeat.nLine;
        r.fault = repeat.key + " is given twice, on lines " + std::to_string(repeat.nFirstLine)
                  + " and " + std::to_string(repeat.nLine);
    }
    if (fault->reason.empty() && r.fault.empty())
        Check(r);
    // The names are copied even when the sheet is refused, so that FaultOfSheet can find the fault
    // by whatever names were read before it; the ones that failed stay empty.
    fault->code = r.code;
    fault->name = r.name;
    fault->also = Joined(r.also);
    if (!fault->reason.empty() || !r.fault.empty())
    {
        if (fault->reason.empty())
        {
            fault->line = r.faultLine;
            fault->reason = r.fault;
        }
        return false;
    }

    *read = OWNEDSHEET();
    read->code = r.code;
    read->name = r.name;
    read->also = fault->also;
    SHEET& s = read->sheet;
    s.paper = r.paper;
    s.grid.rows = static_cast<short>(r.rows);
    s.grid.columns = static_cast<short>(r.columns);
    s.lines.count = static_cast<short>(r.lines);
    for (SHEETLINERUN& run : s.lines.runs)
        run = { -1, -1, 0.0f, 0, false };
    s.turn = { -1, -1, TURN_ATCOLUMN, 0.0f, false, false };
    s.byLength = true;
    SHEETFORM& f = s.form;
    f.labelWidth = r.labelWidth;
    f.labelHeight = r.labelHeight;
    f.corner = r.corner;
    f.margin = r.margin;
    f.left = r.left;
    f.top = r.top;
    f.across = r.across;
    f.down = r.down;
    f.strip = r.strip;
    f.stripDepth = r.strip == STRIP_NONE ? 0.0 : r.stripDepth;
    f.turned = 0;
    for (int n : r.turned)
        f.turned = static_cast<unsigned short>(f.turned | 1u << (n - 1));
    *fault = SHEETFAULT();
    return true;
}

std::string ProgramSheetsFolder()
{
    // The sheets folder is found from where the program itself lies and not from the current
    // directory. The path is tidied as text alone, so links in it are not followed.
    char exe[4096];
    if (GetModuleFileName(0, exe, sizeof exe) <= 0)
        return {};
    /* the folder named plainly, as a message shows it */
    return (std::filesystem::path(exe).parent_path() / QUENLO_SHEETS_FROM_PROGRAM).lexically_normal().string();
}

std::string UserSheetsFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative or empty value is passed over in favour of the home folder, since the base
    // directory convention accepts absolute paths only.
    if (data && data[0] == '/')
        return std::string(data) + "/quenlo/sheets";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.local/share/quenlo/sheets";
}

// Loads everything afresh and returns how many sheets were added, the program's and the user's
// together. Files that fail do not stop the load; each leaves one entry in Faults.
int LoadSheetsFrom(const std::string& builtInFolder, const std::string& userFolder)
{
    // The sheets of an earlier load have to go first, or each file read again would find its own
    // code and name taken by its former self.
    ForgetAddedSheets();
    Faults.clear();
    int added = 0;
    auto add = [&added](const std::string& path, const char* setList, const char* mustBe) {
        OWNEDSHEET read;
        SHEETFAULT fault;
        // There are three ways on from here: a sound file with the wrong code is made into a
        // fault, a sound file is added and returns early, and a failed file arrives with its
        // reason set, skips both branches and is filed at the end.
        if (ReadSheetFile(path.c_str(), &read, &fault) && mustBe && read.code != mustBe)
        {
            fault.file = Shown(path);
            fault.reason = "its code is " + read.code + ", where the program's file of this name is sheet " + mustBe;
            fault.line = 0;
            // The fault is filed under the code that was expected, so asking for that sheet finds
            // the reason it is absent.
            fault.code = mustBe;
            fault.name = read.name;
            fault.also = read.also;
        }
        else if (fault.reason.empty())
        {
            if (setList)
                read.setList = setList;
            else
            {
                // A user's sheet gets its set list named after its code in small letters: the code
                // "AB-12" gives "tavr-ab-12.txt".
                read.setList = "tavr-" + read.code + ".txt";
                for (char& c : read.setList)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            AddSheet(read.Record());
            added++;
            return;
        }
        if (mustBe && fault.code.empty())
            fault.code = mustBe;   /* --sheet 5196 still finds why it is missing */
        Faults.push_back(fault);
    };

    // The program's sheets come first, so their names are already in the catalogue when the user's
    // files are checked, and a user's file that repeats one is refused.
    for (const BUILTINSHEET& b : BuiltInSheets)
        add(builtInFolder + "/" + b.file, b.setList, b.code);

    std::vector<std::string> files;
    // A user folder that does not exist or cannot be opened is no fault; it simply adds no sheets.
    if (DIR* d = opendir(userFolder.c_str()))
    {
        while (dirent* e = readdir(d))
        {
            const std::string n = e->d_name;
            // The ending must match in small letters, with at least one character before it;
            // hidden files are skipped.
            if (n.size() > 6 && n.compare(n.size() - 6, 6, ".sheet") == 0 && n[0] != '.')
                files.push_back(n);
        }
        closedir(d);
    }
    // The directory gives its entries in no fixed order. Sorting makes the outcome repeatable,
    // above all which of two files with the same code is added and which is refused.
    std::sort(files.begin(), files.end());
    for (const std::string& n : files)
        add(userFolder + "/" + n, nullptr, nullptr);
    return added;
}

void LoadSheets(void)
{
    static bool loaded = false;
    if (loaded)
        return;
    // The mark is set before the work begins, so a call that came back here during the load would
    // return at once instead of starting another.
    loaded = true;
    LoadSheetsFrom(ProgramSheetsFolder(), UserSheetsFolder());
}

const std::vector<SHEETFAULT>& SheetFaults(void)
{
    return Faults;
}

const SHEETFAULT* FaultOfSheet(const char* name)
{
    // An empty name has to be turned away here, since it would match the first fault whose code or
    // name could not be read.
    if (!name || !*name)
        return nullptr;
    for (const SHEETFAULT& f : Faults)
    {
        if (strcasecmp(name, f.code.c_str()) == 0 || strcasecmp(name, f.name.c_str()) == 0)
            return &f;
        // Walks the joined part numbers: in "A1, B2" the first piece is "A1" and the second " B2",
        // whose blank Trim removes before the comparison. An empty list is passed over.
        for (size_t at = 0; at < f.also.size();)
        {
            size_t comma = std::min(f.also.find(',', at), f.also.size());
            if (strcasecmp(Trim(f.also.substr(at, comma - at)).c_str(), name) == 0)
                return &f;
            at = comma + 1;
        }
    }
    return nullptr;
}
