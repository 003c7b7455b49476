/*
 * Paints the tournament bracket and its headline once, at set-up, from the flags already standing
 * in the manager's four columns, so those must be filled before this runs. No results are read: a
 * team has won its match when the same sprite, compared by pointer, stands in the next column. The
 * positions are dressed first, which hides every rival mark, and the announcement then shows the
 * one for the coming match. The matches played, from the run's TournamentProgress, choose the
 * round and the wording.
 */
#include "modes/TournamentBoard.h"

#include "core/Check.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/UI.h"
#include "modes/TournamentManager.h"

#include <array>
#include <cctype>
#include <string>

namespace kd {

namespace {

constexpr Color kGold{1.0f, 0.80f, 0.26f, 1.0f};
constexpr Color kLit{1.0f, 1.0f, 1.0f, 0.80f};
constexpr Color kUnlit{1.0f, 1.0f, 1.0f, 0.16f};
constexpr Color kInk{1.0f, 1.0f, 1.0f, 0.97f};
constexpr Color kOutInk{1.0f, 1.0f, 1.0f, 0.38f};
constexpr Color kOutFlag{0.50f, 0.50f, 0.50f, 0.75f};
constexpr float kOutCard = 0.40f; // the card's alpha once its team is out

const char* const kRoundNames[] = {"QUARTER-FINAL", "SEMI-FINAL", "FINAL"};
// Indexed by matches played, the lost one included: out after 1 match means the quarter-final.
// Entry 0 is empty because a human who has played none is still in.
const char* const kOutIn[] = {"", "Out in the quarter-final", "Out in the semi-final", "Beaten in the final"};

void setColor(GameObject* o, Color color) {
    if (!o) return;
    if (auto* image = o->getComponent<Image>()) image->color = color;
    if (auto* text = o->getComponent<Text>()) text->color = color;
}

void setText(GameObject* o, const std::string& value) {
    if (auto* text = o ? o->getComponent<Text>() : nullptr) text->text = value;
}

void show(GameObject* o, bool shown) {
    if (o) o->setActive(shown);
}

std::string upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a plain char can hold.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

using Bracket = std::array<const std::vector<GameObject*>*, 4>;

Bracket bracketOf(const TournamentManager& m) {
    return {&m.LevelATeams, &m.LevelBTeams, &m.LevelCTeams, &m.LevelDTeams};
}

// The flag a bracket position shows, or null while its team is not known.
const Sprite* flagAt(const std::vector<GameObject*>& column, std::size_t index) {
    if (index >= column.size() || !column[index]) return nullptr;
    const auto* image = column[index]->getComponent<Image>();
    // A disabled image counts as no team, even if it still holds a sprite.
    return image && image->enabled() ? image->sprite.get() : nullptr;
}

} // namespace

void TournamentBoard::awake() {
    require(manager != nullptr, "the tournament board has no manager");
    dressPositions();
    announce();
}

void TournamentBoard::dressPositions() {
    const Bracket bracket = bracketOf(*manager);
    // The human's team is always the first entrant; it stays in the first place of every later column
    // for as long as it keeps winning.
    const Sprite* human = flagAt(*bracket[0], 0);
    for (std::size_t c = 0; c < columns.size(); ++c)
        for (std::size_t i = 0; i < columns[c].size(); ++i) {
            Position& p = columns[c][i];
            const Sprite* team = flagAt(*bracket[c], i);
            // Neighbours meet in pairs, so places 4 and 5 both feed place 2 of the next column.
            // The last column has no next one, so its team is neither advanced nor out.
            const Sprite* winner = c + 1 < columns.size() ? flagAt(*bracket[c + 1], i / 2) : nullptr;
            const bool isHuman = team && i == 0 && team == human;
            const bool advanced = team && winner == team;
            // While the next place is empty the match is undecided, and both teams keep their full
            // colours.
            const bool out = team && winner && !advanced;

            show(p.unknown, !team);
            show(p.human, isHuman);
            show(p.rival, false);
            if (auto* card = p.card ? p.card->getComponent<Image>() : nullptr) card->color.a = out ? kOutCard : 1.0f;
            setColor(p.flag, out ? kOutFlag : colors::kWhite);
            setColor(p.name, out ? kOutInk : kInk);
            for (GameObject* line : p.out) setColor(line, advanced ? (isHuman ? kGold : kLit) : kUnlit);
            setColor(p.in, team ? (isHuman ? kGold : kLit) : kUnlit);
        }
}

void TournamentBoard::announce() {
    const int level = engine().runState<TournamentProgress>().torunamentLevel;
    const Bracket bracket = bracketOf(*manager);
    const Sprite* human = flagAt(*bracket[0], 0);
    const auto round = static_cast<std::size_t>(level);
    // After two wins the human's flag stands first in the third column, bracket[2]; after a defeat
    // another flag, or none, is there. Level 0 needs no flag to count as still in.
    const bool stillIn = level == 0 || (human && flagAt(*bracket[round], 0) == human);
    const auto nameOf = [](const Sprite* s) { return s ? upper(s->name) : std::string("?"); };

    // Once the tournament is over only Start is left: it closes the tournament, and pays a champion.
    show(quitButton, stillIn && level < 3);
    if (stillIn && level < 3) {
        // The human holds place 0 of the round's column, so the opponent is its pair at place 1.
        const Sprite* rival = flagAt(*bracket[round], 1);
        setText(roundText, std::string("NEXT: ") + kRoundNames[round]);
        setText(matchText, nameOf(human) + "  v  " + nameOf(rival));
        setText(startLabel, "PLAY");
        if (columns[round].size() > 1) show(columns[round][1].rival, true);
    } else if (stillIn) {
        setText(roundText, "CHAMPIONS!");
        setText(matchText, "The cup and 5000 coins are yours");
        setText(startLabel, "COLLECT");
    } else {
        setText(roundText, level == 3 ? "RUNNER-UP" : "KNOCKED OUT");
        setText(matchText, kOutIn[round]);
        setText(startLabel, "FINISH");
    }
}

} // namespace kd
