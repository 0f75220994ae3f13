/*
 * Builds the quest list as a fresh vector on each call, one row per quest. A row's position is its
 * quest index, so the group constants in the header hold only while rows keep this order.
 */
#include "quests/QuestTable.h"

namespace quests {

std::vector<QuestData> buildQuestTable() {
    std::vector<QuestData> t;
    // Only sets capacity; the size comes from the rows below, so adding or removing one means
    // updating kQuestCount and the later group starts too.
    t.reserve(kQuestCount);
    t.emplace_back("용사님! 도와죠요", "튜토리얼 1회 정독", 3, 0, 1, "once");
    // Index is kFirstPurchaseQuest + type - 1: can type 3 gives 1 + 3 - 1 = 3.
    t.emplace_back("익숙한 모양의 캔", "첫 번째 캔 구입", 1, 0, 0, "once");
    t.emplace_back("밀어서 해제다냥", "두 번째 캔 구입", 1, 0, 0, "once");
    t.emplace_back("별모양캔 첨보냥", "세 번째 캔 구입", 1, 0, 0, "once");
    t.emplace_back("두다다다 캔까죠냥", "네 번째 캔 구입", 1, 0, 0, "once");
    t.emplace_back("넘딱딱해 캔까죠냥", "다섯 번째 캔 구입", 1, 0, 0, "once");
    // Indices 6 to 9, the only rows passing "step"; the chains below pass "once".
    t.emplace_back("기본은 단단히", "1번 캔 강화레벨5 달성", 1, 0, 0, "step");
    t.emplace_back("캔 좀 밀어본 용사", "2번 캔 강화레벨5 달성", 1, 0, 0, "step");
    t.emplace_back("반짝반짝 작은 별", "3번 캔 강화레벨5 달성", 1, 0, 0, "step");
    t.emplace_back("게이지는 거들 뿐", "4번 캔 강화레벨5 달성", 1, 0, 0, "step");
    // Goals rise within a chain because the step is added to its first index: step 2 gives 10 + 2
    // = 12, the 500-can row.
    t.emplace_back("이정도야 얼마든지", "캔 10개를 까줬다.", 1, 0, 0, "once");
    t.emplace_back("너희들을 위해서라면", "캔 100개를 까줬다.", 1, 0, 0, "once");
    t.emplace_back("단련된 손가락", "캔 500개를 까줬다.", 1, 0, 0, "once");
    t.emplace_back("굳센 손가락", "캔 1000개를 까줬다.", 1, 0, 0, "once");
    t.emplace_back("강철의 손가락술사", "캔 2000개를 까줬다.", 1, 0, 0, "once");
    t.emplace_back("호접지몽 손가락", "캔 5000개를 까줬다.", 2, 0, 0, "once");
    t.emplace_back("초월한 손가락", "캔 10000개를 까줬다.", 2, 0, 1, "once");
    t.emplace_back("너무나 소중한 손가락", "캔 50000개를 까줬다.", 3, 0, 1, "once");
    t.emplace_back("아주 사소한 실수", "캔 깔 때 실수를 1회 저질렀다.", 1, 0, 0, "once");
    t.emplace_back("아직은 작은 실수", "캔 깔 때 실수를 10회 저질렀다.", 1, 0, 0, "once");
    t.emplace_back("실수", "캔 깔 때 실수를 50회 저질렀다.", 1, 0, 0, "once");
    t.emplace_back("고의가 아니었어 정말", "캔 깔 때 실수를 100회 저질렀다.", 1, 0, 0, "once");
    t.emplace_back("거짓말쟁이", "캔 깔 때 실수를 500회 저질렀다.", 1, 0, 1, "once");
    t.emplace_back("허울만 캔따개용사", "캔 깔 때 실수를 2000회 저질렀다.", 1, 0, 1, "once");
    t.emplace_back("용솨님! T0T", "1회 하트가 0이 되었다.", 2, 0, 0, "once");
    t.emplace_back("서투른 용사님", "10회 하트가 0이 되었다.", 1, 0, 0, "once");
    t.emplace_back("의지의 용사님", "100회 하트가 0이 되었다.", 1, 0, 0, "once");
    t.emplace_back("불굴의 용사님", "1000회 하트가 0이 되었다.", 3, 0, 0, "once");
    // Last chain, 28 to 30; step 2 reaches the table's final row.
    t.emplace_back("이제 시작이야", "5000냥을 모았다.", 1, 0, 0, "once");
    t.emplace_back("버킷리스트가 있어", "100000냥을 모았다.", 1, 0, 0, "once");
    t.emplace_back("티끌 모아 태산", "1000000냥을 모았다.", 1, 0, 0, "once");
    return t;
}

}  // namespace quests
