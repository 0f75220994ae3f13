/*
 * Fetches the ranking for a chosen period, writes it into a list of text rows and lets the player
 * change their name. show() numbers each request and hands the account a callback; fill() draws
 * the answer only while that number is still the latest. A successful rename goes back through
 * show(), so the new name reaches the rows by a fresh fetch. The callbacks hold a ComponentRef
 * instead of a bare pointer and give up once it no longer resolves.
 */
#include "services/BoardScreen.h"

#include "platform/Image.h"
#include "platform/Text.h"
#include "platform/World.h"

#include <ctime>

namespace {
const char* const kLoading = "순위를 불러오는 중이에요…";
const char* const kNoBoard = "서버에 연결하지 못했어요. 잠시 후 다시 열어 주세요.";
const char* const kEmpty = "아직 기록이 없어요";
const char* const kNoOwnRow = "아직 내 기록이 없어요";
}  // namespace

plat::OnlineAccount* BoardScreen::account() { return world().services().gameServices().online(); }

std::string BoardScreen::nameLine(const std::string& name) { return "내 이름: " + name; }

std::string BoardScreen::shortTime(int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    // tm_mon counts from 0, so January is 0 and prints as 1월; tm_mday already counts from 1.
    std::snprintf(buf, sizeof buf, "%d월 %d일 %02d:%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min);
    return buf;
}

void BoardScreen::show(plat::BoardPeriod period) {
    period_ = period;
    if (auto* a = allTab.get()) a->setPicture(period == plat::BoardPeriod::AllTime ? selectedFace : plainFace);
    if (auto* w = weekTab.get()) w->setPicture(period == plat::BoardPeriod::Week ? selectedFace : plainFace);
    plat::setText(status, kLoading);
    if (account()) plat::setText(playerName, nameLine(account()->playerName()));
    plat::OnlineAccount* a = account();
    if (!a) return;
    // A number rather than the period marks the request: going from all time to week and back
    // makes requests 1, 2 and 3, and answer 1 is dropped although its period is on show again.
    const uint64_t asked = ++request_;
    auto self = plat::ComponentRef<BoardScreen>(this);
    a->fetchBoard(boardId, period, [self, asked](plat::Board board) {
        BoardScreen* s = self.get();
        if (!s || s->request_ != asked) return;
        s->fill(board);
    });
}

void BoardScreen::fill(const plat::Board& board) {
    // ok is tested first, so the offline line with its time appears only for a usable board that
    // is not fresh; a fresh one clears the loading text.
    plat::setText(status, !board.ok      ? std::string(kNoBoard)
                          : !board.fresh ? "오프라인이에요 · " + shortTime(board.fetchedAt) + "에 받은 순위"
                                         : std::string());
    if (account()) plat::setText(playerName, nameLine(account()->playerName()));
    for (size_t i = 0; i < rows.size(); ++i) {
        Row& r = rows[i];
        const bool has = i < board.top.size();
        // The first row doubles as the "no records" line, but only after a successful answer; a
        // failed one with no entries hides the whole list.
        const bool emptyLine = i == 0 && board.ok && board.top.empty();
        plat::setShown(r.object, has || emptyLine);
        if (!has) {
            if (emptyLine) {
                plat::setText(r.rank, "");
                plat::setText(r.name, kEmpty);
                plat::setText(r.score, "");
                if (auto* f = r.face.get()) f->color = kPlainTint;
            }
            continue;
        }
        const plat::BoardEntry& e = board.top[i];
        // Rank and name must both match, since either alone could also fit another player's entry.
        const bool mine = board.own && board.own->rank == e.rank && board.own->name == e.name;
        plat::setText(r.rank, std::to_string(e.rank) + "위");
        plat::setText(r.name, e.name);
        plat::setText(r.score, std::to_string(e.score) + "개");
        if (auto* f = r.face.get()) f->color = mine ? kOwnTint : kPlainTint;
    }
    plat::setShown(own.object, board.ok);
    if (board.own) {
        plat::setText(own.rank, std::to_string(board.own->rank) + "위");
        plat::setText(own.name, "나 · " + board.own->name);
        plat::setText(own.score, std::to_string(board.own->score) + "개");
    } else {
        plat::setText(own.rank, "");
        plat::setText(own.name, kNoOwnRow);
        plat::setText(own.score, "");
    }
}

void BoardScreen::openNameBox() {
    if (auto* in = nameInput.get()) {
        // Refilled at each opening, so text left from an abandoned edit does not come back.
        in->text = account() ? account()->playerName() : std::string();
        in->setFocused(true);
    }
    plat::setText(nameMessage, "한글, 영문, 숫자로 1~12자");
    plat::setShown(nameBox, true);
}

void BoardScreen::closeNameBox() {
    if (auto* in = nameInput.get()) in->setFocused(false);
    plat::setShown(nameBox, false);
}

void BoardScreen::submitName() {
    plat::OnlineAccount* a = account();
    plat::InputField* in = nameInput.get();
    if (!a || !in) return;
    plat::setText(nameMessage, "바꾸는 중이에요…");
    auto self = plat::ComponentRef<BoardScreen>(this);
    a->changeName(in->text, [self](plat::Answer answer) {
        BoardScreen* s = self.get();
        if (!s) return;
        // A refusal leaves the box open with the typed text, so the player can correct it and send
        // again.
        if (!answer.ok) {
            plat::setText(s->nameMessage, answer.message);
            return;
        }
        s->closeNameBox();
        // Reads the period when the answer arrives, not when the name was sent, so a tab switched
        // meanwhile stays selected.
        s->show(s->period_);
    });
}
