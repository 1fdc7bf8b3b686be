#include "vellum/common/types/sanitize_value.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vellum {

TEST(SanitizeValue, TrimsTrailingWhitespaceThenShowsNulBytes) {
	struct Case {
		std::string input;
		std::string expected;
	};
	const Case cases[] = {
	    {"", ""},
	    {"plain", "plain"},
	    {"  leading stays", "  leading stays"},
	    {"trailing \t\r\n\v\f ", "trailing"},
	    {std::string("a\0b  ", 5), "a\\0b"},
	    {std::string("\0", 1), "\\0"},
	    // the NUL is not whitespace: the blanks before it stay
	    {std::string("x \0", 3), "x \\0"},
	    // trimming comes first, so a NUL followed by blanks loses the blanks only
	    {std::string("\0\0 ", 3), "\\0\\0"},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.expected);
		EXPECT_EQ(SanitizeValue(entry.input), entry.expected);
	}
}

} // namespace vellum
