#pragma once
// The shader trials of the program (yarro/backends/gfx_shader_trial_gate.h): the
// trial process beside the executable, the verdicts kept in "shader-verdicts.txt" of
// the home under this build's version and commit, and each refusal told as a notice.
// Set before the window opens, so that no template of a mod reaches its driver untried.
void ShaderTrialSetup_Configure();
