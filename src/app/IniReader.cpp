#include "app/IniReader.h"

#include <ini.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// inih tells of a section header only through the keys under it. So each header line is handed
// to it between two lines of our own: a header of a section no file uses before it, and a
// marker key after it. The marker's section is then the header's own, or still ours when the
// header could not be read.
constexpr const char* kNoSection = "\x02";
constexpr const char* kMarkerKey = "\x01";

class Feed {
public:
    Feed(std::string_view text, const IniReader::Events& events) : rest_(text), events_(events) {
        if (rest_.substr(0, 3) == "\xEF\xBB\xBF") rest_.remove_prefix(3);   // a UTF-8 byte-order mark
    }

    // inih's line source (fgets-like): the next line for it into `out` (of `size` bytes).
    char* next(char* out, int size) {
        std::string_view line;
        switch (pending_) {
            case Pending::Header:
                pending_ = Pending::Marker;
                return copy(heldHeader_, out, size);
            case Pending::Marker:
                pending_ = Pending::None;
                markerOut_ = true;
                return copy(std::string(kMarkerKey) + "=", out, size);
            case Pending::None: break;
        }
        finishLine();
        if (done_) return nullptr;
        const size_t nl = rest_.find('\n');
        line = rest_.substr(0, nl);
        if (nl == std::string_view::npos) done_ = true;
        else rest_.remove_prefix(nl + 1);
        ++lineNo_;
        // Leading blanks go: inih would read an indented line as more of the value above.
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) line.remove_prefix(1);

        if (line.find('\0') != std::string_view::npos) return skip(IniReader::Problem::NulByte, out);
        if (line.size() > IniReader::kMaxLineLength || line.size() + 1 > static_cast<size_t>(size))
            return skip(IniReader::Problem::TooLong, out);
        if (!line.empty() && line.front() == '[') {
            heldHeader_ = std::string(line);
            pending_ = Pending::Header;
            return copy(std::string("[") + kNoSection + "]", out, size);
        }
        content_ = !line.empty() && line.front() != ';' && line.front() != '#';
        hadValue_ = false;
        return copy(std::string(line), out, size);
    }

    // inih's handler: one key = value of the line last handed out.
    void value(const char* section, const char* key, const char* value) {
        if (markerOut_ && std::strcmp(key, kMarkerKey) == 0) {
            markerOut_ = false;
            if (std::strcmp(section, kNoSection) == 0) {
                if (events_.problem) events_.problem(lineNo_, IniReader::Problem::BadSectionHeader);
            } else if (events_.section) {
                events_.section(lineNo_, section);
            }
            return;
        }
        hadValue_ = true;
        if (std::strcmp(section, kNoSection) == 0) return;   // under a header that could not be read
        if (events_.value) events_.value(lineNo_, section, key, value);
    }

    void finishLine() {
        // A line with content that gave inih no key was one it could not read.
        if (content_ && !hadValue_ && events_.problem) events_.problem(lineNo_, IniReader::Problem::NotKeyValue);
        content_ = false;
    }

private:
    enum class Pending { None, Header, Marker };

    static char* copy(const std::string& s, char* out, int size) {
        const size_t n = std::min(s.size(), static_cast<size_t>(size - 1));
        std::memcpy(out, s.data(), n);
        out[n] = '\0';
        return out;
    }
    char* skip(IniReader::Problem p, char* out) {
        if (events_.problem) events_.problem(lineNo_, p);
        content_ = false;
        out[0] = '\0';
        return out;
    }

    std::string_view rest_;
    const IniReader::Events& events_;
    size_t lineNo_ = 0;
    bool done_ = false;
    Pending pending_ = Pending::None;
    std::string heldHeader_;
    bool markerOut_ = false;
    bool content_ = false;
    bool hadValue_ = false;
};

char* nextLine(char* out, int size, void* feed) { return static_cast<Feed*>(feed)->next(out, size); }

int onValue(void* feed, const char* section, const char* key, const char* value) {
    static_cast<Feed*>(feed)->value(section, key, value);
    return 1;   // keep reading: every problem is reported, not only the first
}

}  // namespace

void IniReader::read(std::string_view text, const Events& events) {
    // Debian's inih takes its line buffer's size as a setting; ours is a little over the longest
    // line, room for the line end and the terminating NUL.
    ini_max_line = static_cast<int>(kMaxLineLength + 3);
    Feed feed(text, events);
    ini_parse_stream(nextLine, &feed, onValue, &feed);
    feed.finishLine();
}
