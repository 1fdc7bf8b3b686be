#include "vellum/function/function_list.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/function/aggregate/count.hpp"
#include "vellum/function/aggregate/first.hpp"
#include "vellum/function/aggregate/minmax.hpp"
#include "vellum/function/scalar/generic_functions.hpp"
#include "vellum/function/scalar/operators.hpp"
#include "vellum/main/extension/extension_loader.hpp"
#include "vellum/function/scalar/sequence_functions.hpp"
#include "vellum/function/scalar/string_functions.hpp"
#include "vellum/function/scalar/struct_functions.hpp"
#include "vellum/parser/parsed_data/create_aggregate_function_info.hpp"
#include "vellum/parser/parsed_data/create_scalar_function_info.hpp"

namespace vellum {

namespace {

#define VELLUM_SCALAR_FUNCTION_SET(NAME, ALIAS_OF, GETTER)                                                             \
	{ NAME, ALIAS_OF, "", "", "", "", nullptr, GETTER, nullptr, nullptr }
#define VELLUM_AGGREGATE_FUNCTION(NAME, PARAMETERS, DESCRIPTION, EXAMPLE, GETTER)                                      \
	{ NAME, NAME, PARAMETERS, DESCRIPTION, EXAMPLE, "", nullptr, nullptr, GETTER, nullptr }
#define VELLUM_AGGREGATE_FUNCTION_SET(NAME, PARAMETERS, DESCRIPTION, EXAMPLE, GETTER)                                  \
	{ NAME, NAME, PARAMETERS, DESCRIPTION, EXAMPLE, "", nullptr, nullptr, nullptr, GETTER }
#define VELLUM_AGGREGATE_FUNCTION_SET_ALIAS(NAME, ALIAS_OF, PARAMETERS, DESCRIPTION, EXAMPLE, GETTER)                  \
	{ NAME, ALIAS_OF, PARAMETERS, DESCRIPTION, EXAMPLE, "", nullptr, nullptr, nullptr, GETTER }
#define VELLUM_SCALAR_FUNCTION(NAME, ALIAS_OF, GETTER)                                                                 \
	{ NAME, ALIAS_OF, "", "", "", "", GETTER, nullptr, nullptr, nullptr }
#define VELLUM_DESCRIBED_FUNCTION(NAME, ALIAS_OF, PARAMETERS, DESCRIPTION, EXAMPLE, CATEGORIES, GETTER)                \
	{ NAME, ALIAS_OF, PARAMETERS, DESCRIPTION, EXAMPLE, CATEGORIES, GETTER, nullptr, nullptr, nullptr }
#define VELLUM_DESCRIBED_FUNCTION_SET(NAME, ALIAS_OF, PARAMETERS, DESCRIPTION, EXAMPLE, CATEGORIES, GETTER)            \
	{ NAME, ALIAS_OF, PARAMETERS, DESCRIPTION, EXAMPLE, CATEGORIES, nullptr, GETTER, nullptr, nullptr }
#define VELLUM_FUNCTION_LIST_END                                                                                       \
	{ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr }

// Help texts shared by several rows.
#define LIST_CONCAT_PARAMETERS "list,..."
#define LIST_CONCAT_DESCRIPTION "Concatenates lists. `NULL` inputs are skipped. See also operator `||`."
#define LIST_CONCAT_EXAMPLE "list_concat([2, 3], [4, 5, 6], [7])"
#define SUFFIX_DESCRIPTION "Returns `true` if `string` ends with `search_string`."
#define LOWER_DESCRIPTION "Converts `string` to lower case."
#define UPPER_DESCRIPTION "Converts `string` to upper case."
#define SUBSTRING_DESCRIPTION                                                                                          \
	"Extracts substring starting from character `start` up to the end of the string. If optional argument `length` "   \
	"is set, extracts a substring of `length` characters instead. Note that a `start` value of `1` refers to the "     \
	"first character of the `string`."
#define SUBSTRING_EXAMPLE "substring('Hello', 2)\x02substring('Hello', 2, 2)"
#define LIKE_ESCAPE_PARAMETERS "string,like_specifier,escape_character"
// Four grapheme clusters: a duck, a man and a woman face-palming with skin tones, a duck.
#define GRAPHEME_EXAMPLE_TEXT                                                                                          \
	"'\xF0\x9F\xA6\x86\xF0\x9F\xA4\xA6\xF0\x9F\x8F\xBC\xE2\x80\x8D\xE2\x99\x82\xEF\xB8\x8F"                            \
	"\xF0\x9F\xA4\xA6\xF0\x9F\x8F\xBD\xE2\x80\x8D\xE2\x99\x80\xEF\xB8\x8F\xF0\x9F\xA6\x86'"

#define LENGTH_PARAMETERS "string\x01" "bit\x01" "list"
#define LENGTH_DESCRIPTION                                                                                             \
	"Number of characters in `string`.\x01" "Returns the bit-length of the `bit` argument.\x01"                       \
	"Returns the length of the `list`."
// Hello followed by a four-byte emoji (a duck).
#define LENGTH_EXAMPLE "length('Hello\xF0\x9F\xA6\x86')\x01" "length(42::TINYINT::BIT)\x01" "length([1,2,3])"
#define LENGTH_CATEGORIES "string\x01" "numeric\x01" "list"

// Two grapheme clusters: a man and a woman face-palming with skin tones.
#define FACE_PALMS_TEXT                                                                                                \
	"'\xF0\x9F\xA4\xA6\xF0\x9F\x8F\xBC\xE2\x80\x8D\xE2\x99\x82\xEF\xB8\x8F"                                        \
	"\xF0\x9F\xA4\xA6\xF0\x9F\x8F\xBD\xE2\x80\x8D\xE2\x99\x80\xEF\xB8\x8F'"

// Sorted by name in byte order. So far the rows of the functions that are built; the others
// join as their functions arrive.
const StaticFunctionDefinition INTERNAL_FUNCTIONS[] = {
    VELLUM_SCALAR_FUNCTION("!~~", "!~~", NotLikeFun::GetFunction),
    VELLUM_SCALAR_FUNCTION("!~~*", "!~~*", NotILikeFun::GetFunction),
    VELLUM_SCALAR_FUNCTION_SET("%", "%", OperatorModuloFun::GetFunctions),
    VELLUM_SCALAR_FUNCTION_SET("*", "*", OperatorMultiplyFun::GetFunctions),
    VELLUM_SCALAR_FUNCTION_SET("+", "+", OperatorAddFun::GetFunctions),
    VELLUM_SCALAR_FUNCTION_SET("-", "-", OperatorSubtractFun::GetFunctions),
    VELLUM_SCALAR_FUNCTION_SET("/", "/", OperatorFloatDivideFun::GetFunctions),
    VELLUM_SCALAR_FUNCTION_SET("//", "//", OperatorIntegerDivideFun::GetFunctions),
    VELLUM_SCALAR_FUNCTION_SET("add", "+", OperatorAddFun::GetFunctions),
    VELLUM_AGGREGATE_FUNCTION_SET("any_value", "arg",
                                  "Returns the first non-NULL value from arg. This function is affected by ordering.",
                                  "", AnyValueFun::GetFunctions),
    VELLUM_AGGREGATE_FUNCTION_SET_ALIAS(
        "arbitrary", "first", "arg",
        "Returns the first value (NULL or non-NULL) from arg. This function is affected by ordering.", "first(A)",
        FirstFun::GetFunctions),
    VELLUM_DESCRIBED_FUNCTION("array_cat", "list_concat", LIST_CONCAT_PARAMETERS, LIST_CONCAT_DESCRIPTION,
                              LIST_CONCAT_EXAMPLE, "list", ListConcatFun::GetFunction),
    VELLUM_DESCRIBED_FUNCTION("array_concat", "list_concat", LIST_CONCAT_PARAMETERS, LIST_CONCAT_DESCRIPTION,
                              LIST_CONCAT_EXAMPLE, "list", ListConcatFun::GetFunction),
    VELLUM_DESCRIBED_FUNCTION_SET("array_length", "array_length", "list\x01list,dimension",
                                  "Returns the length of the `list`.\x01`array_length` for lists with dimensions "
                                  "other than 1 not implemented",
                                  "array_length([1, 2, 3])\x01", "list\x01", ArrayLengthFun::GetFunctions),
    VELLUM_DESCRIBED_FUNCTION_SET("bit_length", "bit_length", "string\x01" "bit",
                                  "Number of bits in a `string`.\x01Returns the bit-length of the `bit` argument.",
                                  "bit_length('abc')\x01" "bit_length(42::TINYINT::BIT)", "string\x01numeric",
                                  BitLengthFun::GetFunctions),
    VELLUM_DESCRIBED_FUNCTION_SET("char_length", "length", LENGTH_PARAMETERS, LENGTH_DESCRIPTION, LENGTH_EXAMPLE,
                                  LENGTH_CATEGORIES, LengthFun::GetFunctions),
    VELLUM_DESCRIBED_FUNCTION_SET("character_length", "length", LENGTH_PARAMETERS, LENGTH_DESCRIPTION,
                                  LENGTH_EXAMPLE, LENGTH_CATEGORIES, LengthFun::GetFunctions),
    VELLUM_DESCRIBED_FUNCTION("concat", "concat", "value,...",
                              "Concatenates multiple strings or lists. `NULL` inputs are skipped. See also operator "
                              "`||`.",
                              "concat('Hello', ' ', 'World')\x02"
                              "concat([1, 2, 3], NULL, [4, 5, 6])",
                              "string,list", ConcatFun::GetFunction),
    VELLUM_DESCRIBED_FUNCTION("concat_ws", "concat_ws", "separator,string,...",
                              "Concatenates many strings, separated by `separator`. `NULL` inputs are skipped.",
                              "concat_ws(', ', 'Banana', 'Apple', 'Melon')", "string", ConcatWsFun::GetFunction),
    // the list and map entries join with their overloads and with typed parameter texts
    VELLUM_DESCRIBED_FUNCTION_SET("contains", "contains", "string,search_string",
                                  "Returns `true` if `search_string` is found within `string`.", "contains('abc', 'a')",
                                  "string", ContainsFun::GetFunctions),
    VELLUM_AGGREGATE_FUNCTION_SET("count", "arg", "Returns the number of non-NULL values in arg.", "count(A)",
                                  CountFun::GetFunctions),
    VELLUM_AGGREGATE_FUNCTION("count_star", "", "", "", CountStarFun::GetFunction),
    VELLUM_DESCRIBED_FUNCTION("create_sort_key", "create_sort_key", "parameters...",
                           "Constructs a binary-comparable sort key based on a set of input parameters and sort "
                           "qualifiers",
                           "", "", CreateSortKeyFun::GetFunction),
    VELLUM_DESCRIBED_FUNCTION("currval", "currval", "'sequence_name'",
                              "Return the current value of the sequence. Note that nextval must be called at least "
                              "once prior to calling currval.",
                              "currval('my_sequence_name')", "", CurrvalFun::GetFunction),
    VELLUM_SCALAR_FUNCTION_SET("divide", "//", OperatorIntegerDivideFun::GetFunctions),
    VELLUM_DESCRIBED_FUNCTION("ends_with", "suffix", "string,search_string", SUFFIX_DESCRIPTION, "suffix('abc', 'bc')",
                              "string", SuffixFun::GetFunction),
    VELLUM_AGGREGATE_FUNCTION_SET(
        "first", "arg", "Returns the first value (NULL or non-NULL) from arg. This function is affected by ordering.",
        "first(A)", FirstFun::GetFunctions),
    VELLUM_DESCRIBED_FUNCTION("ilike_escape", "ilike_escape", LIKE_ESCAPE_PARAMETERS,
                              "Returns `true` if the `string` matches the `like_specifier` (see Pattern Matching) "
                              "using case-insensitive matching. `escape_character` is used to search for wildcard "
                              "characters in the `string`.",
                              "ilike_escape('A%c', 'a$%C', '$')", "string", IlikeEscapeFun::GetFunction),
    VELLUM_AGGREGATE_FUNCTION_SET("last", "arg",
                                  "Returns the last value of a column. This function is affected by ordering.",
                                  "last(A)", LastFun::GetFunctions),
    VELLUM_DESCRIBED_FUNCTION("lcase", "lower", "string", LOWER_DESCRIPTION, "lower('Hello')", "string",
                              LowerFun::GetFunction),
    VELLUM_DESCRIBED_FUNCTION_SET("len", "length", LENGTH_PARAMETERS, LENGTH_DESCRIPTION, LENGTH_EXAMPLE,
                                  LENGTH_CATEGORIES, LengthFun::GetFunctions),
    VELLUM_DESCRIBED_FUNCTION_SET("length", "length", LENGTH_PARAMETERS, LENGTH_DESCRIPTION, LENGTH_EXAMPLE,
                                  LENGTH_CATEGORIES, LengthFun::GetFunctions),
    VELLUM_DESCRIBED_FUNCTION_SET("length_grapheme", "length_grapheme", "string",
                                  "Number of grapheme clusters in `string`.",
                                  "length_grapheme(" FACE_PALMS_TEXT ")", "string",
                                  LengthGraphemeFun::GetFunctions),
    VELLUM_DESCRIBED_FUNCTION("like_escape", "like_escape", LIKE_ESCAPE_PARAMETERS,
                              "Returns `true` if the `string` matches the `like_specifier` (see Pattern Matching) "
                              "using case-sensitive matching. `escape_character` is used to search for wildcard "
                              "characters in the `string`.",
                              "like_escape('a%c', 'a$%c', '$')", "string", LikeEscapeFun::GetFunction),
    VELLUM_DESCRIBED_FUNCTION("list_cat", "list_concat", LIST_CONCAT_PARAMETERS, LIST_CONCAT_DESCRIPTION,
                              LIST_CONCAT_EXAMPLE, "list", ListConcatFun::GetFunction),
    VELLUM_DESCRIBED_FUNCTION("list_concat", "list_concat", LIST_CONCAT_PARAMETERS, LIST_CONCAT_DESCRIPTION,
                              LIST_CONCAT_EXAMPLE, "list", ListConcatFun::GetFunction),
    VELLUM_DESCRIBED_FUNCTION("lower", "lower", "string", LOWER_DESCRIPTION, "lower('Hello')", "string",
                              LowerFun::GetFunction),
    VELLUM_AGGREGATE_FUNCTION_SET("max", "arg", "Returns the maximum value present in arg.", "max(A)",
                                  MaxFun::GetFunctions),
    VELLUM_AGGREGATE_FUNCTION_SET("min", "arg", "Returns the minimum value present in arg.", "min(A)",
                                  MinFun::GetFunctions),
    VELLUM_SCALAR_FUNCTION_SET("mod", "%", OperatorModuloFun::GetFunctions),
    VELLUM_SCALAR_FUNCTION_SET("multiply", "*", OperatorMultiplyFun::GetFunctions),
    VELLUM_DESCRIBED_FUNCTION("nextval", "nextval", "'sequence_name'", "Return the following value of the sequence.",
                              "nextval('my_sequence_name')", "", NextvalFun::GetFunction),
    VELLUM_DESCRIBED_FUNCTION("not_ilike_escape", "not_ilike_escape", LIKE_ESCAPE_PARAMETERS,
                              "Returns `false` if the `string` matches the `like_specifier` (see Pattern Matching) "
                              "using case-insensitive matching. `escape_character` is used to search for wildcard "
                              "characters in the `string`.",
                              "not_ilike_escape('A%c', 'a$%C', '$')", "string", NotIlikeEscapeFun::GetFunction),
    VELLUM_DESCRIBED_FUNCTION("not_like_escape", "not_like_escape", LIKE_ESCAPE_PARAMETERS,
                              "Returns `false` if the `string` matches the `like_specifier` (see Pattern Matching) "
                              "using case-sensitive matching. `escape_character` is used to search for wildcard "
                              "characters in the `string`.",
                              "not_like_escape('a%c', 'a$%c', '$')", "string", NotLikeEscapeFun::GetFunction),
    VELLUM_DESCRIBED_FUNCTION_SET("octet_length", "octet_length", "blob\x01" "bitstring",
                                  "Number of bytes in `blob`.\x01Returns the number of bytes in the `bitstring`.",
                                  "octet_length('\\xAA\\xBB'::BLOB)\x01octet_length('1101011'::BITSTRING)",
                                  "blob\x01" "bitstring", OctetLengthFun::GetFunctions),
    VELLUM_DESCRIBED_FUNCTION("prefix", "prefix", "string,search_string",
                              "Returns `true` if `string` starts with `search_string`.", "prefix('abc', 'ab')",
                              "string", PrefixFun::GetFunction),
    VELLUM_DESCRIBED_FUNCTION_SET("regexp_extract_all", "regexp_extract_all", "string,regex,group,options",
                                  "Finds non-overlapping occurrences of the `regex` in the `string` and returns the "
                                  "corresponding values of the capturing `group`. A set of optional regex `options` "
                                  "can be set.",
                                  "regexp_extract_all('Peter: 33, Paul:14', '(\\w+):\\s*(\\d+)', 2)", "regex",
                                  RegexpExtractAllFun::GetFunctions),
    VELLUM_DESCRIBED_FUNCTION("remap_struct", "remap_struct", "input,target_type,mapping,defaults",
                              "Map a struct to another struct type, potentially re-ordering, renaming and casting "
                              "members and filling in defaults for missing values",
                              "remap_struct({'i': 1, 'j': 2}, NULL::ROW(v1 INT, v2 INT, v3 INT), {'v1': 'j', 'v3': "
                              "'i'}, {'v2': NULL::INTEGER})",
                              "", RemapStructFun::GetFunction),
    VELLUM_DESCRIBED_FUNCTION("strlen", "strlen", "string", "Number of bytes in `string`.",
                              "strlen('\xF0\x9F\xA6\x86')", "string", StrlenFun::GetFunction),
    VELLUM_DESCRIBED_FUNCTION_SET(
        "struct_extract", "struct_extract", "struct,'entry'", "Extract the named entry from the STRUCT.",
        "struct_extract({'i': 3, 'v2': 3, 'v3': 0}, 'i')", "", StructExtractFun::GetFunctions),
    VELLUM_DESCRIBED_FUNCTION("struct_extract_at", "struct_extract_at", "struct,'entry'",
                              "Extract the entry from the STRUCT by position (starts at 1!).",
                              "struct_extract_at({'i': 3, 'v2': 3, 'v3': 0}, 2)", "", StructExtractAtFun::GetFunction),
    VELLUM_DESCRIBED_FUNCTION_SET("substr", "substring", "string,start,length", SUBSTRING_DESCRIPTION,
                                  SUBSTRING_EXAMPLE, "string", SubstringFun::GetFunctions),
    VELLUM_DESCRIBED_FUNCTION_SET("substring", "substring", "string,start,length", SUBSTRING_DESCRIPTION,
                                  SUBSTRING_EXAMPLE, "string", SubstringFun::GetFunctions),
    VELLUM_DESCRIBED_FUNCTION_SET("substring_grapheme", "substring_grapheme", "string,start,length",
                                  "Extracts substring starting from grapheme clusters `start` up to the end of the "
                                  "string. If optional argument `length` is set, extracts a substring of `length` "
                                  "grapheme clusters instead. Note that a `start` value of `1` refers to the `first` "
                                  "character of the `string`.",
                                  "substring_grapheme(" GRAPHEME_EXAMPLE_TEXT ", 3)\x02"
                                  "substring_grapheme(" GRAPHEME_EXAMPLE_TEXT ", 3, 2)",
                                  "string", SubstringGraphemeFun::GetFunctions),
    VELLUM_SCALAR_FUNCTION_SET("subtract", "-", OperatorSubtractFun::GetFunctions),
    VELLUM_DESCRIBED_FUNCTION("suffix", "suffix", "string,search_string", SUFFIX_DESCRIPTION, "suffix('abc', 'bc')",
                              "string", SuffixFun::GetFunction),
    VELLUM_DESCRIBED_FUNCTION("ucase", "upper", "string", UPPER_DESCRIPTION, "upper('Hello')", "string",
                              UpperFun::GetFunction),
    VELLUM_DESCRIBED_FUNCTION("upper", "upper", "string", UPPER_DESCRIPTION, "upper('Hello')", "string",
                              UpperFun::GetFunction),
    VELLUM_DESCRIBED_FUNCTION("||", "||", "arg1,arg2",
                              "Concatenates two strings, lists, or blobs. Any `NULL` input results in `NULL`. See "
                              "also `concat(arg1, arg2, ...)` and `list_concat(list1, list2, ...)`.",
                              "'Hello' || ' World'\x02"
                              "[1, 2, 3] || [4, 5, 6]\x02"
                              "'\\xAA'::BLOB || '\\xBB'::BLOB",
                              "string,list,blob", ConcatOperatorFun::GetFunction),
    VELLUM_SCALAR_FUNCTION("~~", "~~", LikeFun::GetFunction),
    VELLUM_SCALAR_FUNCTION("~~*", "~~*", ILikeFun::GetFunction),
    VELLUM_SCALAR_FUNCTION("~~~", "~~~", GlobPatternFun::GetFunction), VELLUM_FUNCTION_LIST_END};

#undef VELLUM_SCALAR_FUNCTION_SET
#undef VELLUM_AGGREGATE_FUNCTION
#undef VELLUM_AGGREGATE_FUNCTION_SET
#undef VELLUM_AGGREGATE_FUNCTION_SET_ALIAS
#undef VELLUM_SCALAR_FUNCTION
#undef VELLUM_DESCRIBED_FUNCTION
#undef VELLUM_DESCRIBED_FUNCTION_SET
#undef VELLUM_FUNCTION_LIST_END
#undef LIST_CONCAT_PARAMETERS
#undef LIST_CONCAT_DESCRIPTION
#undef LIST_CONCAT_EXAMPLE
#undef SUFFIX_DESCRIPTION
#undef LOWER_DESCRIPTION
#undef UPPER_DESCRIPTION
#undef SUBSTRING_DESCRIPTION
#undef SUBSTRING_EXAMPLE
#undef LIKE_ESCAPE_PARAMETERS
#undef GRAPHEME_EXAMPLE_TEXT
#undef FACE_PALMS_TEXT
#undef LENGTH_PARAMETERS
#undef LENGTH_DESCRIPTION
#undef LENGTH_EXAMPLE
#undef LENGTH_CATEGORIES

//! Whether a name starts with something other than an ASCII letter (operators, internal
//! names beginning with an underscore).
bool StartsWithNonLetter(const std::string &name) {
	if (name.empty()) {
		return false;
	}
	const char first = name[0];
	return !((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'));
}

//! The text for variant `index`: its own when the counts match, the only one when there is
//! one, none when there are none.
const std::string *TextForVariant(const vector<std::string> &texts, idx_t index, idx_t variant_count, const char *what,
                                  const char *function_name) {
	if (texts.size() == variant_count) {
		return &texts[index];
	}
	if (texts.size() == 1) {
		return &texts[0];
	}
	if (!texts.empty()) {
		throw InternalException("Incorrect number of function %s for function '%s'", what, function_name);
	}
	return nullptr;
}

//! The examples of a variant as the row's name should show them: examples written with the
//! canonical name are rewritten to start with an alias's own name.
vector<std::string> SelectExamples(const vector<std::string> &candidates, const std::string &name,
                                   const std::string &alias_of) {
	vector<std::string> result;
	for (auto &candidate : candidates) {
		if (StringUtil::StartsWith(candidate, name) ||
		    (StartsWithNonLetter(name) && StringUtil::Contains(candidate, name))) {
			result.push_back(candidate);
		}
	}
	if (result.empty() && !alias_of.empty() && !StartsWithNonLetter(name) && !StartsWithNonLetter(alias_of)) {
		for (auto &candidate : candidates) {
			if (StringUtil::StartsWith(candidate, alias_of)) {
				result.push_back(name + candidate.substr(alias_of.size()));
			}
		}
	}
	if (result.empty()) {
		result = candidates;
	}
	return result;
}

FunctionDescription DescribeVariant(const StaticFunctionDefinition &function, const std::string &variant) {
	FunctionDescription description;
	if (variant.empty()) {
		return description;
	}
	for (auto &parameter : StringUtil::SplitWithParentheses(variant, ',')) {
		auto texts = StringUtil::Split(parameter, "::");
		if (texts.empty()) {
			texts.push_back(parameter);
		}
		if (texts.size() == 1) {
			description.parameter_names.push_back(texts[0]);
			description.parameter_types.push_back(LogicalType::ANY);
		} else if (texts.size() == 2) {
			// Type texts are parsed by the configuration's type parser, which the settings
			// bring; no registered row carries one yet.
			throw NotImplementedException("parsing the parameter type \"%s\" of function '%s' is not implemented yet",
			                              texts[1], function.name);
		} else {
			throw InternalException("Ill formed function variant for function '%s'", function.name);
		}
	}
	return description;
}

//! Fills the create record of one row from its texts.
void FillRow(const StaticFunctionDefinition &row, OnCreateConflict on_conflict, CreateFunctionInfo &info) {
	info.internal = true;
	info.alias_of = row.alias_of;
	info.on_conflict = on_conflict;
	FillFunctionDescriptions(row, info);
}

//! Builds the create record of every row of a table, up to its terminator row, and hands it
//! to `create` (a callable taking a CreateScalarFunctionInfo or a CreateAggregateFunctionInfo).
template <class CREATE>
void RegisterRows(const StaticFunctionDefinition *table, OnCreateConflict on_conflict, CREATE &&create) {
	for (auto row = table; row->name; row++) {
		if (row->get_function || row->get_function_set) {
			ScalarFunctionSet set;
			if (row->get_function) {
				set.AddFunction(row->get_function());
			} else {
				set = row->get_function_set();
			}
			set.name = row->name;
			CreateScalarFunctionInfo info(std::move(set));
			FillRow(*row, on_conflict, info);
			create(info);
		} else if (row->get_aggregate_function || row->get_aggregate_function_set) {
			AggregateFunctionSet set;
			if (row->get_aggregate_function) {
				set.AddFunction(row->get_aggregate_function());
			} else {
				set = row->get_aggregate_function_set();
			}
			set.name = row->name;
			CreateAggregateFunctionInfo info(std::move(set));
			FillRow(*row, on_conflict, info);
			create(info);
		} else {
			throw InternalException("Do not know how to register function of this type");
		}
	}
}

} // namespace

const StaticFunctionDefinition *FunctionList::GetInternalFunctionList() {
	return INTERNAL_FUNCTIONS;
}

void FunctionList::RegisterFunctions(Catalog &catalog, CatalogTransaction transaction) {
	RegisterRows(GetInternalFunctionList(), OnCreateConflict::ERROR_ON_CONFLICT,
	             [&](CreateFunctionInfo &info) { catalog.CreateFunction(transaction, info); });
}

void FunctionList::RegisterExtensionFunctions(ExtensionLoader &loader, const StaticFunctionDefinition *table) {
	RegisterRows(table, OnCreateConflict::ALTER_ON_CONFLICT,
	             [&](auto &info) { loader.RegisterFunction(std::move(info)); });
}

void FillFunctionDescriptions(const StaticFunctionDefinition &function, CreateFunctionInfo &info) {
	auto variants = StringUtil::Split(function.parameters, '\x01');
	auto descriptions = StringUtil::Split(function.description, '\x01');
	auto examples = StringUtil::Split(function.example, '\x01');
	auto categories = StringUtil::Split(function.categories, '\x01');
	if (variants.empty()) {
		variants.emplace_back();
	}
	for (idx_t i = 0; i < variants.size(); i++) {
		auto description = DescribeVariant(function, variants[i]);
		auto text = TextForVariant(descriptions, i, variants.size(), "descriptions", function.name);
		if (text) {
			description.description = *text;
		}
		auto example = TextForVariant(examples, i, variants.size(), "examples", function.name);
		if (example) {
			description.examples = SelectExamples(StringUtil::Split(*example, '\x02'), function.name, info.alias_of);
		}
		if (i < categories.size()) {
			description.categories = StringUtil::Split(categories[i], ',');
		} else if (categories.size() == 1) {
			description.categories = StringUtil::Split(categories[0], ',');
		}
		info.descriptions.push_back(std::move(description));
	}
}

} // namespace vellum
