/*
 * Drives a variant value through its public calls: reading one kind as another, turning numbers
 * into text, copying, moving, comparing. A table covers the scalar conversions, and the other
 * tests build small nested values by hand. The container tests change one value and then read
 * another, so shared state between them would show.
 */
#include <gtest/gtest.h>

#include <climits>

#include "base/Value.h"

using eng::Value;
using eng::ValueMap;
using eng::ValueVector;

namespace {

struct ConversionCase {
    const char* label;
    Value value;
    bool asBool;
    // Fractions are cut toward zero, so 1.9 gives 1 and -2.5 gives -2. Numbers too large for an
    // int stop at INT_MAX, both from the double 5e9 and from the text "99999999999".
    int asInt;
    double asDouble;
    const char* asString;
};

}  // namespace

// Every scalar kind read through every scalar reader, as a plist or settings reader would.
TEST(Value, ScalarConversions) {
    // Truth follows the text for strings: "0", "false" and "" are false, while "abc" is true
    // although its number is 0. Null and containers give the zero result of each reader instead of
    // failing.
    const ConversionCase cases[] = {
        {"null", Value(), false, 0, 0.0, ""},
        {"true", Value(true), true, 1, 1.0, "true"},
        {"false", Value(false), false, 0, 0.0, "false"},
        {"int", Value(-42), true, -42, -42.0, "-42"},
        {"zero int", Value(0), false, 0, 0.0, "0"},
        {"double", Value(1.9), true, 1, 1.9, "1.9"},
        {"negative double", Value(-2.5), true, -2, -2.5, "-2.5"},
        {"float", Value(0.75f), true, 0, 0.75, "0.75"},
        {"huge double", Value(5e9), true, INT_MAX, 5e9, "5000000000"},
        {"numeric string", Value("12"), true, 12, 12.0, "12"},
        {"decimal string", Value("3.5"), true, 3, 3.5, "3.5"},
        {"string zero", Value("0"), false, 0, 0.0, "0"},
        {"string false", Value("false"), false, 0, 0.0, "false"},
        {"empty string", Value(""), false, 0, 0.0, ""},
        {"text", Value("abc"), true, 0, 0.0, "abc"},
        {"leading number", Value("7 days"), true, 7, 7.0, "7 days"},
        {"overflowing string", Value("99999999999"), true, INT_MAX, 99999999999.0, "99999999999"},
        {"vector", Value(ValueVector{Value(1)}), false, 0, 0.0, ""},
        {"map", Value(ValueMap{{"k", Value(1)}}), false, 0, 0.0, ""},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

TEST(Value, ShortestNumberTextReadsBack) {
    EXPECT_EQ(Value(0.1).asString(), "0.1");
    EXPECT_EQ(Value(-1.0).asString(), "-1");
    // A third has no exact decimal form, so the check goes from double to text and back and wants
    // the identical double.
    EXPECT_EQ(Value(1.0 / 3.0).asDouble(), Value(Value(1.0 / 3.0).asString()).asDouble());
    // Widened to double, 0.1f is about 0.100000001, so "0.1" comes out only if the text is picked
    // at float precision.
    EXPECT_EQ(Value(0.1f).asString(), "0.1");
}

TEST(Value, NestedContainersCopyDeeplyAndMoveCleanly) {
    ValueMap inner{{"accept", Value("OK")}};
    ValueVector list{Value("a"), Value(ValueVector{Value(2), Value(3)}), Value(inner)};
    Value original(ValueMap{{"list", Value(list)}, {"n", Value(5)}});

    Value copy = original;
    EXPECT_EQ(copy, original);
    copy.asValueMap()["n"] = Value(6);
    // Index 1 is the inner list {2, 3}. The copy's list grows to three items, and the original's
    // must stay at two.
    copy.asValueMap()["list"].asValueVector()[1].asValueVector().push_back(Value(4));
    EXPECT_EQ(original.asValueMap().at("n").asInt(), 5) << "the copy shares state with the original";
    EXPECT_EQ(original.asValueMap().at("list").asValueVector()[1].asValueVector().size(), 2u);
    EXPECT_NE(copy, original);

    Value moved = std::move(copy);
    EXPECT_EQ(moved.asValueMap().at("n").asInt(), 6);
    EXPECT_TRUE(copy.isNull());  // NOLINT: a moved-from value is left empty

    // Assigning a value from inside itself keeps the part alive while the whole is replaced.
    moved = moved.asValueMap().at("list");
    // Stops the test here if the kind is wrong, because index 2 below would be out of range in an
    // empty list.
    ASSERT_EQ(moved.getType(), Value::Type::VECTOR);
    EXPECT_EQ(moved.asValueVector()[2].asValueMap().at("accept").asString(), "OK");
}

TEST(Value, WrongKindContainersReadEmptyAndNeverLeak) {
    Value text("not a list");
    EXPECT_TRUE(text.asValueVector().empty());
    EXPECT_TRUE(text.asValueMap().empty());
    text.asValueVector().push_back(Value(1));  // lands in a scratch list
    Value other(7);
    // Reads through a second value, so an item left behind in a shared scratch list would show up
    // here.
    EXPECT_TRUE(other.asValueVector().empty());
    EXPECT_EQ(text.getType(), Value::Type::STRING);
    EXPECT_EQ(text.asString(), "not a list");

    const Value& constNull = Value::Null;
    EXPECT_TRUE(constNull.asValueMap().empty());
}

TEST(Value, EqualityNeedsTheSameKind) {
    EXPECT_EQ(Value(1), Value(1));
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value(1), Value("1"));
    EXPECT_EQ(Value(), Value::Null);
    EXPECT_NE(Value(ValueVector{Value(1)}), Value(ValueVector{Value(2)}));
}
