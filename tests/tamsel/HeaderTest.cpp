/*
 * Checks how a template's text splits into a header line and a body, and how the header's options
 * are read. Two tables run ParseHeader on whole texts, one for the body it returns and one for its
 * errors. ParseOptions is tested on its own for spaces, separators and repeated keys, and Load for
 * what the engine keeps after a failure.
 */
#include "tamsel/Errors.h"

#include "Support.h"

#include <gtest/gtest.h>

namespace header_test {

namespace {

using tamsel::Engine;
using tamseltest::MessageOf;

struct BodyCase {
    const char* text;
    const char* body;
};

// PrintToString escapes line breaks, so a failing case stays on one line of the report.
void PrintTo(const BodyCase& c, std::ostream* os) {
    *os << testing::PrintToString(std::string(c.text));
}

class HeaderBodies : public testing::TestWithParam<BodyCase> {};

TEST_P(HeaderBodies, Split) {
    EXPECT_EQ(Engine::ParseHeader(GetParam().text), GetParam().body);
}

// Each body line comes back ending in a newline, even if the text lacked the last one: "x" gives
// "x\n". One empty line directly after the header is dropped but a second is kept, so "\n\n\na"
// after the header leaves "\na\n". A line holding only a carriage return does not count as empty.
INSTANTIATE_TEST_SUITE_P(Valid, HeaderBodies,
                         testing::Values(BodyCase { "@tamsel(type=vertex)", "" },
                                         BodyCase { "@tamsel(type=vertex)\n", "" },
                                         BodyCase { "@tamsel(type=a)\n\na", "a\n" },
                                         BodyCase { "@tamsel(type=a)\n\n\na", "\na\n" },
                                         BodyCase { "@tamsel(type=a)\nx\ny\n", "x\ny\n" },
                                         BodyCase { "@tamsel(type=fragment, name=default)\nx", "x\n" },
                                         BodyCase { "@tamsel(type=a, type=b)\nx", "x\n" },
                                         // The first "(...)" holding something is the option text.
                                         BodyCase { "@tamsel()(type=x)\nx", "x\n" },
                                         BodyCase { "@tamsel (type=x, version=2.0.0, author=me) trailing\nx", "x\n" },
                                         // A carriage return stays in its line.
                                         BodyCase { "@tamsel(type=a)\r\n\r\nx", "\r\nx\n" }));

struct ErrorCase {
    const char* text;
    const char* message;
};

class HeaderErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(HeaderErrors, RaiseSyntaxError) {
    EXPECT_EQ(MessageOf<tamsel::SyntaxError>([&] { Engine::ParseHeader(GetParam().text); }), GetParam().message);
}

// The key must be exactly "type": a space on either side or capitals make it a different key, and
// an empty value counts as no type. Without a closing parenthesis there is no option text at all.
// The marker must be the very first thing in the text, so even a leading space or newline gives
// the other error.
INSTANTIATE_TEST_SUITE_P(Invalid, HeaderErrors,
                         testing::Values(ErrorCase { "@tamsel type=vertex\n", "Type not specified" },
                                         ErrorCase { "@tamsel(name=x)\n", "Type not specified" },
                                         ErrorCase { "@tamsel( type=fragment)\n", "Type not specified" },
                                         ErrorCase { "@tamsel(type = fragment)\n", "Type not specified" },
                                         ErrorCase { "@tamsel(TYPE=fragment)\n", "Type not specified" },
                                         ErrorCase { "@tamsel(type=)\n", "Type not specified" },
                                         ErrorCase { "@tamsel(type)\n", "Type not specified" },
                                         ErrorCase { "@tamsel(type=a\n", "Type not specified" },
                                         ErrorCase { "//@tamsel(type=vertex)\n", "Invalid tamsel file" },
                                         ErrorCase { " @tamsel(type=vertex)\n", "Invalid tamsel file" },
                                         ErrorCase { "\n@tamsel(type=vertex)\n", "Invalid tamsel file" }));

TEST(Header, EmptyTextHasNoData) {
    EXPECT_EQ(MessageOf<tamsel::RuntimeError>([] { Engine::ParseHeader(""); }), "No data to process");
}

TEST(Header, LoadKeepsTheBodyOnlyWhenTheHeaderIsValid) {
    Engine engine;
    engine.Load("@tamsel(type=a)\nfirst\n");
    EXPECT_EQ(engine.body, "first\n");
    // The valid load above gives the body something to lose; both failing loads must leave it as
    // it was.
    EXPECT_THROW(engine.Load("no header\n"), tamsel::SyntaxError);
    EXPECT_THROW(engine.Load(""), tamsel::RuntimeError);
    EXPECT_EQ(engine.body, "first\n");
}

struct OptionsCase {
    const char* text;
    std::map<std::string, std::string> options;
};

class HeaderOptions : public testing::TestWithParam<OptionsCase> {};

// Whole maps are compared, so an unexpected extra option fails the case as well as a missing one.
TEST_P(HeaderOptions, Parse) {
    EXPECT_EQ(tamsel::ParseOptions(GetParam().text), GetParam().options);
}

// Spaces around "=" belong to the key or the value. Text after a second "=" is dropped, so "a=b=c"
// gives a the value b, and for a repeated key the last value wins. An item without "=" or without
// a value is left out, but an empty key is stored.
INSTANTIATE_TEST_SUITE_P(
    Items, HeaderOptions,
    testing::Values(OptionsCase { "", {} }, OptionsCase { "type=a", { { "type", "a" } } },
                    OptionsCase { "a=1 ,  b=2", { { "a", "1" }, { "b", "2" } } },
                    // Spaces at the very start and end stay; only those around commas go.
                    OptionsCase { " a = 1 ,b=2 ", { { " a ", " 1" }, { "b", "2 " } } },
                    OptionsCase { "a=b=c", { { "a", "b" } } }, OptionsCase { "a=1,a=2", { { "a", "2" } } },
                    OptionsCase { "a=1,,b=2", { { "a", "1" }, { "b", "2" } } }, OptionsCase { "=v", { { "", "v" } } },
                    OptionsCase { "flag, type=x", { { "type", "x" } } }, OptionsCase { "x=,y=1", { { "y", "1" } } }));

} // namespace

}  // namespace header_test
