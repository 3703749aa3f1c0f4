#pragma once
// The playthrough as a pad script (the program's "--script" format): the game select, a
// new game in game 2, the intro skipped with START, the first lesson skipped through its
// question, the walk through the hub into world 1 past its row of eggs to the move
// teacher's hill, the egg lesson, the totem shot with eggs from the front, its piece,
// and "SAVE AND QUIT" from the pause menu. A step that leads to a map waits for it, so
// the script plays the same whatever the pace of the loads: the program plays it under
// Xvfb and a headless case plays it on the game-loop harness.
#include <string>

namespace qztest {

struct PlaythroughScript {
    std::string text;
    int steps = 0;
    // The frames when every step runs to its end.
    int mostFrames = 0;
};

// Steps that end in world 1 at the teacher's hill, before the lesson.
inline constexpr const char* kPlaythroughToTheHill = R"(# The playthrough up to world 1.
600 until map 145            # the game select's room loads
60                           # the game select settles
10 tap stick 80 0            # to the second game
300 tap A until map 133      # a new game
300 tap START until map 1    # the intro skipped
200                          # the teacher asks
60 tap B                     # the first lesson skipped
600 stick 0 80 until map 105 # the walk into the hub
600 stick 0 80 until map 2   # the walk on into world 1
120                          # the picture closes in on world 1
40 stick 0 60                # the eggs on the way in, up to the hill
30
)";

// World 1's map and the pause menu's quit, to the end of the playthrough.
inline constexpr const char* kPlaythroughFromTheHill = R"(# The egg lesson.
30 tap A                     # the first egg's explanation read
60                           # stand by the hill, landed
4 B                          # call the teacher
300 tap A                    # the lesson
400 tap A                    # the lesson ends
33 stick 0 60                # up to the totem
10                           # stand
)";

inline constexpr const char* kPlaythroughAfterTheTotem = R"(# The piece and the quit.
40 stick 0 60                # take the piece
300                          # the piece's celebration
60 tap START                 # pause
80 tap stick 0 -80           # down to the last item, "SAVE AND QUIT"
3 A                          # save and quit: the game asks whether to
90                           # the question stands
40 tap A                     # yes
600 until map 31             # the game leaves world 1
)";

// Crouched (Z held), C-up shoots an egg from the front: shot rounds of ten frames.
inline constexpr int kPlaythroughTotemRounds = 60;

inline PlaythroughScript MakePlaythroughScript() {
    PlaythroughScript script;
    const auto add = [&script](const std::string& lines) {
        script.text += lines;
        size_t at = 0;
        while (at < lines.size()) {
            const size_t end = lines.find('\n', at);
            const std::string line = lines.substr(at, end - at);
            at = end + 1;
            const std::string step = line.substr(0, line.find('#'));
            if (step.find_first_not_of(' ') != std::string::npos) {
                script.steps++;
                script.mostFrames += std::stoi(step);
            }
        }
    };
    add(kPlaythroughToTheHill);
    add(kPlaythroughFromTheHill);
    add("# At the totem: crouched, a shot every ten frames.\n");
    for (int round = 0; round < kPlaythroughTotemRounds; round++) {
        add("3 Z CU\n7 Z\n");
    }
    add(kPlaythroughAfterTheTotem);
    return script;
}

} // namespace qztest
