/*-----------------------------------------------------------------
   inifile.h -- the settings files (win.ini, printers.ini): read,
                looked up and written back byte for byte

   The files are in the familiar form: [section] lines, key=value
   lines, ';' comments. Sections and keys are matched without regard
   to case (ASCII letters; other letters too where both names are
   UTF-8); blanks around names and values do not count. A '[' line
   without its ']' starts a section that no name matches.

   The file is kept as its bytes, line by line with each line's own
   end ("\n", "\r\n" or none at the end of the file). Only the lines
   of the keys written are made anew: every other byte stays as it
   was, whatever its encoding and line ends.
  -----------------------------------------------------------------*/
#pragma once

#include <string>
#include <vector>

namespace layer
{
    /* The whole of a settings file: false when it is missing or is not
       a regular file (a FIFO is never waited on). */
    bool ReadRegularFile(const std::string& path, std::string* bytes);

    class IniFile
    {
    public:
        IniFile() = default;
        explicit IniFile(const std::string& bytes);

        /* The file at path; false (and an empty file) when it is
           missing, is not a regular file or cannot be read. */
        bool Load(const std::string& path);
        /* Writes the file whole through a scratch file renamed over
           it, making its folder when there is none. */
        bool Save(const std::string& path) const;

        std::string Bytes() const;
        bool        Empty() const;

        /* The value of the key's first line in the sections of that
           name, in the order of the file. */
        bool Get(const std::string& section, const std::string& key, std::string* value) const;

        /* The key=value lines of every section of the name, in the
           order of the file, each with its line number (from 1). */
        struct KeyLine
        {
            std::string key, value;
            int         line;
        };
        std::vector<KeyLine> KeyLines(const std::string& section) const;

        bool HasSection(const std::string& section) const;
        /* The first section of the name has a key=value line. */
        bool HasKeys(const std::string& section) const;

        /* Writes key=value into the first section of the name: over
           the key's first line there (its other lines go), else after
           the section's last line that is not blank. A missing section
           is added at the end of the file. The lines written end as
           the section's header does, else as the file's first line. */
        void Set(const std::string& section, const std::string& key, const std::string& value);
        /* Takes every line of the key out of the first section of the
           name. */
        void Remove(const std::string& section, const std::string& key);
        /* Takes the first section of the name out whole (its comments
           and blank lines too). */
        void RemoveSection(const std::string& section);
        /* A line at the very start of the file (a comment), in the
           file's line end. */
        void Prepend(const std::string& line);

        /* Names equal in the file's sense. */
        static bool SameKey(const std::string& a, const std::string& b);

    private:
        struct Section
        {
            bool                     named = false;   /* false: the lines before the first section, or a broken header */
            std::string              name;
            std::vector<std::string> lines;           /* the header line first, in a section that has one */
        };

        Section*       Find(const std::string& name);
        const Section* Find(const std::string& name) const;
        std::string    LineEnd() const;

        std::vector<Section> sections_ = std::vector<Section>(1);
    };
}
