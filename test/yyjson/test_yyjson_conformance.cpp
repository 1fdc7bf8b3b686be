// The reader against the RFC 8259 grammar, case by case: texts every JSON
// parser must accept (y_), texts it must reject (n_, with the error code and
// byte position this reader reports) and texts where the RFC leaves the
// choice to the implementation (i_, with this reader's choice).
#include "yyjson.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct AcceptCase {
	const char *name;
	std::string text;
};

struct RejectCase {
	const char *name;
	std::string text;
	yyjson_read_code code;
	size_t pos;
};

// Parses without flags; the text is copied so that the reader sees exactly
// its bytes (embedded zero bytes included).
yyjson_doc *ReadStrict(const std::string &text, yyjson_read_err &err) {
	std::vector<char> copy(text.begin(), text.end());
	copy.push_back('\0');
	return yyjson_read_opts(copy.data(), text.size(), YYJSON_READ_NOFLAG, nullptr, &err);
}

std::string Str(const char *bytes, size_t len) {
	return std::string(bytes, len);
}

const std::vector<AcceptCase> &AcceptCases() {
	static const std::vector<AcceptCase> cases = {
	    // arrays
	    {"y_array_arrays_with_spaces", "[[]   ]"},
	    {"y_array_empty", "[]"},
	    {"y_array_empty_string", "[\"\"]"},
	    {"y_array_ending_with_newline", "[\"a\"]\n"},
	    {"y_array_false", "[false]"},
	    {"y_array_heterogeneous", "[null, 1, \"1\", {}]"},
	    {"y_array_null", "[null]"},
	    {"y_array_with_1_and_newline", "[1\n]"},
	    {"y_array_with_leading_space", " [1]"},
	    {"y_array_with_several_null", "[1,null,null,null,2]"},
	    {"y_array_with_trailing_space", "[2] "},
	    {"y_array_of_empty_containers", "[[],{},[[]],[{}]]"},
	    // numbers
	    {"y_number", "[123e65]"},
	    {"y_number_0e+1", "[0e+1]"},
	    {"y_number_0e1", "[0e1]"},
	    {"y_number_after_space", "[ 4]"},
	    {"y_number_double_close_to_zero",
	     "[-0.000000000000000000000000000000000000000000000000000000000000000000000000000001]\n"},
	    {"y_number_int_with_exp", "[20e1]"},
	    {"y_number_minus_zero", "[-0]"},
	    {"y_number_negative_int", "[-123]"},
	    {"y_number_negative_one", "[-1]"},
	    {"y_number_negative_zero_real", "[-0.0]"},
	    {"y_number_real_capital_e", "[1E22]"},
	    {"y_number_real_capital_e_neg_exp", "[1E-2]"},
	    {"y_number_real_capital_e_pos_exp", "[1E+2]"},
	    {"y_number_real_exponent", "[123e45]"},
	    {"y_number_real_fraction_exponent", "[123.456e78]"},
	    {"y_number_real_neg_exp", "[1e-2]"},
	    {"y_number_real_pos_exponent", "[1e+2]"},
	    {"y_number_simple_int", "[123]"},
	    {"y_number_simple_real", "[123.456789]"},
	    {"y_number_zero", "[0]"},
	    {"y_number_largest_double", "[1.7976931348623157e308]"},
	    {"y_number_smallest_subnormal", "[5e-324]"},
	    {"y_number_uint64_max", "[18446744073709551615]"},
	    {"y_number_int64_min", "[-9223372036854775808]"},
	    {"y_number_long_fraction", "[0.1234567890123456789012345678901234567890]"},
	    {"y_number_many_leading_fraction_zeros", "[0.00000000000000000000000000000000001]"},
	    // objects
	    {"y_object", "{\"asd\":\"sdf\", \"dfg\":\"fgh\"}"},
	    {"y_object_basic", "{\"asd\":\"sdf\"}"},
	    {"y_object_duplicated_key", "{\"a\":\"b\",\"a\":\"c\"}"},
	    {"y_object_duplicated_key_and_value", "{\"a\":\"b\",\"a\":\"b\"}"},
	    {"y_object_empty", "{}"},
	    {"y_object_empty_key", "{\"\":0}"},
	    {"y_object_escaped_null_in_key", "{\"foo\\u0000bar\": 42}"},
	    {"y_object_extreme_numbers", "{ \"min\": -1.0e+28, \"max\": 1.0e+28 }"},
	    {"y_object_long_strings", "{\"x\":[{\"id\": \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"}], \"id\": "
	                              "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"}"},
	    {"y_object_simple", "{\"a\":[]}"},
	    {"y_object_string_unicode",
	     "{\"title\":\"\\u041f\\u043e\\u043b\\u0442\\u043e\\u0440\\u0430 \\u0417\\u0435\\u043c\\u043b\\u0435\"}"},
	    {"y_object_with_newlines", "{\n\"a\": \"b\"\n}"},
	    {"y_object_whitespace_everywhere", " \t\r\n{ \t\r\n\"a\" \t\r\n: \t\r\n1 \t\r\n, \"b\":2 } \t\r\n"},
	    // strings
	    {"y_string_1_2_3_bytes_utf8", "[\"\\u0060\\u012a\\u12AB\"]"},
	    {"y_string_accepted_surrogate_pair", "[\"\\uD801\\udc37\"]"},
	    {"y_string_accepted_surrogate_pairs", "[\"\\ud83d\\ude39\\ud83d\\udc8d\"]"},
	    {"y_string_allowed_escapes", "[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"]"},
	    {"y_string_backslash_and_u_escaped_zero", "[\"\\\\u0000\"]"},
	    {"y_string_backslash_doublequotes", "[\"\\\"\"]"},
	    {"y_string_comments", "[\"a/*b*/c/*d//e\"]"},
	    {"y_string_double_escape_a", "[\"\\\\a\"]"},
	    {"y_string_double_escape_n", "[\"\\\\n\"]"},
	    {"y_string_escaped_control_character", "[\"\\u0012\"]"},
	    {"y_string_escaped_noncharacter", "[\"\\uFFFF\"]"},
	    {"y_string_in_array", "[\"asd\"]"},
	    {"y_string_in_array_with_leading_space", "[ \"asd\"]"},
	    {"y_string_last_surrogates_1_and_2", "[\"\\uDBFF\\uDFFF\"]"},
	    {"y_string_nbsp_uescaped", "[\"new\\u00A0line\"]"},
	    {"y_string_nonCharacterInUTF-8_U+10FFFF", "[\"\xF4\x8F\xBF\xBF\"]"},
	    {"y_string_nonCharacterInUTF-8_U+FFFF", "[\"\xEF\xBF\xBF\"]"},
	    {"y_string_null_escape", "[\"\\u0000\"]"},
	    {"y_string_one-byte-utf-8", "[\"\\u002c\"]"},
	    {"y_string_pi", "[\"\xCF\x80\"]"},
	    {"y_string_simple_ascii", "[\"asd \"]"},
	    {"y_string_space", "\" \""},
	    {"y_string_surrogates_U+1D11E_MUSICAL_SYMBOL_G_CLEF", "[\"\\uD834\\uDd1e\"]"},
	    {"y_string_three-byte-utf-8", "[\"\\u0821\"]"},
	    {"y_string_two-byte-utf-8", "[\"\\u0123\"]"},
	    {"y_string_u+2028_line_sep", "[\"\xE2\x80\xA8\"]"},
	    {"y_string_u+2029_par_sep", "[\"\xE2\x80\xA9\"]"},
	    {"y_string_uEscape", "[\"\\u0061\\u30af\\u30EA\\u30b9\"]"},
	    {"y_string_uescaped_newline", "[\"new\\u000Aline\"]"},
	    {"y_string_unescaped_char_delete", "[\"\x7F\"]"},
	    {"y_string_unicode", "[\"\\uA66D\"]"},
	    {"y_string_unicodeEscapedBackslash", "[\"\\u005C\"]"},
	    {"y_string_unicode_2", "[\"\xE2\x8D\x82\xE3\x88\xB4\xE2\x8D\x82\"]"},
	    {"y_string_unicode_U+200B_ZERO_WIDTH_SPACE", "[\"\\u200B\"]"},
	    {"y_string_unicode_U+2064_invisible_plus", "[\"\\u2064\"]"},
	    {"y_string_unicode_U+FDD0_nonchar", "[\"\\uFDD0\"]"},
	    {"y_string_unicode_U+FFFE_nonchar", "[\"\\uFFFE\"]"},
	    {"y_string_unicode_escaped_double_quote", "[\"\\u0022\"]"},
	    {"y_string_utf8", "[\"\xE2\x82\xAC\xF0\x9D\x84\x9E\"]"},
	    {"y_string_with_del_character", "[\"a\x7F"
	                                    "a\"]"},
	    {"y_string_long_ascii", "\"" + std::string(1000, 'z') + "\""},
	    {"y_string_long_with_escape_at_end", "\"" + std::string(100, 'z') + "\\n\""},
	    // structure
	    {"y_structure_lonely_false", "false"},
	    {"y_structure_lonely_int", "42"},
	    {"y_structure_lonely_negative_real", "-0.1"},
	    {"y_structure_lonely_null", "null"},
	    {"y_structure_lonely_string", "\"asd\""},
	    {"y_structure_lonely_true", "true"},
	    {"y_structure_string_empty", "\"\""},
	    {"y_structure_trailing_newline", "[\"a\"]\n"},
	    {"y_structure_true_in_array", "[true]"},
	    {"y_structure_whitespace_array", " [] "},
	    {"y_structure_deep_arrays", std::string(10000, '[') + std::string(10000, ']')},
	    {"y_structure_deep_objects",
	     [] {
		     std::string text;
		     for (int i = 0; i < 5000; i++) {
			     text += "{\"a\":";
		     }
		     text += "null";
		     text += std::string(5000, '}');
		     return text;
	     }()},
	};
	return cases;
}

const std::vector<RejectCase> &RejectCases() {
	const yyjson_read_code CHAR = YYJSON_READ_ERROR_UNEXPECTED_CHARACTER;
	const yyjson_read_code END = YYJSON_READ_ERROR_UNEXPECTED_END;
	const yyjson_read_code CONTENT = YYJSON_READ_ERROR_UNEXPECTED_CONTENT;
	const yyjson_read_code NUMBER = YYJSON_READ_ERROR_INVALID_NUMBER;
	const yyjson_read_code STRING = YYJSON_READ_ERROR_INVALID_STRING;
	const yyjson_read_code LITERAL = YYJSON_READ_ERROR_LITERAL;
	static const std::vector<RejectCase> cases = {
	    // arrays
	    {"n_array_1_true_without_comma", "[1 true]", CHAR, 3},
	    {"n_array_a_invalid_utf8", "[a\xE5]", CHAR, 1},
	    {"n_array_colon_instead_of_comma", "[\"\": 1]", CHAR, 3},
	    {"n_array_comma_after_close", "[\"\"],", CONTENT, 4},
	    {"n_array_comma_and_number", "[,1]", CHAR, 1},
	    {"n_array_double_comma", "[1,,2]", CHAR, 3},
	    {"n_array_double_extra_comma", "[\"x\",,]", CHAR, 5},
	    {"n_array_extra_close", "[\"x\"]]", CONTENT, 5},
	    {"n_array_extra_comma", "[\"\",]", CHAR, 4},
	    {"n_array_incomplete", "[\"x\"", END, 4},
	    {"n_array_incomplete_invalid_value", "[x", CHAR, 1},
	    {"n_array_inner_array_no_comma", "[3[4]]", CHAR, 2},
	    {"n_array_invalid_utf8", "[\xFF]", CHAR, 1},
	    {"n_array_items_separated_by_semicolon", "[1:2]", CHAR, 2},
	    {"n_array_just_comma", "[,]", CHAR, 1},
	    {"n_array_just_minus", "[-]", NUMBER, 2},
	    {"n_array_missing_value", "[   , \"\"]", CHAR, 4},
	    {"n_array_newlines_unclosed", "[\"a\",\n4\n,1,", END, 11},
	    {"n_array_number_and_comma", "[1,]", CHAR, 3},
	    {"n_array_number_and_several_commas", "[1,,]", CHAR, 3},
	    {"n_array_spaces_vertical_tab_formfeed", "[\"\va\"\\f]", STRING, 2},
	    {"n_array_star_inside", "[*]", CHAR, 1},
	    {"n_array_unclosed", "[\"\"", END, 3},
	    {"n_array_unclosed_trailing_comma", "[1,", END, 3},
	    {"n_array_unclosed_with_new_lines", "[1,\n1\n,1", END, 8},
	    {"n_array_unclosed_with_object_inside", "[{}", END, 3},
	    {"n_array_zero_byte_inside", Str("[\0]", 3), CHAR, 1},
	    // literals
	    {"n_incomplete_false", "[fals]", LITERAL, 1},
	    {"n_incomplete_null", "[nul]", LITERAL, 1},
	    {"n_incomplete_true", "[tru]", LITERAL, 1},
	    {"n_literal_capitalised", "[True]", CHAR, 1},
	    {"n_literal_truncated_at_end", "nul", END, 3},
	    {"n_literal_wrong_letter", "nulx", LITERAL, 0},
	    // numbers
	    {"n_multidigit_number_then_00", Str("123\0", 4), CONTENT, 3},
	    {"n_number_++", "[++1234]", CHAR, 1},
	    {"n_number_+1", "[+1]", CHAR, 1},
	    {"n_number_+Inf", "[+Inf]", CHAR, 1},
	    {"n_number_-01", "[-01]", NUMBER, 3},
	    {"n_number_-1.0.", "[-1.0.]", CHAR, 5},
	    {"n_number_-2.", "[-2.]", NUMBER, 4},
	    {"n_number_-NaN", "[-NaN]", NUMBER, 2},
	    {"n_number_.-1", "[.-1]", CHAR, 1},
	    {"n_number_.2e-3", "[.2e-3]", CHAR, 1},
	    {"n_number_0.1.2", "[0.1.2]", CHAR, 4},
	    {"n_number_0.3e+", "[0.3e+]", NUMBER, 6},
	    {"n_number_0.3e", "[0.3e]", NUMBER, 5},
	    {"n_number_0.e1", "[0.e1]", NUMBER, 3},
	    {"n_number_0_capital_E+", "[0E+]", NUMBER, 4},
	    {"n_number_0_capital_E", "[0E]", NUMBER, 3},
	    {"n_number_0e+", "[0e+]", NUMBER, 4},
	    {"n_number_0e", "[0e]", NUMBER, 3},
	    {"n_number_1.0e+", "[1.0e+]", NUMBER, 6},
	    {"n_number_1.0e-", "[1.0e-]", NUMBER, 6},
	    {"n_number_1.0e", "[1.0e]", NUMBER, 5},
	    {"n_number_1_000", "[1 000.0]", CHAR, 3},
	    {"n_number_1eE2", "[1eE2]", NUMBER, 3},
	    {"n_number_2.e+3", "[2.e+3]", NUMBER, 3},
	    {"n_number_2.e-3", "[2.e-3]", NUMBER, 3},
	    {"n_number_2.e3", "[2.e3]", NUMBER, 3},
	    {"n_number_9.e+", "[9.e+]", NUMBER, 3},
	    {"n_number_Inf", "[Inf]", CHAR, 1},
	    {"n_number_infinity", "[Infinity]", CHAR, 1},
	    {"n_number_NaN", "[NaN]", CHAR, 1},
	    {"n_number_minus_infinity", "[-Infinity]", NUMBER, 2},
	    {"n_number_minus_space_1", "[- 1]", NUMBER, 2},
	    {"n_number_minus_sign_with_trailing_garbage", "[-foo]", NUMBER, 2},
	    {"n_number_neg_int_starting_with_zero", "[-012]", NUMBER, 3},
	    {"n_number_neg_real_without_int_part", "[-.123]", NUMBER, 2},
	    {"n_number_neg_with_garbage_at_end", "[-1x]", CHAR, 3},
	    {"n_number_real_garbage_after_e", "[1ea]", NUMBER, 3},
	    {"n_number_real_with_invalid_utf8_after_e", "[1e\xE5]", NUMBER, 3},
	    {"n_number_real_without_fractional_part", "[1.]", NUMBER, 3},
	    {"n_number_starting_with_dot", "[.123]", CHAR, 1},
	    {"n_number_U+FF11_fullwidth_digit_one", "[\xEF\xBC\x91]", CHAR, 1},
	    {"n_number_with_alpha", "[1.2a-3]", CHAR, 4},
	    {"n_number_with_alpha_char", "[1.8011670033376514H-308]", CHAR, 19},
	    {"n_number_with_leading_zero", "[012]", NUMBER, 2},
	    {"n_number_hex_1_digit", "[0x1]", CHAR, 2},
	    {"n_number_hex_2_digits", "[0x42]", CHAR, 2},
	    {"n_number_infinity_when_parsed", "[1e999]", NUMBER, 1},
	    {"n_number_negative_infinity_when_parsed", "[-1e999]", NUMBER, 1},
	    {"n_number_just_minus_at_end", "-", END, 1},
	    {"n_number_exponent_at_end", "1e", END, 2},
	    // objects
	    {"n_object_bad_value", "[\"x\", truth]", LITERAL, 6},
	    {"n_object_bracket_key", "{[: \"x\"}", CHAR, 1},
	    {"n_object_comma_instead_of_colon", "{\"x\", null}", CHAR, 4},
	    {"n_object_double_colon", "{\"x\"::\"b\"}", CHAR, 5},
	    {"n_object_emoji", "{\xF0\x9F\x87\xA8\xF0\x9F\x87\xAD}", CHAR, 1},
	    {"n_object_garbage_at_end", "{\"a\":\"a\" 123}", CHAR, 9},
	    {"n_object_key_with_single_quotes", "{key: 'value'}", CHAR, 1},
	    {"n_object_lone_continuation_byte_in_key_and_trailing_comma", "{\"\xB9\":\"0\",}", STRING, 2},
	    {"n_object_missing_colon", "{\"a\" b}", CHAR, 5},
	    {"n_object_missing_key", "{:\"b\"}", CHAR, 1},
	    {"n_object_missing_semicolon", "{\"a\" \"b\"}", CHAR, 5},
	    {"n_object_missing_value", "{\"a\":", END, 5},
	    {"n_object_no-colon", "{\"a\"", END, 4},
	    {"n_object_non_string_key", "{1:1}", CHAR, 1},
	    {"n_object_non_string_key_but_huge_number_instead", "{9999E9999:1}", CHAR, 1},
	    {"n_object_repeated_null_null", "{null:null,null:null}", CHAR, 1},
	    {"n_object_several_trailing_commas", "{\"id\":0,,,,,}", CHAR, 8},
	    {"n_object_single_quote", "{'a':0}", CHAR, 1},
	    {"n_object_trailing_comma", "{\"id\":0,}", CHAR, 8},
	    {"n_object_trailing_comment", "{\"a\":\"b\"}/**/", CONTENT, 9},
	    {"n_object_trailing_comment_open", "{\"a\":\"b\"}/**//", CONTENT, 9},
	    {"n_object_trailing_comment_slash_open", "{\"a\":\"b\"}//", CONTENT, 9},
	    {"n_object_trailing_comment_slash_open_incomplete", "{\"a\":\"b\"}/", CONTENT, 9},
	    {"n_object_two_commas_in_a_row", "{\"a\":\"b\",,\"c\":\"d\"}", CHAR, 9},
	    {"n_object_unquoted_key", "{a: \"b\"}", CHAR, 1},
	    {"n_object_unterminated-value", "{\"a\":\"a", END, 7},
	    {"n_object_with_single_string", "{ \"foo\" : \"bar\", \"a\" }", CHAR, 21},
	    {"n_object_with_trailing_garbage", "{\"a\":\"b\"}#", CONTENT, 9},
	    {"n_object_closed_by_bracket", "{\"a\":\"b\"]", CHAR, 8},
	    {"n_object_comment_inside", "{\"a\":1 /* c */}", CHAR, 7},
	    // strings
	    {"n_string_1_surrogate_then_escape", "[\"\\uD800\\\"]", STRING, 8},
	    {"n_string_1_surrogate_then_escape_u", "[\"\\uD800\\u\"]", STRING, 10},
	    {"n_string_1_surrogate_then_escape_u1", "[\"\\uD800\\u1\"]", STRING, 11},
	    {"n_string_1_surrogate_then_escape_u1x", "[\"\\uD800\\u1x\"]", STRING, 11},
	    {"n_string_lone_high_surrogate", "[\"\\uD800\"]", STRING, 8},
	    {"n_string_lone_low_surrogate", "[\"\\uDFAA\"]", STRING, 2},
	    {"n_string_high_then_non_low_surrogate", "[\"\\uD888\\u1234\"]", STRING, 8},
	    {"n_string_accentuated_char_no_quotes", "[\xC3\xA9]", CHAR, 1},
	    {"n_string_backslash_00", Str("[\"\\\0\"]", 6), STRING, 3},
	    {"n_string_escape_x", "[\"\\x00\"]", STRING, 3},
	    {"n_string_escaped_backslash_bad", "[\"\\\\\\\"]", END, 7},
	    {"n_string_escaped_ctrl_char_tab", "[\"\\\t\"]", STRING, 3},
	    {"n_string_escaped_emoji", "[\"\\\xF0\x9F\x8C\x80\"]", STRING, 3},
	    {"n_string_incomplete_escape", "[\"\\\"]", END, 5},
	    {"n_string_incomplete_escaped_character", "[\"\\u00A\"]", STRING, 7},
	    {"n_string_incomplete_surrogate", "[\"\\uD834\\uDd\"]", STRING, 12},
	    {"n_string_incomplete_surrogate_escape_invalid", "[\"\\uD800\\uD800\\x\"]", STRING, 8},
	    {"n_string_invalid_backslash_esc", "[\"\\a\"]", STRING, 3},
	    {"n_string_invalid_unicode_escape", "[\"\\uqqqq\"]", STRING, 4},
	    {"n_string_invalid_utf8_after_escape", "[\"\\\xE5\"]", STRING, 3},
	    {"n_string_invalid-utf-8-in-escape", "[\"\\u\xE5\"]", STRING, 4},
	    {"n_string_capital_U_escape", "\"\\UA66D\"", STRING, 2},
	    {"n_string_leading_uescaped_thinspace", "[\\u0020\"asd\"]", CHAR, 1},
	    {"n_string_no_quotes_with_bad_escape", "[\\n]", CHAR, 1},
	    {"n_string_single_doublequote", "\"", END, 1},
	    {"n_string_single_quote", "['single quote']", CHAR, 1},
	    {"n_string_single_string_no_double_quotes", "abc", CHAR, 0},
	    {"n_string_start_escape_unclosed", "[\"\\", END, 3},
	    {"n_string_unescaped_ctrl_char", Str("[\"a\0a\"]", 7), STRING, 3},
	    {"n_string_unescaped_newline", "[\"new\nline\"]", STRING, 5},
	    {"n_string_unescaped_tab", "[\"\t\"]", STRING, 2},
	    {"n_string_unicode_CapitalU", "\"\\UA66D\"", STRING, 2},
	    {"n_string_with_trailing_garbage", "\"\"x", CONTENT, 2},
	    {"n_string_invalid_utf8_lone_lead", "[\"\xE9\"]", STRING, 2},
	    {"n_string_invalid_utf8_lone_continuation", "[\"\x80\"]", STRING, 2},
	    {"n_string_invalid_utf8_encoded_surrogate", "[\"\xED\xA0\x80\"]", STRING, 2},
	    {"n_string_invalid_utf8_overlong_slash", "[\"\xC0\xAF\"]", STRING, 2},
	    {"n_string_invalid_utf8_overlong_three_bytes", "[\"\xE0\x80\xAF\"]", STRING, 2},
	    {"n_string_invalid_utf8_overlong_four_bytes", "[\"\xF0\x80\x80\xAF\"]", STRING, 2},
	    {"n_string_invalid_utf8_above_U+10FFFF", "[\"\xF4\x90\x80\x80\"]", STRING, 2},
	    {"n_string_invalid_utf8_five_byte_form", "[\"\xF8\x88\x80\x80\x80\"]", STRING, 2},
	    {"n_string_invalid_utf8_truncated_sequence", "[\"\xE2\x82\"]", STRING, 2},
	    {"n_string_invalid_utf8_after_escape_in_slow_path", "[\"\\n\xFF\"]", STRING, 4},
	    {"n_string_truncated_utf8_at_end", "\"\xE2\x82", STRING, 1},
	    // structure
	    {"n_structure_angle_bracket_.", "<.>", CHAR, 0},
	    {"n_structure_angle_bracket_null", "[<null>]", CHAR, 1},
	    {"n_structure_array_trailing_garbage", "[1]x", CONTENT, 3},
	    {"n_structure_array_with_extra_array_close", "[1]]", CONTENT, 3},
	    {"n_structure_array_with_unclosed_string", "[\"asd]", END, 6},
	    {"n_structure_ascii-unicode-identifier", "a\xC3\xA5", CHAR, 0},
	    {"n_structure_close_unopened_array", "1]", CONTENT, 1},
	    {"n_structure_comma_instead_of_closing_brace", "{\"x\": true,", END, 11},
	    {"n_structure_double_array", "[][]", CONTENT, 2},
	    {"n_structure_end_array", "]", CHAR, 0},
	    {"n_structure_incomplete_UTF8_BOM", "\xEF\xBB{}", CHAR, 0},
	    {"n_structure_UTF8_BOM_no_data", "\xEF\xBB\xBF", CHAR, 0},
	    {"n_structure_lone-invalid-utf-8", "\xE5", CHAR, 0},
	    {"n_structure_lone-open-bracket", "[", END, 1},
	    {"n_structure_no_data_zero_byte", Str("\0", 1), CHAR, 0},
	    {"n_structure_null-byte-outside-string", Str("[\0]", 3), CHAR, 1},
	    {"n_structure_number_with_trailing_garbage", "2@", CONTENT, 1},
	    {"n_structure_object_followed_by_closing_object", "{}}", CONTENT, 2},
	    {"n_structure_object_unclosed_no_value", "{\"\":", END, 4},
	    {"n_structure_object_with_comment", "{\"a\":/*comment*/\"b\"}", CHAR, 5},
	    {"n_structure_object_with_trailing_garbage", "{\"a\": true} \"x\"", CONTENT, 12},
	    {"n_structure_open_array_apostrophe", "['", CHAR, 1},
	    {"n_structure_open_array_comma", "[,", CHAR, 1},
	    {"n_structure_open_array_open_object", "[{", END, 2},
	    {"n_structure_open_array_open_string", "[\"a", END, 3},
	    {"n_structure_open_array_string", "[\"a\"", END, 4},
	    {"n_structure_open_object", "{", END, 1},
	    {"n_structure_open_object_close_array", "{]", CHAR, 1},
	    {"n_structure_open_object_comma", "{,", CHAR, 1},
	    {"n_structure_open_object_open_array", "{[", CHAR, 1},
	    {"n_structure_open_object_open_string", "{\"a", END, 3},
	    {"n_structure_open_object_string_with_apostrophes", "{'a'", CHAR, 1},
	    {"n_structure_single_star", "*", CHAR, 0},
	    {"n_structure_trailing_#", "{\"a\":\"b\"}#{}", CONTENT, 9},
	    {"n_structure_U+2060_word_joined", "[\xE2\x81\xA0]", CHAR, 1},
	    {"n_structure_uescaped_LF_before_string", "[\\u000A\"\"]", CHAR, 1},
	    {"n_structure_unclosed_array", "[1", END, 2},
	    {"n_structure_unclosed_array_partial_null", "[ false, nul", END, 12},
	    {"n_structure_unclosed_array_unfinished_false", "[ true, fals", END, 12},
	    {"n_structure_unclosed_array_unfinished_true", "[ false, tru", END, 12},
	    {"n_structure_unclosed_object", "{\"asd\":\"asd\"", END, 12},
	    {"n_structure_unicode-identifier", "\xC3\xA5", CHAR, 0},
	    {"n_structure_whitespace_formfeed", "[\f]", CHAR, 1},
	    {"n_structure_whitespace_vertical_tab", "[\v]", CHAR, 1},
	    {"n_structure_whitespace_nbsp", "[\xC2\xA0]", CHAR, 1},
	    {"n_structure_only_whitespace", " \t\r\n", YYJSON_READ_ERROR_EMPTY_CONTENT, 4},
	    {"n_structure_deep_unclosed_arrays", std::string(100000, '['), END, 100000},
	    {"n_structure_deep_unclosed_objects",
	     [] {
		     std::string text;
		     for (int i = 0; i < 20000; i++) {
			     text += "{\"a\":";
		     }
		     return text;
	     }(),
	     END, 100000},
	};
	return cases;
}

TEST(YyjsonConformance, AcceptsEveryValidText) {
	for (const AcceptCase &row : AcceptCases()) {
		SCOPED_TRACE(row.name);
		yyjson_read_err err;
		yyjson_doc *doc = ReadStrict(row.text, err);
		ASSERT_NE(doc, nullptr) << err.msg << " at byte " << err.pos;
		EXPECT_EQ(err.code, YYJSON_READ_SUCCESS);
		EXPECT_NE(yyjson_doc_get_root(doc), nullptr);
		EXPECT_EQ(yyjson_doc_get_read_size(doc), row.text.size());
		yyjson_doc_free(doc);
	}
}

TEST(YyjsonConformance, RejectsEveryInvalidTextWithItsPosition) {
	for (const RejectCase &row : RejectCases()) {
		SCOPED_TRACE(row.name);
		yyjson_read_err err;
		yyjson_doc *doc = ReadStrict(row.text, err);
		EXPECT_EQ(doc, nullptr);
		yyjson_doc_free(doc);
		EXPECT_EQ(err.code, row.code) << err.msg;
		EXPECT_EQ(err.pos, row.pos) << err.msg;
		ASSERT_NE(err.msg, nullptr);
		EXPECT_GT(strlen(err.msg), 0u);
	}
}

TEST(YyjsonConformance, ImplementationDefinedChoices) {
	struct Row {
		const char *name;
		const char *text;
		uint8_t tag; // tag of the first array element; 0 when rejected
	};
	const Row rows[] = {
	    // reals beyond the double range are rejected (or kept raw when asked)
	    {"i_number_huge_exp", "[0.4e00669999999999999999999999999999999999999999999999999999999999999999999]", 0},
	    {"i_number_real_pos_overflow", "[123123e100000]", 0},
	    {"i_number_real_neg_overflow", "[-123123e100000]", 0},
	    {"i_number_pos_double_huge_exp", "[1.5e+9999]", 0},
	    // lone surrogates, invalid UTF-8, other encodings and byte order marks
	    // are rejected
	    {"i_string_lone_second_surrogate", "[\"\\uDFAA\"]", 0},
	    {"i_string_invalid_utf-8", "[\"\xFF\"]", 0},
	    {"i_string_UTF-16LE_with_BOM", "\xFF\xFE[", 0},
	    {"i_structure_UTF-8_BOM_empty_object", "\xEF\xBB\xBF{}", 0},
	    // integers beyond 64 bits become reals unless asked to stay raw
	    {"i_number_neg_int_huge_exp", "[-1e-99999999999999999999999999]", YYJSON_TYPE_NUM | YYJSON_SUBTYPE_REAL},
	    {"i_number_too_big_neg_int", "[-123123123123123123123123123123]", YYJSON_TYPE_NUM | YYJSON_SUBTYPE_REAL},
	    {"i_number_too_big_pos_int", "[100000000000000000000]", YYJSON_TYPE_NUM | YYJSON_SUBTYPE_REAL},
	    {"i_number_very_big_negative_int", "[-237462374673276894279832749832423479823246327846]",
	     YYJSON_TYPE_NUM | YYJSON_SUBTYPE_REAL},
	    {"i_number_double_underflow", "[123.456e-789]", YYJSON_TYPE_NUM | YYJSON_SUBTYPE_REAL},
	    {"i_number_int64_min_minus_one", "[-9223372036854775809]", YYJSON_TYPE_NUM | YYJSON_SUBTYPE_REAL},
	    {"i_number_uint64_max_plus_one", "[18446744073709551616]", YYJSON_TYPE_NUM | YYJSON_SUBTYPE_REAL},
	    {"i_string_escaped_noncharacter", "[\"\\uFDEF\"]", YYJSON_TYPE_STR},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.name);
		yyjson_read_err err;
		yyjson_doc *doc = ReadStrict(row.text, err);
		if (row.tag == 0) {
			EXPECT_EQ(doc, nullptr);
			EXPECT_NE(err.code, YYJSON_READ_SUCCESS);
			continue;
		}
		ASSERT_NE(doc, nullptr) << err.msg;
		EXPECT_EQ(yyjson_get_tag(yyjson_arr_get(yyjson_doc_get_root(doc), 0)), row.tag);
		yyjson_doc_free(doc);
	}
}

} // namespace
