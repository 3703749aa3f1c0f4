// The cue scripts of the starting area's scene props: the sounds of actor 756's
// animation 520 and of actor 757's animation 522.
#include "core2/qm/startarea_cues.h"

#include "core2/cutscenes/cutscene_script.h"

namespace {

using namespace cutscene;

constexpr Cue k756_520[] = { S(0.2f, 1005, 128, 62), S(0.35f, 1005, 140, 62), S(0.71f, 33, 243, 54),
                             S(0.79f, 33, 243, 54),  S(0.8f, 1005, 140, 62),  S(0.87f, 33, 243, 54) };
constexpr Cue k757_522[] = { S(0.2f, 242, 128, 250) };

} // namespace

const AnimCueScript gStartAreaCues756[] = { { 520, CutsceneScript<k756_520> }, { 0, nullptr } };
const AnimCueScript gStartAreaCues757[] = { { 522, CutsceneScript<k757_522> }, { 0, nullptr } };
