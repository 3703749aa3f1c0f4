/*
 * Decides for each check whether play can recognise it, by asking the in-play finders about every
 * way the check's object is made and comparing their answers across the whole table. Survey
 * collects the answers, Rando_FoundOfAnswers judges them, and the result is kept after the first
 * query. The judgement has to see all checks at once, because one check's object can be mistaken
 * for another's.
 */
#include "port/Rando/RandoFoundInPlay.h"

#include "port/Rando/RandoObjectPaths.h"

#include <algorithm>
#include <array>

namespace {

using FoundTable = std::array<bool, kRandoCheckCount>;

FoundTable Survey(void) {
    std::vector<std::vector<int32_t>> answers(kRandoCheckCount);
    for (const RandoCheck& check : Rando_CheckTable()) {
        for (const RandoObjectPath& path : Rando_ObjectPathsOf(check)) {
            answers[check.id].push_back(Rando_FinderAnswerOf(check, path));
        }
    }
    const std::vector<bool> found = Rando_FoundOfAnswers(answers);
    FoundTable table {};
    // Fits because Survey passes kRandoCheckCount answer lists and gets back one flag for each.
    std::copy(found.begin(), found.end(), table.begin());
    return table;
}

} // namespace

std::vector<bool> Rando_FoundOfAnswers(const std::vector<std::vector<int32_t>>& answers) {
    const int32_t count = static_cast<int32_t>(answers.size());
    std::vector<int32_t> claims(answers.size(), 0);
    for (const std::vector<int32_t>& ways : answers) {
        for (const int32_t answer : ways) {
            // An answer of 0 means no check, and one outside the table would index past claims;
            // neither counts as a claim.
            if (answer > 0 && answer < count) {
                claims[answer]++;
            }
        }
    }
    std::vector<bool> found(answers.size(), false);
    for (int32_t id = 1; id < count; id++) {
        const std::vector<int32_t>& ways = answers[id];
        // all_of is true for an empty list, so a check whose object is never made has to be ruled
        // out separately.
        const bool itself = !ways.empty() && std::all_of(ways.begin(), ways.end(), [id](int32_t a) { return a == id; });
        // Once all its own ways answer id, any claim beyond their number comes from another check.
        // If check 1 answers {1, 1} and check 2 answers {1}, check 1 has three claims for two
        // ways, and neither is found.
        found[id] = itself && claims[id] == static_cast<int32_t>(ways.size());
    }
    return found;
}

bool Rando_CheckIsFoundInPlay(int32_t checkId) {
    // Built on the first call; C++ makes other threads wait for that initialisation, and the table
    // is only read afterwards.
    static const FoundTable kFound = Survey();
    return checkId > RC_UNKNOWN && checkId < kRandoCheckCount && kFound[checkId];
}

RandoFoundCount Rando_CountFoundInPlay(RandoItemKind kind) {
    RandoFoundCount count {};
    for (const RandoCheck& check : Rando_CheckTable()) {
        if (check.id != RC_UNKNOWN && check.kind == kind) {
            count.total++;
            count.found += Rando_CheckIsFoundInPlay(check.id) ? 1 : 0;
        }
    }
    return count;
}
