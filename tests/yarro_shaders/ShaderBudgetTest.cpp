// The measure of a shader source before a driver compiles it: sources whose macros
// and calls add past the budget, and those it cannot weigh without expanding them, are
// refused with one line; ordinary shaders and long plain code pass. Through the template choice, a
// refused template falls back on the default one.
#include "support/LogCapture.h"
#include "yarro/backends/gfx_opengl_shaders.h"
#include "yarro/backends/gfx_shader_budget.h"
#include "yarro/backends/gfx_shader_template.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <string>

namespace shader_budget_test {

namespace {

using namespace Yarro;

// Macros each using the one before it uses times: M<levels> expands to
// uses^levels copies of the first.
std::string MacroChain(int levels, int uses) {
    // M0 is the only macro that holds a number. With levels and uses both 2, the source defines M1
    // as (M0 + M0) and M2 as (M1 + M1), so naming M2 once yields four copies of 1.0.
    std::string source = "#version 130\n#define M0 1.0\n";
    for (int level = 1; level <= levels; level++) {
        source += fmt::format("#define M{} (", level);
        for (int use = 0; use < uses; use++) {
            source += fmt::format("{}M{}", use == 0 ? "" : " + ", level - 1);
        }
        source += ")\n";
    }
    // The last macro is named once in main. Without that use the definitions would be there but
    // nothing would expand them. Doubled braces are how fmt writes a single one.
    return source + fmt::format("out vec4 colour;\nvoid main() {{ colour = vec4(M{}); }}\n", levels);
}

// Functions each calling the one before it uses times; after each parameter list,
// what follows it (an HLSL semantic, say).
std::string CallChain(int levels, int uses, const std::string& afterParameters = "") {
    // The innermost function calls nothing, which ends the chain. A compiler that puts each body
    // in place of its call meets this one uses^levels times, just as with the macros.
    std::string source = "#version 130\nfloat f0(float x) { return x * 0.5; }\n";
    for (int level = 1; level <= levels; level++) {
        // The extra text goes between the closing parenthesis and the body, so " : COLOR" gives
        // "float f1(float x) : COLOR { return ". A measure that expects the brace straight after
        // the parameters would miss the function.
        source += fmt::format("float f{}(float x){} {{ return ", level, afterParameters);
        for (int use = 0; use < uses; use++) {
            source += fmt::format("{}f{}(x)", use == 0 ? "" : " + ", level - 1);
        }
        source += "; }\n";
    }
    return source + fmt::format("out vec4 colour;\nvoid main() {{ colour = vec4(f{}(1.0)); }}\n", levels);
}

// A function-like macro that doubles its argument, nested levels deep at one use.
std::string NestedDoubling(int levels) {
    std::string use = "x";
    for (int level = 0; level < levels; level++) {
        // Each pass wraps the text so far, so two levels give TWICE(TWICE(x)), which expands to
        // four x. The source grows by a few characters per level while its expansion doubles.
        use = "TWICE(" + use + ")";
    }
    return "#define TWICE(a) a a\nfloat x;\nvoid main() { float y = " + use + "; }\n";
}

// The chain M1..M40 of MacroChain(40, 2) named only where a directive evaluates it.
std::string ChainIn(const std::string& use) {
    // These are the definitions of MacroChain without its closing main, so that the caller decides
    // where M40 is named.
    std::string source = "#version 130\n#define M0 1.0\n";
    for (int level = 1; level <= 40; level++) {
        source += fmt::format("#define M{} (M{} + M{})\n", level, level - 1, level - 1);
    }
    // Main is empty, so the directive in use is the only place that can cost anything.
    return source + use + "\nvoid main() {}\n";
}

// MacroChain(40, 2) with each definition's body on a line of its own, continued by a
// backslash before ending, and every line ended by it.
std::string ContinuedChain(const std::string& ending) {
    std::string source = "#version 130" + ending + "#define M0 1.0" + ending;
    for (int level = 1; level <= 40; level++) {
        // The first ending follows the backslash and continues the directive, and the second one
        // ends it. If the measure did not join the two lines, M1 would look empty and its body
        // would be taken for plain code.
        source += fmt::format("#define M{} \\{}(M{} + M{}){}", level, ending, level - 1, level - 1, ending);
    }
    return source + "out vec4 colour;" + ending + "void main() { colour = vec4(M40); }" + ending;
}

// Forty macros each naming the last twice, all empty: they weigh nothing, but are
// looked through 2^40 times if not once each.
std::string EmptyChain() {
    // E0 has no body, so the whole chain expands to no tokens at all. A limit on the tokens added
    // can therefore never stop the search, and the result for each macro has to be remembered.
    std::string source = "#define E0\n";
    for (int level = 1; level <= 40; level++) {
        source += fmt::format("#define E{} E{} E{}\n", level, level - 1, level - 1);
    }
    return source;
}

// Source with each line ended by ending instead of LF.
std::string EndedBy(std::string source, const std::string& ending) {
    std::string ended;
    for (char c : source) {
        // An ending may be longer than the character it replaces, as CRLF is, so the text is built
        // anew and not changed in place.
        ended += c == '\n' ? ending : std::string(1, c);
    }
    return ended;
}

// A statement "float c = 1.0 + 1.0 + ...;" of terms terms, at the top level.
std::string LongSum(int terms) {
    // The first term is written here and the loop starts at 1, so the sum has terms - 1 plus
    // signs: 1,999 for 2,000 terms and 59,999 for 60,000.
    std::string sum = "const float c = 1.0";
    for (int term = 1; term < terms; term++) {
        sum += " + 1.0";
    }
    return sum + ";\nvoid main() {}\n";
}

// Loops nested levels deep, each of passes passes, in main.
std::string NestedLoops(int levels, int passes) {
    std::string loops;
    for (int level = 0; level < levels; level++) {
        // The level is part of the counter's name, so no inner loop hides or changes the counter
        // of an outer one. Each loop opens one brace, and the line below closes levels of them.
        loops += fmt::format("for (int i{0} = 0; i{0} < {1}; i{0}++) {{ ", level, passes);
    }
    return "out vec4 colour;\nvoid main() { float s = 0.0; " + loops + "s += 1.0;" + std::string(levels, '}') +
           " colour = vec4(s); }\n";
}

// A main of at least bytes bytes of plain statements.
std::string PlainMain(size_t bytes) {
    std::string code = "out vec4 colour;\nvoid main() {\n  float a = 0.0;\n";
    // The size is tested before each added statement, so the text reaches the asked size and the
    // closing lines come on top of it. The code has no macro, call or loop, only length.
    while (code.size() < bytes) {
        code += "  a = a * 0.5 + 1.0;\n";
    }
    return code + "  colour = vec4(a);\n}\n";
}

// One source that must be refused. The name labels a failure in the test's output.
struct Refusal {
    const char* name;
    std::string source;
    // A piece that must appear somewhere in the refusal, not the whole text, so the wording around
    // it may change.
    const char* reason;
};

// Most sources here break one rule each, and the reason shows which. Arrays count all their
// elements: big[40][40] is 1,600, and 100 structures each with a float[100] are 10,000, both over
// 1,024. Loops multiply when nested: 64 by 64 is 4,096 passes and 32^6 is over 10^9. A counter at
// 16777216.0 cannot take a step of 1.0, since a 32-bit float has no value for 16777217 and rounds
// back.
TEST(ShaderBudget, SourcesPastTheBudgetOrBeyondMeasureAreRefusedWithOneLine) {
    // Built from the constant, so the expected figure follows when the budget is changed.
    const std::string overGrowth = fmt::format("add more than {} tokens", kMaxShaderGrowth);
    // Eighteen doublings make 262,144 copies. T2 makes 4, and each later macro squares the count,
    // so T32 reaches 2^32. MORE + MORE + MORE holds 48 calls of f8, each leading to 256 of f0.
    // T512 named nine times gives 4,608 terms, over the 4,096 operators of a statement. In the
    // continued name, M4 and 0 join into M40, the only use left because the chain's own main was
    // cut off.
    const Refusal refusals[] = {
        { "forty macros each using the last twice", MacroChain(40, 2), "macros and calls add" },
        { "eighteen macros each using the last twice", MacroChain(18, 2), "macros and calls add" },
        { "forty functions each calling the last twice", CallChain(40, 2), "macros and calls add" },
        { "eighteen functions each calling the last twice", CallChain(18, 2), "macros and calls add" },
        { "HLSL functions with semantics", CallChain(40, 2, " : COLOR"), "macros and calls add" },
        { "a doubling macro nested forty deep at its use", NestedDoubling(40), "macros and calls add" },
        { "a macro passing a call on as its argument",
          "#define TWICE(a) a a\n#define T2(a) TWICE(TWICE(a))\n#define T4(a) T2(T2(a))\n#define T8(a) T4(T4(a))\n"
          "#define T16(a) T8(T8(a))\n#define T32(a) T16(T16(a))\nvoid main() { float y = T32(1.0); }\n",
          "macros and calls add" },
        { "calls hidden in a macro", CallChain(8, 2) + "#define MANY f8(1.0) + f8(1.0) + f8(1.0) + f8(1.0)\n" +
                                         "#define MORE MANY + MANY + MANY + MANY\nfloat g = MORE + MORE + MORE;\n",
          "macros and calls add" },
        { "a chain nested past the deepest", CallChain(kMaxShaderNesting + 2, 1), "nest deeper than 64" },
        { "more tokens than may be weighed", std::string(kMaxShaderTokens + 1, ';'), "it holds more than" },
        { "token pasting", "#define NAME(n) f##n\nvoid main() { NAME(1)(1.0); }\n", "pastes" },
        { "a macro holding a brace", "#define BODY { return; }\nvoid main() BODY\n", "holds a brace" },
        { "a macro opening a call", "#define OPEN TWICE(\n#define TWICE(a) a a\nvoid main() { OPEN 1.0); }\n",
          "parenthesis or bracket unmatched" },
        { "a function-like macro named bare",
          "#define TWICE(a) a a\n#define CALLER TWICE\nvoid main() { CALLER(1.0); }\n", "without its arguments" },
        { "macros referring to each other", "#define A (B + 1.0)\n#define B (A + 1.0)\nvoid main() { float y = A; }\n",
          "refer to each other" },
        { "a function named by a macro", "#define NAME f1\nfloat NAME(float x) { return x; }\n", "named by" },
        { "a body opened after a macro", "#define PARAMS (float x)\nfloat f1 PARAMS { return x; }\n",
          "opened after macro" },
        { "a define without a name", "#define\nvoid main() {}\n", "names no macro" },
        { "an open parameter list", "#define F(a\nvoid main() {}\n", "parameter list open" },
        { "a macro quoting its argument", "#define NAME(a) #a\nvoid main() {}\n", "quotes a macro's argument" },
        { "a chain named only in #if", ChainIn("#if M40 > 0\n#endif"), "macros and calls add" },
        { "a chain named only in #elif", ChainIn("#if 0\n#elif M40 > 0\n#endif"), "macros and calls add" },
        { "a chain named only in #line", ChainIn("#line M40"), "macros and calls add" },
        { "a chain named only in #pragma", ChainIn("#pragma M40"), "macros and calls add" },
        { "a chain on CR-ended lines", EndedBy(MacroChain(40, 2), "\r"), "macros and calls add" },
        { "a chain on CRLF-ended lines", EndedBy(MacroChain(40, 2), "\r\n"), "macros and calls add" },
        { "a chain after a comment on CR-ended lines", EndedBy("// the chain\n" + MacroChain(40, 2), "\r"),
          "macros and calls add" },
        { "a loop bound named through an empty chain",
          EmptyChain() + "void main() { for (int i = 0; i < 4 E40; i++) {} }\n", "cannot be counted" },
        { "a chain in #if on CR-ended lines", EndedBy(ChainIn("#if M40 > 0\n#endif"), "\r"),
          "macros and calls add" },
        { "a name continued across lines", "#define M0 1.0\n" + MacroChain(40, 2).substr(0, MacroChain(40, 2).find("out")) +
                                               "void main() { float y = M4\\\n0; }\n",
          "macros and calls add" },
        { "a continuation before LF CR", "#define A 1.0 \\\n\rvoid main() {}\n", "drivers read apart" },
        { "a chain continued before CRLF", ContinuedChain("\r\n"), "macros and calls add" },
        { "a chain continued before CR", ContinuedChain("\r"), "macros and calls add" },
        { "a constant of 60,000 terms", LongSum(60000), "a statement holds more than 4096 operators" },
        { "a statement that macros make long",
          "#define T8 1.0+1.0+1.0+1.0+1.0+1.0+1.0+1.0\n#define T64 T8+T8+T8+T8+T8+T8+T8+T8\n"
          "#define T512 T64+T64+T64+T64+T64+T64+T64+T64\nvoid main() { float y = T512+T512+T512+T512+T512+T512+T512+T512+T512; }\n",
          "a statement holds more than 4096 operators once its macros are expanded" },
        { "an #if that macros make long",
          "#define T8 1+1+1+1+1+1+1+1\n#define T64 T8+T8+T8+T8+T8+T8+T8+T8\n"
          "#define T512 T64+T64+T64+T64+T64+T64+T64+T64\n#if T512+T512+T512+T512+T512+T512+T512+T512+T512 > 0\n#endif\n",
          "a statement holds more than" },
        { "a local array of 10^8 elements", "void main() { float big[100000000]; big[0] = 1.0; }\n",
          "array \"big\" holds more than 1024 elements" },
        { "an array sized by a constant", "const int N = 50000 * 2000;\nvoid main() { float big[N]; }\n",
          "holds more than 1024" },
        { "an array sized by a macro", "#define N (1 << 27)\nvoid main() { vec4 big[N]; }\n", "holds more than" },
        // The driver may take either declaration of a name declared twice.
        { "an array sized by a constant declared twice, the larger first",
          "void main() { const int N = 100000000; float big[N]; }\nconst int N = 4;\n",
          "is not a constant it can read" },
        { "an array sized by a constant declared twice, the larger last",
          "const int N = 4;\nvoid main() { const int N = 100000000; float big[N]; }\n",
          "is not a constant it can read" },
        { "an array of arrays", "void main() { float big[40][40]; }\n", "holds more than" },
        { "an array declared by a macro", "#define BIG float big[100000000]\nvoid main() { BIG; }\n",
          "holds more than" },
        { "an array of a type with its size first", "void main() { float[100000000] big; }\n", "holds more than" },
        { "an array of structures holding arrays",
          "struct Cell { float a[1000]; vec4 b; };\nvoid main() { Cell big[1000]; }\n", "array \"big\" holds more than" },
        { "a structure holding an array of structures",
          "struct Cell { float a[100]; };\nstruct Row { Cell cells[100]; };\n", "array \"cells\" holds more than" },
        { "an array whose size is a call", "void main() { float big[int(sqrt(1e16))]; }\n",
          "is not a constant it can read" },
        { "an array sized by a function-like macro", "#define SQ(n) ((n) * (n))\nvoid main() { float big[SQ(20000)]; }\n",
          "is not a constant it can read" },
        { "six nested loops of 32 passes", NestedLoops(6, 32), "its loops make more than 1024 passes" },
        { "a loop of 2x10^9 turns",
          "void main() { float s = 0.0; for (int i = 0; i < 2000000000; i++) { s += 1.0; } }\n",
          "its loops make more than 1024 passes" },
        { "loops nested without braces",
          "void main() { float s = 0.0; for (int i = 0; i < 64; i++) for (int j = 0; j < 64; ++j) s += 1.0; }\n",
          "more than 1024 passes" },
        { "a loop in the else of a braceless body",
          "void main() { float s = 0.0; for (int i = 0; i < 64; i++) if (s > 1.0) s = 0.0; else "
          "for (int j = 0; j < 64; j++) s += 1.0; }\n",
          "more than 1024 passes" },
        { "a loop calling a function that loops",
          "float f(float x) { for (int i = 0; i < 64; i++) { x += 1.0; } return x; }\n"
          "void main() { float s = 0.0; for (int i = 0; i < 64; i++) { s = f(s); } }\n",
          "more than 1024 passes" },
        { "a loop naming a macro that calls a function that loops",
          "float f(float x) { for (int i = 0; i < 64; i++) { x += 1.0; } return x; }\n#define STEP(s) f(s)\n"
          "void main() { float s = 0.0; for (int i = 0; i < 64; i++) { s = STEP(s); } }\n",
          "more than 1024 passes" },
        { "a float loop of tiny steps", "void main() { for (float t = 0.0; t < 1.0; t += 1e-5) {} }\n",
          "more than 1024 passes" },
        { "a float loop whose step the counter cannot take",
          "void main() { for (float t = 16777216.0; t < 16777218.0; t += 1.0) {} }\n", "cannot be counted" },
        { "a loop counting away from its bound", "void main() { for (int i = 0; i < 8; i--) {} }\n",
          "cannot be counted" },
        { "a loop bound by a uniform", "uniform int n;\nvoid main() { for (int i = 0; i < n; i++) {} }\n",
          "cannot be counted" },
        { "a while loop", "void main() { float s = 0.0; while (s < 1e9) { s += 1.0; } }\n", "while or do loop" },
        { "a do loop", "void main() { float s = 0.0; do { s += 1.0; } while (s < 1e9); }\n", "while or do loop" },
        { "a counter changed in its body", "void main() { for (int i = 0; i < 8; i++) { i = 0; } }\n",
          "loop counter \"i\" is changed" },
        { "a counter stepped back in its body", "void main() { for (int i = 0; i < 8; i++) { --i; } }\n",
          "is changed" },
        { "a counter changed by a macro", "#define BACK(n) n -= 1\nvoid main() { for (int i = 0; i < 8; i++) { BACK(i); } }\n",
          "macro \"BACK\" changes its argument inside a loop" },
        { "a counter changed by an object-like macro",
          "#define BACK i -= 1\nvoid main() { for (int i = 0; i < 8; i++) { BACK; } }\n", "loop counter \"i\" is changed" },
        { "loops of one pass nested past the deepest",
          "void main() { " + [] {
              // Seventy loops without braces, each the body of the one before. One pass each keeps
              // the product at 1, so the limit on passes cannot be what refuses the source; only
              // the depth can.
              std::string loops;
              for (int level = 0; level < 70; level++) {
                  loops += fmt::format("for (int i{0} = 0; i{0} < 1; i{0}++) ", level);
              }
              return loops;
          }() + "; }\n",
          "its loops nest deeper than 64" },
        { "an array declared with its bracket left open", "void main() { float big[1000000 ; }\n",
          "is not a constant it can read" },
        { "a macro holding a loop", "#define LOOP for (int i = 0; i < 32; i++)\nvoid main() { LOOP LOOP {} }\n",
          "holds a loop or an else" },
        { "blocks nested past the deepest", "void main() " + std::string(70, '{') + std::string(70, '}') + "\n",
          "blocks nest deeper than 64" },
    };
    for (const Refusal& refusal : refusals) {
        // The row's name is added to every failure inside the loop body, so the checks need not
        // repeat it.
        SCOPED_TRACE(refusal.name);
        const auto reason = ShaderSourceOverBudget(refusal.source);
        if (!reason.has_value()) {
            // A source that passed has no reason to look into, so the failure is recorded and the
            // next row is tried. Only the first 400 characters are shown, because some sources run
            // to many thousands.
            ADD_FAILURE() << "passed: " << refusal.source.substr(0, 400);
            continue;
        }
        EXPECT_NE(reason->find(refusal.reason), std::string::npos) << *reason;
        // The reason ends up in a log message, where a line break would split it in two.
        EXPECT_EQ(reason->find('\n'), std::string::npos) << *reason;
    }
    // The table looks only for "macros and calls add", so this line checks the figure that follows
    // it.
    EXPECT_NE(ShaderSourceOverBudget(MacroChain(40, 2))->find(overGrowth), std::string::npos);
}

TEST(ShaderBudget, ARefusalQuotesAtMostAShortPieceOfTheSource) {
    // The name is 5,000 characters long and the macro holds a brace, so the source is refused for
    // its body while the refusal has to say which macro it means.
    const std::string name(5000, 'n');
    const auto reason = ShaderSourceOverBudget("#define " + name + " { }\n");
    // Stops the test if there is no reason, since the next line reads through it.
    ASSERT_TRUE(reason.has_value());
    EXPECT_LT(reason->size(), 100u) << *reason;
}

TEST(ShaderBudget, OrdinaryShadersPass) {
    // The names are the keys of a map, so two equal names would silently leave one of the sources
    // untested.
    const std::map<std::string, std::string> accepted = {
        { "macros and calls of a usual shader",
          "#version 330 core\n#define PI 3.14159\n#define SQUARE(x) ((x) * (x))\n#define TAU (2.0 * PI)\n"
          "#if defined(GL_ES)\nprecision mediump float;\n#endif\n"
          "uniform sampler2D uTex0;\nin vec2 vTexCoord0;\nout vec4 colour;\n"
          "vec4 sample0(in vec2 at) { return texture(uTex0, at); }\n"
          "float wave(float t) { return sin(t * TAU) * SQUARE(t); }\n"
          "void main() {\n  vec4 a = sample0(vTexCoord0); /* { not a body */\n"
          "  colour = a * wave(a.x) + sample0(vTexCoord0 * 2.0); // )\n}\n" },
        { "forty macros each using the last once", MacroChain(40, 1) },
        { "ten macros each using the last twice", MacroChain(10, 2) },
        { "ten functions each calling the last twice", CallChain(10, 2) },
        { "a chain as deep as allowed", CallChain(kMaxShaderNesting - 2, 1) },
        { "a doubling macro nested ten deep", NestedDoubling(10) },
        { "a local named like its function", "float lod(float x) { float lod = x; return lod; }\n" },
        { "a macro naming itself", "#define colour colour.rgb\nout vec4 colour;\nvoid main() { colour = 1.0; }\n" },
        { "a continued define", "#define LONG(a) \\\n  ((a) + \\\n   (a))\nfloat y = LONG(1.0);\n" },
        { "HLSL entry points with semantics and registers",
          "cbuffer PerFrame : register(b0) { float noise_scale; };\nTexture2D g_texture0 : register(t0);\n"
          "float4 PSMain(PSInput input, float4 screenSpace : SV_Position) : SV_TARGET { return input.position; }\n" },
        { "plain code of more tokens than macros and calls may add",
          [] {
              std::string code;
              // A line is five tokens: float, a, =, 1.0 and the semicolon. The test with <= adds
              // one line past the limit, so a limit of 10 would give three lines and 15 tokens.
              // The source passes because the budget is for what macros and calls add, not for
              // code that is written out.
              for (uint64_t line = 0; line * 5 <= kMaxShaderGrowth; line++) {
                  code += "float a = 1.0;\n";
              }
              return code;
          }() },
        { "nothing", "" },
        { "a plain main of 418 KB", PlainMain(418 << 10) },
        { "a usual shader on CRLF-ended lines",
          EndedBy("#version 130\n#define PI 3.14159\n#if defined(GL_ES)\nprecision mediump float;\n#endif\n"
                  "out vec4 colour;\nvoid main() { colour = vec4(PI); }\n",
                  "\r\n") },
        { "a large macro only tested by defined", ChainIn("#if defined(M40) || defined M39\n#endif") },
        { "a sum as long as a statement may be", LongSum(2000) },
        { "arrays as large as allowed and indexed at run time",
          "#define ROWS 256\nconst int COLUMNS = 128;\nuniform int row;\n"
          "void main() { float a[1024]; float b[ROWS / 64][COLUMNS * 2]; a[row * 4 + 1] = b[row][row + 2]; }\n" },
        { "loops as long as allowed",
          "#define RADIUS 15\nconst float STEP = 0.25;\nvoid main() { float s = 0.0;\n"
          "  for (int x = -RADIUS; x <= RADIUS; x++) for (int y = -RADIUS; y < RADIUS + 2; ++y) { s += float(x * y); }\n"
          "  for (float t = 0.0; t < 256.0; t += STEP) { s += t; }\n"
          "  for (int i = 1024; i > 0; i -= 1) { s += float(i); }\n}\n" },
        { "a loop calling a function that loops within the bound",
          "float f(float x) { for (int i = 0; i < 32; i++) { x += 1.0; } return x; }\n"
          "void main() { float s = 0.0; for (int i = 0; i < 32; i++) { s = f(s); } for (int i = 0; i < 32; i++) { } }\n" },
        { "an empty chain in a loop's body",
          EmptyChain() + "float f(float x) { return x; }\nvoid main() { for (int i = 0; i < 4; i++) { E40 } }\n" },
        { "a small array of structures", "struct Cell { float a[16]; float b, c; };\nCell cells[32];\n" },
        { "an index left open", "uniform float a[4];\nvoid main() { float x = a[1; }\n" },
        { "many brackets opened in one statement", "void main() { x = " + std::string(2000, '[') + "; }\n" },
        { "blocks as deep as allowed", "void main() " + std::string(64, '{') + std::string(64, '}') + "\n" },
    };
    for (const auto& [name, source] : accepted) {
        // Comparing with nullopt, and not only asking for a value, lets a failure print the reason
        // that was given.
        EXPECT_EQ(ShaderSourceOverBudget(source), std::nullopt) << name;
    }
}

// The templates the test reader finds, by resource path.
std::map<std::string, std::string>& Templates() {
    // Reached through a function because ReadTemplate is passed as a plain function pointer and
    // cannot carry a fixture with it. The map lives as long as the program, so whatever a test
    // puts in stays until it is cleared.
    static std::map<std::string, std::string> templates;
    return templates;
}

// Gives a copy of the template, or nothing when no test has registered the path. The path must
// match exactly, with its extension.
std::optional<std::string> ReadTemplate(const std::string& path) {
    const auto found = Templates().find(path);
    return found != Templates().end() ? std::optional(found->second) : std::nullopt;
}

// Runs the whole way from a template to a shader source, with templates held in memory. Each test
// registers its templates first and then calls Fragment, which reads them at that moment.
class ShaderBudgetChoice : public testing::Test {
  protected:
    // The features are filled in before a test can build anything, for a combiner without a custom
    // shader, so the only custom name in play is the one given to Fragment.
    ShaderBudgetChoice() { gfx_cc_get_features(0, kShaderNoCustomShader, &features); }
    // The map is shared by all tests of the program, so a template left in it could be found by a
    // later test.
    ~ShaderBudgetChoice() override { Templates().clear(); }

    std::optional<std::string> Fragment(const std::optional<std::string>& customName) {
        // A name asks for that custom template, and nullopt goes straight to the default one. An
        // empty result means that neither gave a source.
        return BuildFsShader(features, FILTER_LINEAR, false, customName, &ReadTemplate);
    }

    CCFeatures features;
    // Belongs to the fixture, which is made anew for each test, so the messages counted below come
    // from that test alone.
    qztest::LogCapture log;
};

TEST_F(ShaderBudgetChoice, ACustomTemplatePastTheBudgetFallsBackOnTheDefaultWithOneLine) {
    // The default is a single word, so the result shows at once which template was used. The
    // header line does not appear in the output.
    Templates()[kFragmentShaderTemplate.defaultPath] = "@tamsel(type=glsl)\ndefault\n";
    Templates()["shaders/bomb.glsl"] = "@tamsel(type=glsl)\n" + MacroChain(40, 2);
    // The template is asked for without its extension but registered and reported as
    // "shaders/bomb.glsl", so the lookup has to add it.
    EXPECT_EQ(Fragment("shaders/bomb"), "default\n");
    // Exactly one message: the fallback itself must not log a second one.
    ASSERT_EQ(log.Messages().size(), 1u) << log.Text();
    EXPECT_NE(log.Text().find("Failed to build custom fragment shader \"shaders/bomb.glsl\": its macros and calls "
                              "add more than"),
              std::string::npos)
        << log.Text();
}

// What is measured is the source the template gives, so a template that writes its
// macros in a loop is refused as well.
TEST_F(ShaderBudgetChoice, ADefaultTemplatePastTheBudgetGivesNoSource) {
    // For i = 1 the loop writes "#define M1 (M0 + M0)". The template text is only a few lines
    // long, and the chain up to M40 exists only after the template has run, so measuring the
    // template itself would find nothing to refuse.
    const std::string generated = "@tamsel(type=glsl)\n#define M0 1.0\n@for(i in 1..41)\n"
                                  "#define M@{i} (M@{i - 1} + M@{i - 1})\n@end\nvoid main() { float y = M40; }\n";
    // The first source carries its chain of calls in plain text, the second one writes its chain
    // of macros while it runs. Both must end in the same message.
    for (const std::string& bomb : { "@tamsel(type=glsl)\n" + CallChain(40, 2), generated }) {
        // Replaces the template of the round before under the same path, so the reader has to be
        // asked again for the second build.
        Templates()[kFragmentShaderTemplate.defaultPath] = bomb;
        // Behind the default template there is nothing to fall back on, so a refusal leaves no
        // source at all, where a refused custom template still gave one.
        EXPECT_EQ(Fragment(std::nullopt), std::nullopt) << bomb;
        EXPECT_NE(log.Text().find("Failed to build default fragment shader \"shaders/opengl/default.shader.glsl\": "
                                  "its macros and calls add more than"),
                  std::string::npos)
            << log.Text();
        // Without this the second round could be satisfied by the message of the first, as both
        // name the same path and reason.
        log.Clear();
    }
}

} // namespace

} // namespace shader_budget_test
