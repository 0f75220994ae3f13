#include "platform/Device.h"

#include <algorithm>

namespace plat {

const char* audioOpName(AudioOp::Kind k) {
    switch (k) {
        case AudioOp::Kind::Play: return "play";
        case AudioOp::Kind::PlayOneShot: return "playOneShot";
        case AudioOp::Kind::Stop: return "stop";
        case AudioOp::Kind::Pause: return "pause";
        case AudioOp::Kind::Resume: return "resume";
        case AudioOp::Kind::SetVolume: return "setVolume";
        case AudioOp::Kind::SetLoop: return "setLoop";
        case AudioOp::Kind::PauseAll: return "pauseAll";
        case AudioOp::Kind::ResumeAll: return "resumeAll";
    }
    return "?";
}

namespace {
// Widths of Latin letters, digits and signs in em, each at least the desktop font's (Nanum
// Gothic), so a text the estimate fits into a box fits there on the desktop too.
float asciiEm(char c) {
    if (c == ' ') return 0.3f;
    if (c >= '0' && c <= '9') return 0.64f;
    if (c == 'M' || c == 'W' || c == '%' || c == '\\') return 1.1f;
    if (c == 'm' || c == 'w' || c == '@') return 0.92f;
    if (c >= 'A' && c <= 'Z') return 0.8f;
    if (c >= 'a' && c <= 'z') return 0.64f;
    return 0.75f;
}
}  // namespace

Vec2 EstimatedFontMetrics::measure(const std::string& s, float fontSize) const {
    float widest = 0.f, line = 0.f;
    int lines = 1;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0.f;
            ++lines;
        } else if (c < 0x80) {
            line += asciiEm(static_cast<char>(c)) * fontSize;
        } else if ((c & 0xC0) != 0x80) {
            line += fontSize;   // Hangul, CJK and symbols are about one em wide
        }
        i += len;
    }
    widest = std::max(widest, line);
    return {widest, static_cast<float>(lines) * fontSize * 1.2f};
}

}  // namespace plat
