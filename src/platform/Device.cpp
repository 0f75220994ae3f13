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
            line += (c == ' ' ? 0.3f : 0.55f) * fontSize;
        } else if ((c & 0xC0) != 0x80) {
            line += fontSize;   // Hangul, CJK and symbols are about one em wide
        }
        i += len;
    }
    widest = std::max(widest, line);
    return {widest, static_cast<float>(lines) * fontSize * 1.2f};
}

}  // namespace plat
