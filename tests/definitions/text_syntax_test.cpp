/*
 * Checks the small readers that take numbers, digit runs, quoted names and keywords out of one
 * line of text. They share a position passed by reference: a caller steps over the keyword and its
 * separators, reads the value found there, and then asks for the next ones. For this reason the
 * tests check the end position as well as the value, since the next reader goes on from it.
 * Targets are filled beforehand with a value that cannot be the result, which separates "set to 0"
 * from "left alone".
 */
#include "definitions/text_syntax.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Value read by read_float_at after a keyword of `keyword_length` and skip_blanks_equals.
float value_after_keyword(const char* line, int keyword_length) {
    int pos = keyword_length;
    skip_blanks_equals(pos, line);
    float value = -1.0f;
    read_float_at(pos, line, value);
    return value;
}

TEST(TextSyntax, KeywordFollowedByEqualsOrBlanksReadsTheSame) {
    // In the last form skip_blanks_equals stops at the TAB, so the number reader has to get past
    // it by itself.
    for (const char* line : {"X=10\n", "X 10\n", "X  =  10\n", "X= 10\n", "X=\t10\n"}) {
        EXPECT_FLOAT_EQ(value_after_keyword(line, 1), 10.0f) << line;
    }
}

TEST(TextSyntax, ValueListSkipsEmptyFieldsAndEndsWithZero) {
    const char* line = "X = 10, , 5\n";
    int pos = 1;
    skip_blanks_equals(pos, line);
    float a = -1, b = -1, c = -1;
    read_float_at(pos, line, a);
    // The second read passes the empty field and lands on the 5 at index 10. The third finds no
    // further number, stores 0 and stays on that 5.
    read_next_float(pos, line, b);
    int pos_after_b = pos;
    read_next_float(pos, line, c);
    EXPECT_FLOAT_EQ(a, 10.0f);
    EXPECT_FLOAT_EQ(b, 5.0f);
    EXPECT_FLOAT_EQ(c, 0.0f);
    EXPECT_EQ(pos, pos_after_b) << "a failed read leaves the position";
    EXPECT_EQ(line[pos], '5');
}

TEST(TextSyntax, ReadAtTwiceReadsTheSameNumber) {
    const char* line = "3.5, 7\n";
    int pos = 0;
    double a = 0, b = 0;
    // Reading "at" the position leaves it on the number's first character, so a repeat gives 3.5
    // again. The "next" reader is the one that moves past the current number.
    read_double_at(pos, line, a);
    read_double_at(pos, line, b);
    EXPECT_DOUBLE_EQ(a, 3.5);
    EXPECT_DOUBLE_EQ(b, 3.5);
    read_next_double(pos, line, b);
    EXPECT_DOUBLE_EQ(b, 7.0);
}

TEST(TextSyntax, NumberForms) {
    struct Case {
        const char* line;
        double value;
        int end_pos;  // position after the read
    } cases[] = {
        {"+5\n", 5.0, 1},          // "+" is not a number start
        {"-.5\n", -0.5, 0},        //
        {"abc\n", 0.0, 3},         // letters: the newline reads as 0
        {"abc", 0.0, 0},           // no newline, no number start: position left
        {"1.5e2x\n", 150.0, 0},    // exponent understood
        {"1/10000\n", 1.0, 0},     // conversion stops at "/"
        {"-\n", 0.0, 0},           // a lone sign converts to 0
        {"  .0001\n", 0.0001, 2},  //
    };
    for (const Case& c : cases) {
        int pos = 0;
        // Starting from -1 shows that lines without a number really store 0 and do not leave the
        // target as it was.
        double d = -1;
        read_double_at(pos, c.line, d);
        EXPECT_DOUBLE_EQ(d, c.value) << c.line;
        EXPECT_EQ(pos, c.end_pos) << c.line;
        pos = 0;
        float f = -1;
        read_float_at(pos, c.line, f);
        EXPECT_FLOAT_EQ(f, static_cast<float>(c.value)) << c.line;
    }
}

TEST(TextSyntax, HugeValueSaturatesAsFloat) {
    int pos = 0;
    float f = 0;
    // 1e300 fits a double but lies far above the largest float, about 3.4e38, so the result is
    // infinity and not an error or 0.
    read_float_at(pos, "1e300\n", f);
    EXPECT_TRUE(std::isinf(f));
    EXPECT_GT(f, 0.0f);
}

TEST(TextSyntax, ShortListGivesZeroForMissingValues) {
    const char* line = "4, 5\n";
    int pos = 0;
    float v[4] = {-1, -1, -1, -1};
    read_float_at(pos, line, v[0]);
    // The reads for v[2] and v[3] both fail from the same position, on the 5, and each stores 0
    // over the -1.
    for (int i = 1; i < 4; ++i) read_next_float(pos, line, v[i]);
    EXPECT_FLOAT_EQ(v[0], 4.0f);
    EXPECT_FLOAT_EQ(v[1], 5.0f);
    EXPECT_FLOAT_EQ(v[2], 0.0f);
    EXPECT_FLOAT_EQ(v[3], 0.0f);
}

TEST(TextSyntax, NumberTextAndDigitRuns) {
    struct Case {
        const char* line;
        // In "-1.5e3,2" sign, point and exponent belong to the number, so the skip ends at index
        // 6, on the comma. A lone "-" is not skipped.
        int number_end;  // position after skip_number from 0
    } cases[] = {{"-1.5e3,2\n", 6}, {"12= 3\n", 2}, {".5)\n", 2}, {"x\n", 0}, {"-\n", 0}};
    for (const Case& c : cases) {
        int pos = 0;
        skip_number(pos, c.line);
        EXPECT_EQ(pos, c.number_end) << c.line;
    }

    // Leading zeros do not matter: "005" gives 5 and the position moves from 1 to 4. A sign does
    // not belong to a digit run, so "D-5" gives -1 without moving. An overlong run is capped in
    // value, yet all 15 digits are passed.
    int pos = 1;
    EXPECT_EQ(read_digit_run(pos, "D005 2.0\n"), 5);
    EXPECT_EQ(pos, 4);
    pos = 1;
    EXPECT_EQ(read_digit_run(pos, "D-5\n"), -1);
    EXPECT_EQ(pos, 1);
    pos = 0;
    EXPECT_EQ(read_digit_run(pos, "123456789012345\n"), DIGIT_RUN_LIMIT);
    EXPECT_EQ(pos, 15);

    EXPECT_EQ(truncate_to_int(-2.9), -2);
    // Values outside the int range are held at its ends, and NaN gives 0; in C++ a plain cast of
    // these would be undefined.
    EXPECT_EQ(truncate_to_int(1e30), 2147483647);
    EXPECT_EQ(truncate_to_int(-1e30), -2147483647 - 1);
    EXPECT_EQ(truncate_to_int(std::nan("")), 0);
}

TEST(TextSyntax, FloatAfterSemicolon) {
    struct Case {
        const char* line;
        float value;
        int end_pos;
    } cases[] = {
        {"5;2, 7\n", 2.0f, 2},    {"5, 7;2\n", 0.0f, 0},  // a "," comes before the number
        {"5 ; -1.5\n", -1.5f, 4}, {"5\n", 0.0f, 0},       // no ";"
        {"5;", 0.0f, 0},                                  // ";" without a number start
    };
    for (const Case& c : cases) {
        int pos = 0;
        // When no number follows a semicolon, the target becomes 0 and the position stays at 0. On
        // success it rests on the number's first character, index 4 in "5 ; -1.5".
        float f = -9;
        read_float_after_semicolon(pos, c.line, f);
        EXPECT_FLOAT_EQ(f, c.value) << c.line;
        EXPECT_EQ(pos, c.end_pos) << c.line;
    }
}

TEST(TextSyntax, QuotedName) {
    std::optional<std::string> name = std::string("old");
    const char* line = "NAME \"Ball 6\" rest\n";
    int pos = 4;
    read_quoted_name(pos, line, name);
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(*name, "Ball 6");
    // The position stays on the closing quote, not behind it, so a caller that reads on must step
    // over it.
    EXPECT_EQ(line[pos], '"');
    EXPECT_EQ(pos, 12);

    // Japanese text between the quotes is kept byte for byte.
    const char* japanese = "\"\xE5\xB7\xA5\xE5\x85\xB7\"\n";
    pos = 0;
    read_quoted_name(pos, japanese, name);
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(*name, "\xE5\xB7\xA5\xE5\x85\xB7");
}

TEST(TextSyntax, QuotedNameWithoutClosingQuote) {
    std::optional<std::string> name = std::string("old");
    const char* line = "N \"abc def\n";
    int pos = 0;
    read_quoted_name(pos, line, name);
    EXPECT_FALSE(name.has_value()) << "the old name is dropped";
    EXPECT_EQ(pos, 6) << "stops at the next blank after the quote";

    const char* no_quote = "abc\n";
    pos = 0;
    name = std::string("x");
    read_quoted_name(pos, no_quote, name);
    EXPECT_FALSE(name.has_value());
    EXPECT_EQ(pos, static_cast<int>(std::strlen(no_quote))) << "to the end of the line";
}

TEST(TextSyntax, SkipSeparatorsPassesFullWidthBlank) {
    const char* line = "ATL \t=\xE3\x80\x80 file.atl\n";
    // Starting behind "ATL", the skip passes blanks, the TAB, "=" and the three bytes of the
    // full-width blank in UTF-8.
    int pos = 3;
    skip_separators(pos, line);
    EXPECT_EQ(std::string(line + pos), "file.atl\n");

    // skip_blanks_equals stops at a TAB.
    pos = 3;
    skip_blanks_equals(pos, line);
    EXPECT_EQ(line[pos], '\t');
}

TEST(TextSyntax, KeywordPrefixRule) {
    // A keyword matches when the text begins with it, whatever the letter case and whatever
    // follows. Leading blanks are not skipped, so the caller has to pass them first.
    EXPECT_TRUE(matches_word("Magazine 3\n", "MAGAZINE"));
    EXPECT_TRUE(matches_word("LENGTHX\n", "LENGTH"));
    EXPECT_TRUE(matches_word("yessir", "YES"));
    EXPECT_FALSE(matches_word("LENG", "LENGTH"));
    EXPECT_FALSE(matches_word(" MAGAZINE", "MAGAZINE"));

    struct Row {
        const char* keyword;
    };
    // All three keywords are prefixes of "length2a", so the rows run from longest to shortest and
    // the most specific one must be found.
    static const Row rows[] = {{"LENGTH2A"}, {"LENGTH2"}, {"LENGTH"}};
    EXPECT_EQ(match_keyword("length2a=1\n", 0, rows), 0);
    EXPECT_EQ(match_keyword("LENGTH2 1\n", 0, rows), 1);
    EXPECT_EQ(match_keyword("  LENGTH 1\n", 2, rows), 2);
    EXPECT_EQ(match_keyword("ARBOR\n", 0, rows), -1);
}

}  // namespace
