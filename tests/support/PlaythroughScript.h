#pragma once
// The playthrough's steps up to world 1 as a pad script (the program's "--script"
// format): the game select, a new game in game 2, the intro skipped with START, the
// first lesson skipped through its question, and the walk through the hub into world 1
// past its row of eggs to the move teacher's hill. A step that leads to a map waits for
// it, so the script plays the same whatever the pace of the loads: the program plays it
// under Xvfb and a headless case plays it on the game-loop harness.
namespace qztest {

inline constexpr const char* kPlaythroughScript = R"(# The playthrough up to world 1.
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

// The steps, and the frames when every step runs to its end.
inline constexpr int kPlaythroughScriptSteps = 12;
inline constexpr int kPlaythroughScriptMostFrames = 2920;

} // namespace qztest
