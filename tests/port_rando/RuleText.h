#pragma once
// A reader of the logic's rule texts for the tests: parses a text and evaluates it
// against a fake game, the logic state and the run state with its own reading of every
// predicate, so that a compiled rule can be held against the words it carries.
#include "support/FakeGameServices.h"

#include <string>

// The value of text ("" is the always-true rule). A text it cannot read fails the
// current test and answers false.
bool EvaluateRuleText(const std::string& text, const qztest::FakeGameServices& game);
