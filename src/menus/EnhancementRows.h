#pragma once
// The can enhancement panel's five rows: one per can type, showing its name, level, level gauge,
// payout per can and the next price, with a button that unlocks or raises the type for gold and
// a second one that folds the row's explanation.
class SystemManager;

class EnhancementRows {
public:
    // Renders every row, then binds each row's two buttons.
    void bind(SystemManager& sm);
    // Renders all five rows from the current can data.
    void render(SystemManager& sm);
    // Unlocks or raises the can type `type` (1 to 5), then renders its row.
    void press(SystemManager& sm, int type);
    // Shows or hides the explanation of row `row` (0 to 4).
    void fold(SystemManager& sm, int row);

    static constexpr int kRows = 5;

private:
    void renderRow(SystemManager& sm, int row);
    void renderUnlocked(SystemManager& sm, int row);
};
