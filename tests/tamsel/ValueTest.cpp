#include "tamsel/Value.h"

#include "Support.h"

#include <gtest/gtest.h>

namespace value_test {

namespace {

using tamsel::Value;
using tamsel::ValueKind;

tamsel::Value* NoValue(tamsel::Engine*, std::span<tamsel::Value* const>) {
    return nullptr;
}

TEST(Value, KindFollowsTheDeclaredOrder) {
    const bool flags[1] = { true };
    const std::int32_t ints[1] = { 1 };
    const float floats[1] = { 1.0f };
    EXPECT_EQ(Value().Kind(), ValueKind::None);
    EXPECT_EQ(Value(1).Kind(), ValueKind::Integer);
    EXPECT_EQ(Value(1.0f).Kind(), ValueKind::Float);
    EXPECT_EQ(Value(tamsel::BoolArray { flags, { 1 } }).Kind(), ValueKind::BoolArray);
    EXPECT_EQ(Value(tamsel::IntArray { ints, { 1 } }).Kind(), ValueKind::IntArray);
    EXPECT_EQ(Value(tamsel::FloatArray { floats, { 1 } }).Kind(), ValueKind::FloatArray);
    EXPECT_EQ(Value(tamsel::Range { 0, 1 }).Kind(), ValueKind::Range);
    EXPECT_EQ(Value("s").Kind(), ValueKind::String);
    EXPECT_EQ(Value(tamsel::LoopBinding { "i", tamsel::Range {} }).Kind(), ValueKind::LoopBinding);
    EXPECT_EQ(Value(&NoValue).Kind(), ValueKind::HostFunction);
    EXPECT_EQ(Value(tamsel::OpaqueWord { 7 }).Kind(), ValueKind::Opaque);
    EXPECT_EQ(static_cast<std::size_t>(ValueKind::Opaque), 10u);
}

TEST(Value, CopyOfNoneIsNone) {
    const Value none;
    const Value copy = none;
    EXPECT_EQ(copy.Kind(), ValueKind::None);
}

TEST(Value, WrongAlternativeRaisesBadVariantAccess) {
    const Value number(3);
    EXPECT_EQ(number.Get<std::int32_t>(), 3);
    EXPECT_EQ(tamseltest::MessageOf<std::bad_variant_access>([&] { number.Get<float>(); }), "bad variant access");
}

TEST(Value, CopiedViewSharesTheHostElements) {
    std::int32_t ints[4] = { 1, 2, 3, 4 };
    const Value original(tamsel::IntArray { ints, { 4 } });
    const Value copy = original;
    ints[3] = 40;
    EXPECT_EQ(*copy.Get<tamsel::IntArray>().element(3), 40);
    EXPECT_EQ(copy.Get<tamsel::IntArray>().shape, std::vector<std::uint64_t> { 4 });
}

TEST(Value, OneByteElementsReadAsTheirByte) {
    const std::uint8_t bytes[2] = { 0, 2 };
    const tamsel::BoolArray view { reinterpret_cast<const bool*>(bytes), { 2 } };
    EXPECT_EQ(tamsel::ElementValue(view.element(0)).Get<std::int32_t>(), 0);
    EXPECT_EQ(tamsel::ElementValue(view.element(1)).Get<std::int32_t>(), 2);
}

TEST(Context, FirstEntryOfANameWins) {
    const tamsel::Context context = tamsel::MakeContext({ { "o_fog", 1 }, { "o_fog", 0 } });
    ASSERT_EQ(context.size(), 1u);
    EXPECT_EQ(context.at("o_fog").Get<std::int32_t>(), 1);
}

TEST(Context, EntriesStoreTheirValues) {
    const bool flags[2] = { true, false };
    const std::int32_t ints[2] = { 5, 6 };
    const tamsel::Context context = tamsel::MakeContext({
        { "yes", true },
        { "no", false },
        { "count", 3 },
        { "version", "#version 130" },
        { "attr", std::string("in") },
        { "o_textures", tamsel::BoolArray { flags, { 2 } } },
        { "o_inputs", tamsel::IntArray { ints, { 2 } } },
        { "call", &NoValue },
    });
    EXPECT_EQ(context.at("yes").Get<std::int32_t>(), 1);
    EXPECT_EQ(context.at("no").Get<std::int32_t>(), 0);
    EXPECT_EQ(context.at("count").Get<std::int32_t>(), 3);
    EXPECT_EQ(context.at("version").Get<std::string>(), "#version 130");
    EXPECT_EQ(context.at("attr").Get<std::string>(), "in");
    EXPECT_EQ(context.at("o_textures").Get<tamsel::BoolArray>().data, flags);
    EXPECT_EQ(context.at("o_inputs").Get<tamsel::IntArray>().data, ints);
    EXPECT_EQ(context.at("call").Get<tamsel::HostFunction>(), &NoValue);
}

} // namespace

}  // namespace value_test
