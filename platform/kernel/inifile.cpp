/*-----------------------------------------------------------------
   inifile.cpp -- the settings files, read and written back byte for
                  byte (see inifile.h)
  -----------------------------------------------------------------*/
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "casefold.h"
#include "inifile.h"
#include "platform.h"

namespace layer
{
    // Turns a settings file into sections of raw lines, answers lookups by parsing those lines
    // afresh each time, and joins them again to write the file. The constructor files each line,
    // end included, under the latest '[' line; sections_[0] always exists and holds what comes
    // before the first one, so searches by name start at index 1. Edits change the lines in memory
    // only, and nothing reaches the disk until Save. Reading goes through the kernel's file calls,
    // which refuse anything but a regular file.
    bool ReadRegularFile(const std::string& path, std::string* bytes)
    {
        HFILE h = _lopen(path.c_str(), OF_READ);
        if (h == HFILE_ERROR)
            return false;
        bytes->clear();
        char buf[4096];
        UINT got;
        // Cast to UINT, the error value is also above zero, so it needs its own test or it would
        // be appended as a length.
        while ((got = _lread(h, buf, sizeof buf)) > 0 && got != (UINT)HFILE_ERROR)
            bytes->append(buf, got);
        _lclose(h);
        return got != (UINT)HFILE_ERROR;
    }

    namespace
    {
        const char Blanks[] = " \t\r\n\v\f";

        std::string Trim(const std::string& s)
        {
            size_t b = s.find_first_not_of(Blanks);
            if (b == std::string::npos)
                return {};
            size_t e = s.find_last_not_of(Blanks);
            return s.substr(b, e - b + 1);
        }

        /* A line without its end. */
        std::string Body(const std::string& line)
        {
            // The '\n' goes first, then a '\r' before it: "a=1\r\n" and "a=1\n" both give "a=1". A
            // '\r' that ends the file without '\n' is dropped too.
            size_t n = line.size();
            if (n && line[n - 1] == '\n')
                --n;
            if (n && line[n - 1] == '\r')
                --n;
            return line.substr(0, n);
        }

        bool Ended(const std::string& line)
        {
            return !line.empty() && line.back() == '\n';
        }

        std::string EndOf(const std::string& line)
        {
            if (!Ended(line))
                return {};
            return line.size() >= 2 && line[line.size() - 2] == '\r' ? "\r\n" : "\n";
        }

        bool IsBlank(const std::string& line)
        {
            return Trim(line).empty();
        }

        /* The key of a key=value line, else an empty string. */
        std::string KeyOf(const std::string& line)
        {
            // Comments, blank lines, lines without '=' and lines such as "=x" all give an empty
            // key. SameKey matches no empty name, so callers pass over such lines without a test
            // of their own.
            std::string t = Trim(Body(line));
            size_t eq = t.find('=');
            if (t.empty() || t[0] == ';' || eq == std::string::npos || eq == 0)
                return {};
            return Trim(t.substr(0, eq));
        }

        std::string ValueOf(const std::string& line)
        {
            std::string b = Body(line);
            // Cut at the first '=', so "a=b=c" has the value "b=c". Callers make sure through
            // KeyOf that there is one; without it npos + 1 wraps to 0 and the whole line would
            // come back.
            return Trim(b.substr(b.find('=') + 1));
        }

        bool IsAscii(const std::string& s)
        {
            for (unsigned char c : s)
                if (c >= 0x80)
                    return false;
            return true;
        }

        /* The characters of s when it is UTF-8 through and through
           (every sequence whole and shortest, no byte order mark
           ahead), else false. */
        bool DecodeUtf8(const std::string& s, std::u32string* out)
        {
            const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
            const unsigned char* end = p + s.size();
            if (s.size() >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
                return false;
            out->clear();
            while (p < end)
            {
                unsigned char b = *p;
                // The number of bytes that follow the lead byte. A stray continuation byte (80 to
                // BF), C0, C1 and F5 upwards can't start a sequence and give -1.
                int more = b < 0x80 ? 0 : b >= 0xC2 && b < 0xE0 ? 1 : b >= 0xE0 && b < 0xF0 ? 2 : b >= 0xF0 && b < 0xF5 ? 3 : -1;
                // The lead byte counts as well: a three-byte sequence with only two bytes left has
                // 2 <= 2 and is refused before p[i] could run past the end.
                if (more < 0 || end - p <= more)
                    return false;
                // Keeps the lead byte's payload bits; each following byte adds six. E2 82 AC gives
                // 2, then 130, then 0x20AC.
                char32_t c = more == 0 ? b : more == 1 ? b & 0x1F : more == 2 ? b & 0x0F : b & 0x07;
                for (int i = 1; i <= more; ++i)
                {
                    if ((p[i] & 0xC0) != 0x80)
                        return false;
                    c = (c << 6) | (p[i] & 0x3F);
                }
                static const char32_t least[4] = { 0, 0x80, 0x800, 0x10000 };
                // Refuses overlong forms (E0 80 80 would decode to 0, below 0x800), surrogates and
                // values past the last code point.
                if (c < least[more] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
                    return false;
                out->push_back(c);
                p += more + 1;
            }
            return true;
        }

        /* The directory and those above it, made where missing. */
        bool MakePath(const std::string& dir)
        {
            struct stat st;
            // Something that exists but is not a directory fails here, before any mkdir.
            if (dir.empty() || stat(dir.c_str(), &st) == 0)
                return dir.empty() || S_ISDIR(st.st_mode);
            size_t slash = dir.find_last_of('/');
            // Parents come first: for "/a/b/c" the calls go down to "/a", whose slash at 0 ends
            // the recursion.
            if (slash != std::string::npos && slash > 0 && !MakePath(dir.substr(0, slash)))
                return false;
            // EEXIST is no failure when another process made the directory after the stat above.
            return mkdir(dir.c_str(), 0777) == 0 || (errno == EEXIST && stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
        }
    }

    bool IniFile::SameKey(const std::string& a, const std::string& b)
    {
        if (a.empty() || b.empty())
            return false;
        std::u32string ca, cb;
        // Byte comparison serves when either name is plain ASCII or is not valid UTF-8, so a name
        // in an older 8-bit encoding still matches itself.
        if (IsAscii(a) || IsAscii(b) || !DecodeUtf8(a, &ca) || !DecodeUtf8(b, &cb))
        {
            if (a.size() != b.size())
                return false;
            for (size_t k = 0; k < a.size(); ++k)
            {
                unsigned char x = static_cast<unsigned char>(a[k]), y = static_cast<unsigned char>(b[k]);
                // Bytes from 0x80 up must be identical; only ASCII letters are compared without
                // case.
                if (x != y && (x >= 0x80 || y >= 0x80 || std::tolower(x) != std::tolower(y)))
                    return false;
            }
            return true;
        }
        // Characters are counted here, not bytes, since the two cases of a letter may differ in
        // UTF-8 length.
        if (ca.size() != cb.size())
            return false;
        for (size_t k = 0; k < ca.size(); ++k)
            if (casefold::Fold(ca[k]) != casefold::Fold(cb[k]))
                return false;
        return true;
    }

    IniFile::IniFile(const std::string& bytes)
    {
        size_t at = 0;
        while (at < bytes.size())
        {
            size_t nl = bytes.find('\n', at);
            // The end lies past the '\n', so the line keeps it; a last line without one runs to
            // the end of the bytes.
            size_t end = nl == std::string::npos ? bytes.size() : nl + 1;
            std::string line = bytes.substr(at, end - at);
            std::string t = Trim(Body(line));
            /* a byte order mark before the first line is no part of it
               (it stays among the file's bytes) */
            if (at == 0 && t.compare(0, 3, "\xEF\xBB\xBF") == 0)
                t = Trim(t.substr(3));
            at = end;
            if (!t.empty() && t[0] == '[')
            {
                Section s;
                size_t close = t.find(']');
                s.named = close != std::string::npos;
                // For "[ab]" close is 3 and the name is the 2 characters from index 1. Text after
                // the ']' is ignored.
                if (s.named)
                    s.name = Trim(t.substr(1, close - 1));
                // The untouched line is stored, not the trimmed t, so that Bytes gives back
                // exactly what was read.
                s.lines.push_back(line);
                sections_.push_back(s);
            }
            else
                sections_.back().lines.push_back(line);
        }
    }

    bool IniFile::Load(const std::string& path)
    {
        std::string bytes;
        // The old contents are replaced either way: a failed read leaves an empty file here, not
        // the previous one.
        bool ok = ReadRegularFile(path, &bytes);
        *this = ok ? IniFile(bytes) : IniFile();
        return ok;
    }

    /* The whole file or nothing: the bytes go to a new file beside
       it, which then takes its place (a link's target's place). */
    bool IniFile::Save(const std::string& path) const
    {
        if (path.empty())
            return false;
        std::string name = path;
        // Made absolute so that a '/' is sure to be found below; with a bare file name the
        // directory would come out as the name itself.
        if (name[0] != '/')
        {
            char cwd[PATH_MAX];
            if (!getcwd(cwd, sizeof cwd))
                return false;
            name = std::string(cwd) + "/" + name;
        }
        struct stat st;
        // The rename would replace the link, not the file it points to, so the work moves to the
        // target's path.
        if (lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            if (char* real = realpath(name.c_str(), nullptr))
            {
                name = real;
                std::free(real);
            }
        // For a file directly under the root this is empty, which the next line reads as "/".
        std::string dir = name.substr(0, name.find_last_of('/'));
        if (!MakePath(dir.empty() ? "/" : dir))
            return false;

        mode_t mode;
        if (stat(name.c_str(), &st) == 0)
            mode = st.st_mode & 07777;
        else
        {
            // The umask can only be read by setting it, so it is put back at once. With 022 a new
            // file gets 0666 & ~022 = 0644.
            mode_t mask = umask(0);
            umask(mask);
            mode = 0666 & ~mask;
        }
        // In the same directory as the target, so the rename stays within one file system and
        // swaps the file in one step. mkostemp writes the chosen name over the X's in temp.
        std::string temp = name + ".XXXXXX";
        int fd = mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0)
            return false;
        std::string all = Bytes();
        /* the mode of the file it replaces (a mode it cannot take
           leaves the new file's own) */
        if (fchmod(fd, mode) != 0)
            errno = 0;
        bool ok = true;
        for (size_t at = 0; ok && at < all.size();)
        {
            ssize_t n = write(fd, all.data() + at, all.size() - at);
            if (n < 0 && errno == EINTR)
                continue;
            // A write of zero bytes counts as failure, or the loop could go round without end. A
            // short write just moves at on.
            ok = n > 0;
            if (ok)
                at += static_cast<size_t>(n);
        }
        // The data is flushed before the rename, so that the new name doesn't come to stand for
        // contents still unwritten after a crash.
        ok = ok && fsync(fd) == 0;
        // close comes first in the expression so that the descriptor is released even after a
        // failed write.
        ok = close(fd) == 0 && ok;
        if (ok && rename(temp.c_str(), name.c_str()) == 0)
            return true;
        // On any failure the scratch file goes and the target stays as it was.
        unlink(temp.c_str());
        return false;
    }

    std::string IniFile::Bytes() const
    {
        std::string all;
        for (const Section& s : sections_)
            for (const std::string& line : s.lines)
                all += line;
        return all;
    }

    bool IniFile::Empty() const
    {
        // Only a file without a single line is empty; one that holds just a blank line is not.
        return sections_.size() == 1 && sections_[0].lines.empty();
    }

    IniFile::Section* IniFile::Find(const std::string& name)
    {
        // The pointer returned leads into sections_, so adding or erasing a section makes it
        // invalid.
        for (size_t k = 1; k < sections_.size(); ++k)
            if (sections_[k].named && SameKey(sections_[k].name, name))
                return &sections_[k];
        return nullptr;
    }

    const IniFile::Section* IniFile::Find(const std::string& name) const
    {
        return const_cast<IniFile*>(this)->Find(name);
    }

    /* The line end the file uses: that of its first ended line. */
    std::string IniFile::LineEnd() const
    {
        for (const Section& s : sections_)
            for (const std::string& line : s.lines)
                if (Ended(line))
                    return EndOf(line);
        // Without any ended line, as in a new file, "\n" is used.
        return "\n";
    }

    bool IniFile::Get(const std::string& section, const std::string& key, std::string* value) const
    {
        // Goes on to later sections of the same name when the first lacks the key, whereas Set and
        // Remove work on the first alone. *value is untouched when nothing is found.
        for (size_t k = 1; k < sections_.size(); ++k)
        {
            const Section& s = sections_[k];
            if (!s.named || !SameKey(s.name, section))
                continue;
            for (size_t n = 1; n < s.lines.size(); ++n)
                if (SameKey(KeyOf(s.lines[n]), key))
                {
                    *value = ValueOf(s.lines[n]);
                    return true;
                }
        }
        return false;
    }

    std::vector<IniFile::KeyLine> IniFile::KeyLines(const std::string& section) const
    {
        std::vector<KeyLine> keys;
        int number = 0;
        for (const Section& s : sections_)
            for (size_t n = 0; n < s.lines.size(); ++n)
            {
                // Counted before the line is judged, so headers, comments and the lines of other
                // sections all keep the numbering true to the file.
                ++number;
                if (n == 0 || !s.named || !SameKey(s.name, section))
                    continue;
                std::string key = KeyOf(s.lines[n]);
                if (!key.empty())
                    keys.push_back({ key, ValueOf(s.lines[n]), number });
            }
        return keys;
    }

    bool IniFile::HasSection(const std::string& section) const
    {
        return Find(section) != nullptr;
    }

    bool IniFile::HasKeys(const std::string& section) const
    {
        const Section* s = Find(section);
        if (!s)
            return false;
        for (size_t n = 1; n < s->lines.size(); ++n)
            if (!KeyOf(s->lines[n]).empty())
                return true;
        return false;
    }

    void IniFile::Set(const std::string& section, const std::string& key, const std::string& value)
    {
        std::string eol = LineEnd();
        Section* s = Find(section);
        if (!s)
        {
            /* the last line of the file gets its end before the new section */
            for (size_t k = sections_.size(); k-- > 0;)
                if (!sections_[k].lines.empty())
                {
                    // Otherwise a file ending in "x=1" would run on into the header as
                    // "x=1[name]".
                    if (!Ended(sections_[k].lines.back()))
                        sections_[k].lines.back() += eol;
                    break;
                }
            Section fresh;
            fresh.named = true;
            fresh.name = section;
            fresh.lines.push_back('[' + section + ']' + eol);
            sections_.push_back(fresh);
            // Taken after the push_back, which may move the sections, and pointing at the stored
            // copy rather than at fresh.
            s = &sections_.back();
        }

        /* the section's own line end, for the lines written in it */
        std::string own = Ended(s->lines.front()) ? EndOf(s->lines.front()) : eol;
        std::string line = key + '=' + value + own;

        std::vector<std::string> lines;
        bool written = false;
        for (size_t n = 0; n < s->lines.size(); ++n)
        {
            if (n > 0 && SameKey(KeyOf(s->lines[n]), key))
            {
                // The first match is replaced in place and later ones dropped: k=1, j=2, k=3 with
                // k set to 9 becomes k=9, j=2.
                if (!written)
                    lines.push_back(line);
                written = true;
            }
            else
                lines.push_back(s->lines[n]);
        }
        if (!written)
        {
            /* before the blank lines that end the section */
            size_t at = lines.size();
            // Stops at the header, so at is never below 1. With a header, one key and two blank
            // lines, at goes from 4 to 2 and the new line lands right after the key.
            while (at > 1 && IsBlank(lines[at - 1]))
                --at;
            if (!Ended(lines[at - 1]))
                lines[at - 1] += own;   /* the section's last line ended the file */
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), line);
        }
        s->lines = lines;
    }

    void IniFile::Remove(const std::string& section, const std::string& key)
    {
        Section* s = Find(section);
        if (!s)
            return;
        std::vector<std::string> lines;
        // The header is kept whatever it contains, so a section that loses its last key still
        // exists.
        for (size_t n = 0; n < s->lines.size(); ++n)
            if (n == 0 || !SameKey(KeyOf(s->lines[n]), key))
                lines.push_back(s->lines[n]);
        s->lines = lines;
    }

    void IniFile::RemoveSection(const std::string& section)
    {
        // The pointer's distance from the start gives the index to erase. Find never returns
        // sections_[0], so the section for leading lines can't be removed.
        if (Section* s = Find(section))
            sections_.erase(sections_.begin() + (s - sections_.data()));
    }

    void IniFile::Prepend(const std::string& line)
    {
        // Read before the insertion, so the end comes from the lines already in the file. The new
        // line joins sections_[0], ahead of every header.
        std::string eol = LineEnd();
        sections_[0].lines.insert(sections_[0].lines.begin(), line + eol);
    }
}
